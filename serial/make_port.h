// The port for a device name: a network port for rfc2217:// and socket://,
// the system's serial device for anything else (a tty through termios, a
// COM port on Windows).
#pragma once

#include <memory>
#include <string>

#include "serial/port.h"

namespace serial {

std::unique_ptr<Port> make_port(const std::string& device);

}  // namespace serial
