// Kept free of every header that declares the C library's clone().
#include "clone_calls.h"

#include "app/commands.h"
#include "clone/clone.h"

namespace test {

void read_radio() { clone::read_all(); }
void write_radio() { clone::write_all(); }
void reset_transfer() { clone::reset_clone(); }
std::uint8_t transfer_read_count() { return clone::read_count; }

}  // namespace test
