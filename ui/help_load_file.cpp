// F7 in the help viewer: another help file, chosen in the file panel.
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/help_panels.h"

namespace ui {

std::optional<std::string> choose_help_file()
{
    std::string path = help_file;  // the panel lists its directory
    std::string filespec = "*.R70";
    std::vector<std::string> history;
    if (file_panel("SELECT HELP FILE", path, filespec, history) != key::ENTER) return std::nullopt;
    return path;
}

}  // namespace ui
