#include "serial/own_terminal.h"

namespace serial {

// A COM port is a device of its own, never the console the program runs in.
bool is_own_terminal(DeviceNumber) { return false; }

}  // namespace serial
