// Start-up, the main screen and the main loop.
#pragma once

#include <optional>
#include <string>

#include "menu/session.h"

namespace app {

// The program: start-up, main loop, farewell. Returns the exit status.
int main_program(int argc, char** argv);

// Paints the fixed main screen: background, menu bar, key-hint line,
// heading box and STATUS box (reading EEP.CFG).
void paint_main_screen(menu::Session& s);

// Builds the main dialog over the channel list of the session's document
// and runs the main loop on the session until the user quits; file is
// opened first when given.
void run_app(menu::Session& s, const std::optional<std::string>& file);

// Draws the fixed parts of the main screen.
void display_menu_bar();
void display_status_line();
void heading();

}  // namespace app
