// The two panels the help viewer opens: the search panel and the chooser of
// another help file.
#pragma once

#include <optional>
#include <string>

#include "hypertext/viewer.h"

namespace hypertext {

// The "SEARCH" panel: the text to search for, or none when it was left with
// Esc or Cancel (or nothing was typed). Its F1 shows the help on searching
// from help.
std::optional<std::string> help_search_panel(const Help& help);

// True when a search text holds none of the characters that the help's
// context syntax reserves (%, ^, ! and @).
bool is_valid_help_search(std::string_view text);

// The file panel "SELECT HELP FILE" over the help files (*.R70) in the
// directory of help's file: the chosen path, or none.
std::optional<std::string> choose_help_file(const Help& help);

}  // namespace hypertext
