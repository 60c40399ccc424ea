// The three dialogs that pick one value each: the COM port of the LNK-7
// cable (with the device of each port), what the radio's LCD shows and the
// radio's display mode.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/status_box.h"
#include "menu/panels.h"
#include "menu/session.h"
#include "os/printable.h"
#include "program/config.h"
#include "program/com_devices.h"
#include "program/state.h"
#include "serial/net_address.h"
#include "serial/port_finder.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/field_loop.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace menu {

namespace {

// A dialog of one text line, one radio set at row 3 and the three buttons on
// one row.
struct OneChoice {
    int row, col, h, w;
    std::string_view title;
    int text_col;
    std::string_view text;
    int set_col, set_h, set_w;
    std::vector<std::string_view> options;
    std::vector<ui::Key> option_keys;
    int button_row;
    std::string_view help;
};

const OneChoice COM_PORT = {7, 22, 10, 35, "COM PORT", 2, "Select the LNK-7 com port:",
                            6, 2, 8, {"COM Port |1| (com1)", "COM Port |2| (com2)"},
                            {ui::key::ALT_1, ui::key::ALT_2}, 7, "COM_PORT"};
const OneChoice LCD_DISPLAY = {8, 22, 9, 35, "LCD DISPLAY", 4, "Select LCD display option:",
                               10, 2, 13, {"|F|requency", "|C|hannel"},
                               {ui::alt_key('f'), ui::alt_key('c')}, 6, "LCD_DISPLAY"};
const OneChoice DISPLAY_MODE = {8, 22, 10, 35, "display mode", 6, "Select display mode:",
                                13, 3, 8, {"|V|FO", "|M|R", "|C|ALL"},
                                {ui::alt_key('v'), ui::alt_key('m'), ui::alt_key('c')}, 7, "DISPLAY_MODE"};

// The dialog on a copy of value.
ui::Panel one_choice(const OneChoice& c, std::int16_t value)
{
    ui::Field set = ui::radio_field(3, c.set_col, c.set_h, c.set_w, c.options, value);
    set.option_keys = c.option_keys;
    return ui::Panel{c.row, c.col, c.h, c.w, std::string(c.title), {{1, c.text_col, c.text}},
                     {set, ui::ok_button(c.button_row, 1), ui::cancel_button(c.button_row, 12),
                      ui::help_button(c.button_row, 25)},
                     c.help, true};
}

// Runs the dialog on a copy of value; the chosen option when it ended with
// Enter (OK), else nothing.
std::optional<std::int16_t> choose_one(const OneChoice& c, std::int16_t value)
{
    ui::Panel p = one_choice(c, value);
    if (!ui::run_fields(p)) return std::nullopt;
    return static_cast<std::int16_t>(p.fields[0].selection);
}

// Below the radio set of the COM PORT dialog, in rows its layout leaves
// free: the device of the highlighted port, and the Device... button.
constexpr int DEVICE_ROW = 5, DEVICE_COL = 2, DEVICE_WIDTH = 31;
constexpr std::string_view DEVICE_LABEL = "Device: ";
constexpr int DEVICE_BUTTON_ROW = 6, DEVICE_BUTTON_COL = 24;

// The COM port a selection stands for: COM1 for 1, COM2 for anything else,
// as the transfers open them.
int port_of(int selection) { return selection == 1 ? 1 : 2; }

// A device as the line has room for it: a path loses its front, the
// folders, and keeps the device's own name; a network port keeps its
// scheme, which says how it is spoken to, and loses the front of its host.
std::string shown_device(std::string_view device, std::size_t width)
{
    if (device.size() <= width || !serial::is_network_port(device)) return text::shorten(device, width);
    std::size_t scheme = device.find("://") + 3;
    if (width < scheme + 8) return text::shorten(device, width);
    std::string_view tail = device.substr(device.size() - (width - scheme - 3));
    while (tail.starts_with('.')) tail.remove_prefix(1);  // no dot beside the three
    return std::string(device.substr(0, scheme)) + "..." + std::string(tail);
}

}  // namespace

void com_port_panel(Session& s)
{
    // The dialog's copies of each port's device, and which were picked.
    std::array<std::string, 2> device = {program::com_device(s.devices, 1), program::com_device(s.devices, 2)};
    std::array<bool, 2> picked = {false, false};
    ui::Panel p = one_choice(COM_PORT, s.com_port);
    p.fields.push_back(ui::action_button(DEVICE_BUTTON_ROW, DEVICE_BUTTON_COL, "|D|evice...", ui::alt_key('d'),
                                         [&](ui::Panel& panel) {
                                             int port = port_of(panel.fields[0].selection);
                                             auto i = static_cast<std::size_t>(port - 1);
                                             if (auto chosen = device_panel(port, device[i])) {
                                                 device[i] = *chosen;
                                                 picked[i] = true;
                                             }
                                         }));
    p.follow = [&](const ui::Dialog& d, const ui::Panel& panel) {
        const std::string& path = device[static_cast<std::size_t>(port_of(panel.fields[0].selection) - 1)];
        int row = d.win.row + DEVICE_ROW, col = d.win.col + DEVICE_COL;
        std::uint8_t t = ui::role(ui::MENU_TEXT);
        ui::put_area(row, col, 1, DEVICE_WIDTH, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', t);
        ui::put_plain(row, col, DEVICE_LABEL, t);
        ui::put_plain(row, col + static_cast<int>(DEVICE_LABEL.size()),
                      shown_device(path, DEVICE_WIDTH - DEVICE_LABEL.size()), t);
    };
    if (!ui::run_fields(p)) return;
    s.com_port = static_cast<std::int16_t>(p.fields[0].selection);
    for (int port : {1, 2}) {
        auto i = static_cast<std::size_t>(port - 1);
        if (!picked[i]) continue;
        // Kept for the next start, and in force now over an option or the
        // environment that named another.
        program::remember_device(s.devices, port, device[i]);
        program::set_com_device(s.devices, port, device[i]);
        // Kept all the same, as eep ports --set keeps it: a cable may be
        // plugged in later.
        if (std::string amiss = serial::absent_device(device[i]); !amiss.empty())
            ui::error_panel("COM" + std::to_string(port) + ": " + text::shown_name(os::printable(device[i])) + " " +
                            amiss + "; kept all the same");
    }
    program::write_config(s.com_port, s.devices);  // silent on failure: the new port still applies for this run
    dialogs::update_status(s.doc.settings, s.com_port);
}

void lcd_display_panel(Session& s)
{
    auto lcd = choose_one(LCD_DISPLAY, s.doc.settings.lcd_display);
    if (!lcd) return;
    s.doc.settings.lcd_display = *lcd;
    s.doc.settings_from = channel::SettingsFrom::USER;
    dialogs::update_status(s.doc.settings, s.com_port);
}

void display_mode_panel(Session& s)
{
    auto mode = choose_one(DISPLAY_MODE, s.doc.settings.disp_mode);
    if (!mode) return;
    s.doc.settings.disp_mode = *mode;
    s.doc.settings_from = channel::SettingsFrom::USER;
    dialogs::update_status(s.doc.settings, s.com_port);
}

}  // namespace menu
