#include "ui/terminal_check.h"

#include "os/standard_streams.h"

namespace ui {

// A console on both sides is all the full screen needs: it draws through
// the console's own calls, whatever the window is.
std::string full_screen_problem()
{
    if (!os::is_terminal(os::Stream::input) || !os::is_terminal(os::Stream::output))
        return "the full screen needs a console on standard input and output";
    return "";
}

}  // namespace ui
