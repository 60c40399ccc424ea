/*
 * Gives plain COM names, COM1 for any port but 2.
 */
#include "program/com_devices.h"

namespace program {

std::string default_device(int port) { return port == 2 ? "COM2" : "COM1"; }

}  // namespace program
