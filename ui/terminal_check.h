// Whether the full screen can run here, and whether colours are wanted. On
// POSIX the full screen needs a terminal on standard input and output whose
// type can move the cursor; on Windows a console on both.
#pragma once

#include <string>

namespace ui {

// Why the full screen cannot start ("" when it can): standard input or
// output is no terminal (no console), or on POSIX TERM is not set, names a
// type terminfo does not know, or one that cannot move the cursor ("dumb").
std::string full_screen_problem();

// False when NO_COLOR is set to anything non-empty: the screen then takes
// the monochrome roles.
bool colour_wanted();

}  // namespace ui
