/*
 * Takes the colour choice from the environment alone, without asking the terminal.
 */
#include "ui/terminal_check.h"

#include <cstdlib>

namespace ui {

bool colour_wanted()
{
    const char* no_color = std::getenv("NO_COLOR");
    return !no_color || !*no_color;
}

}  // namespace ui
