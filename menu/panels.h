// The settings dialogs of the Menu pull-down.
#pragma once

#include <string_view>

namespace menu {

// Each picks one value on a copy and stores it only on OK: the COM port
// (also written to EEP.CFG), the LCD display and the display mode; each
// then redraws the STATUS box.
void com_port_panel();
void lcd_display_panel();
void display_mode_panel();

// The user settings and the factory options; 1 when they ended with OK.
int setting_panel();
int factory_panel();

// 1 when text is a start channel 0 to 243 (one to three digits); else shows
// what is wrong in an error panel and gives 0.
int check_mem(std::string_view text);

}  // namespace menu
