#include "app/commands.h"

namespace menu {

// The settings dialogs are not built yet.
void com_port_panel() {}
void lcd_display_panel() {}
void display_mode_panel() {}
int setting_panel() { return 0; }
int factory_panel() { return 0; }

}  // namespace menu
