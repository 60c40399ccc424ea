// The settings dialogs of the Menu pull-down.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "program/state.h"

namespace menu {

struct Session;

// Each picks one value on a copy and stores it only on OK: the COM port
// (also written to EEP.CFG), the LCD display and the display mode; each
// then redraws the STATUS box. The COM PORT dialog also shows the device of
// the highlighted port, and its Device... button picks another from the
// serial devices of the machine, kept in EEP.CFG with the port.
void com_port_panel(Session& s);

// The serial devices of the machine in a list, the one current names
// highlighted; the name to keep for the device picked with OK (its stable
// one where it has one), else nothing. With no device there is a message.
std::optional<std::string> device_panel(int port, const std::string& current);
void lcd_display_panel(Session& s);
void display_mode_panel(Session& s);

// The user settings and the factory options; true when they ended with OK.
bool setting_panel(program::Settings& settings);
bool factory_panel(program::Settings& settings);

// True when text is a start channel 0 to 243 (one to three digits); else
// shows what is wrong in an error panel and gives false.
bool check_mem(std::string_view text);

}  // namespace menu
