// The hypertext help viewer.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Path of the help file, set at start-up.
extern std::string help_file;
// Where else the help file was looked for when it was found nowhere ("" when
// it was found): the message of a help file of its directory that cannot be
// opened names these places.
extern std::string help_looked_in;

// Puts help_file and help_looked_in back to their start values.
void reset_help();

// Shows the help chapter for a context ("FILE_MENU%Open...", "HYPE^*", "")
// and returns when the user leaves the help; the screen is put back.
void help_system(std::string_view context);

}  // namespace ui
