/*
 * Makes the console-backed terminal, and blanks the standard output's visible lines, homing the
 * cursor there.
 */
#include "ui/system_terminal.h"

#include <windows.h>

#include "ui/windows/console_terminal.h"

namespace ui {

std::unique_ptr<SystemTerminal> make_system_terminal(bool colour) { return std::make_unique<ConsoleTerminal>(colour); }

void clear_after_restore()
{
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    // Output redirected to a file or pipe fails here and is left untouched.
    if (!::GetConsoleScreenBufferInfo(out, &info)) return;
    // The window's lines, as a terminal's clear leaves what scrolled away.
    COORD top{0, info.srWindow.Top};
    // Bottom is inclusive: rows 100 to 129 at width 80 give 30 * 80 = 2400 cells.
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.srWindow.Bottom - info.srWindow.Top + 1);
    DWORD done = 0;
    ::FillConsoleOutputCharacterW(out, L' ', cells, top, &done);
    ::FillConsoleOutputAttribute(out, info.wAttributes, cells, top, &done);
    ::SetConsoleCursorPosition(out, top);
}

}  // namespace ui
