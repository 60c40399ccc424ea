#include "ui/terminal_check.h"

#include <windows.h>

namespace ui {

namespace {

bool is_console(DWORD which)
{
    DWORD mode = 0;
    HANDLE h = ::GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

}  // namespace

// A console on both sides is all the full screen needs: it draws through
// the console's own calls, whatever the window is.
std::string full_screen_problem()
{
    if (!is_console(STD_INPUT_HANDLE) || !is_console(STD_OUTPUT_HANDLE))
        return "the full screen needs a console on standard input and output";
    return "";
}

}  // namespace ui
