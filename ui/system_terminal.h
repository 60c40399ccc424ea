// The terminal of the system the program runs on: a terminal through
// curses on POSIX, the console on Windows. The main program starts it for
// the full screen and puts it back at the end.
#pragma once

#include <memory>

#include "ui/terminal.h"

namespace ui {

class SystemTerminal : public Terminal {
public:
    // Whether the screen shows in colour (else in the monochrome manner).
    virtual bool has_colour() const = 0;
};

// Starts the system's terminal, which installs itself as the terminal
// everything draws to; without colour it shows the screen in the
// monochrome manner even where colours could be shown. It is put back by
// restore(), by its destructor, and when the program is ended from outside
// or crashes.
std::unique_ptr<SystemTerminal> make_system_terminal(bool colour);

// Clears what the user sees once the terminal is put back (for the
// farewell).
void clear_after_restore();

}  // namespace ui
