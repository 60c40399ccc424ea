#include "ui/system_terminal.h"

#include "ui/windows/console_terminal.h"

namespace ui {

std::unique_ptr<SystemTerminal> make_system_terminal(bool colour) { return std::make_unique<ConsoleTerminal>(colour); }

void clear_after_restore() { ConsoleTerminal::clear_after_restore(); }

}  // namespace ui
