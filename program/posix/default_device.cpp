/*
 * Falls back to the first serial line for any port but 2.
 */
#include "program/com_devices.h"

namespace program {

std::string default_device(int port) { return port == 2 ? "/dev/ttyS1" : "/dev/ttyS0"; }

}  // namespace program
