#include "ui/system_terminal.h"

#include "ui/posix/curses_terminal.h"

namespace ui {

std::unique_ptr<SystemTerminal> make_system_terminal(bool colour) { return std::make_unique<CursesTerminal>(colour); }

void clear_after_restore() { CursesTerminal::clear_after_restore(); }

}  // namespace ui
