#include "app/commands.h"

namespace clone {

// The clone transfer is not built yet.
void read_all() {}
void write_all() {}

}  // namespace clone
