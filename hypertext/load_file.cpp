// F7 in the help viewer: another help file, chosen in the file panel.
#include "hypertext/panels.h"
#include "ui/file_panel.h"

namespace hypertext {

std::optional<std::string> choose_help_file(const Help& help)
{
    std::string path = help.file;  // the panel lists its directory
    std::string filespec = "*.R70";
    std::vector<std::string> history;
    if (ui::file_panel("SELECT HELP FILE", path, filespec, history) != ui::key::ENTER) return std::nullopt;
    return path;
}

}  // namespace hypertext
