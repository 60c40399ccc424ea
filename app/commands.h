// The commands the main loop and the menus reach, gathered in one place so
// the shell and the menu dispatch name them the same way. Each is declared by
// its own module.
#pragma once

#include "channel/edit_panel.h"
#include "clone/clone.h"
#include "file/file_commands.h"
#include "menu/menus.h"
#include "menu/panels.h"
