// The commands the main loop and the menus reach, gathered in one place so
// the shell and the menu dispatch name them the same way.
#pragma once

#include <optional>
#include <string>

#include "menu/panels.h"

namespace channel {
void edit_channel(int number);
}
namespace file {
int open_file(const std::optional<std::string>& name);
void save_file();
void saveas_file();
}
namespace clone {
void read_all();
void write_all();
}
namespace menu {
int menu_system(int n);
}
