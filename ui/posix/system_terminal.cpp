/*
 * Supplies the curses terminal as the system's own, and clears the display with escape sequences
 * written straight to stdout.
 */
#include "ui/system_terminal.h"

#include <cstdio>

#include "ui/posix/curses_terminal.h"

namespace ui {

std::unique_ptr<SystemTerminal> make_system_terminal(bool colour) { return std::make_unique<CursesTerminal>(colour); }

void clear_after_restore()
{
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
}

}  // namespace ui
