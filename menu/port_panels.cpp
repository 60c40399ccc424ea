// The three dialogs that pick one value each: the COM port of the LNK-7
// cable, what the radio's LCD shows and the radio's display mode.
#include <optional>

#include "menu/panels.h"
#include "program/config.h"
#include "program/state.h"
#include "program/status_box.h"
#include "ui/field_loop.h"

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

// Runs the dialog on a copy of value; the chosen option when it ended with
// Enter (OK), else nothing.
std::optional<std::int16_t> choose_one(const OneChoice& c, std::int16_t value)
{
    ui::Field set = ui::radio_field(3, c.set_col, c.set_h, c.set_w, c.options, value);
    set.option_keys = c.option_keys;
    ui::Panel p{c.row, c.col, c.h, c.w, std::string(c.title), {{1, c.text_col, c.text}},
                {set, ui::ok_button(c.button_row, 1), ui::cancel_button(c.button_row, 12),
                 ui::help_button(c.button_row, 25)},
                c.help, true};
    if (!ui::run_fields(p)) return std::nullopt;
    return static_cast<std::int16_t>(p.fields[0].selection);
}

}  // namespace

void com_port_panel()
{
    auto port = choose_one(COM_PORT, program::settings.com_port);
    if (!port) return;
    program::settings.com_port = *port;
    program::write_config();  // silent on failure: the new port still applies for this run
    program::update_status();
}

void lcd_display_panel()
{
    auto lcd = choose_one(LCD_DISPLAY, program::settings.lcd_display);
    if (!lcd) return;
    program::settings.lcd_display = *lcd;
    program::update_status();
}

void display_mode_panel()
{
    auto mode = choose_one(DISPLAY_MODE, program::settings.disp_mode);
    if (!mode) return;
    program::settings.disp_mode = *mode;
    program::update_status();
}

}  // namespace menu
