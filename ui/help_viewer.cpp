#include <fstream>

#include "ui/help.h"
#include "ui/panels.h"

namespace ui {

std::string help_file = "TALVIR.R70";

// Until the viewer is built, F1 tells the user the help cannot be shown.
void help_system(std::string_view)
{
    std::ifstream in(help_file);
    if (!in) {
        error_panel(format("cannot open help file \"%s\"", help_file.c_str()));
        return;
    }
    error_panel("The online help viewer is not available in this version.");
}

}  // namespace ui
