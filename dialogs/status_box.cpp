/*
 * Draws the STATUS box and its values. status reads the configuration first, since the COM port it
 * shows comes from there, then draws the frame and labels and leaves the values to update_status,
 * which can also be called alone later.
 */
#include "dialogs/status_box.h"

#include <cstdint>

#include "program/config.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace dialogs {

using namespace program;

void status(const Settings& s, std::int16_t& com_port, ComDevices& devices)
{
    program::read_config(com_port, devices);
    ui::create_window(15, 55, 5, 24, 1, ui::role(ui::MENU_BORDER), ui::role(ui::MENU_TEXT), "", false,
                      false);
    ui::center_text(15, 55, 24, "STATUS", ui::role(ui::MENU_BORDER));
    std::uint8_t t = ui::role(ui::MENU_TEXT);
    ui::put_text(16, 56, "COM Port: ", t, t);
    ui::put_text(17, 56, "LCD Display: ", t, t);
    ui::put_text(18, 56, "Display Mode: ", t, t);
    update_status(s, com_port);
}

void update_status(const Settings& s, std::int16_t com_port)
{
    std::uint8_t b = ui::role(ui::MENU_BOLD);
    // Each value starts right after its label: "COM Port: " is 10 characters from column 56, hence
    // 66.
    ui::put_text(16, 66, com_port == 1 ? "com1" : com_port == 2 ? "com2" : "???", b, b);
    // The texts are padded to equal length; a bare "Channel" written over "Frequency" would read
    // "Channelcy".
    ui::put_text(17, 69, s.lcd_display == 1 ? "Frequency" : s.lcd_display == 2 ? "Channel  " : "???      ",
                 b, b);
    ui::put_text(18, 70, s.disp_mode == 1 ? "VFO " : s.disp_mode == 2 ? "MR  " : s.disp_mode == 3 ? "CALL " : "????",
                 b, b);
}

}  // namespace dialogs
