/*
 * Forwards test calls to the cloning module without arguments, handing back only its read count.
 */
#include "clone_calls.h"

#include "app/commands.h"
#include "clone/clone.h"

namespace test {

void read_radio() { cloning::read_all(); }
void write_radio() { cloning::write_all(); }
void reset_transfer() { cloning::reset_clone(); }
std::uint8_t transfer_read_count() { return cloning::read_count; }

}  // namespace test
