// The hypertext help viewer.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Path of the help file, set at start-up.
extern std::string help_file;

// Puts help_file back to its start value.
void reset_help();

// Shows the help chapter for a context ("FILE_MENU%Open...", "HYPE^*", "")
// and returns when the user leaves the help; the screen is put back.
void help_system(std::string_view context);

}  // namespace ui
