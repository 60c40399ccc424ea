// The user's own terminal is never a serial port: opening it as one would
// send the radio's requests onto the screen, put the terminal in raw 9600
// bit/s and leave no key to end the wait.
#pragma once

#include <sys/types.h>

namespace serial {

// The reason a port is refused when its device is the user's terminal.
constexpr const char* OWN_TERMINAL = "it is this terminal, not a serial port.";

// Whether the character device with device number rdev is this process's
// terminal: /dev/tty itself, the controlling terminal, or the terminal that
// standard input, output or error is.
bool is_own_terminal(dev_t rdev);

}  // namespace serial
