// The hypertext help viewer.
#pragma once

#include <string>
#include <string_view>

namespace hypertext {

// Which help file the viewer shows: found at start-up beside the program.
struct Help {
    // Path of the help file; contexts without a file part name it, and the
    // files they do name take its directory and extension.
    std::string file = "TALVIR.R70";
    // Where else the help file was looked for when it was found nowhere ("" when
    // it was found): the message of a help file of its directory that cannot be
    // opened names these places.
    std::string looked_in;
};

// Shows the help chapter for a context ("FILE_MENU%Open...", "HYPE^*", "")
// and returns when the user leaves the help; the screen is put back.
void show_help(const Help& help, std::string_view context);

// Makes the viewer over help the toolkit's help: what ui::help_system, and
// so F1 in every dialog and panel, shows from now on.
void install_help(Help help);

}  // namespace hypertext
