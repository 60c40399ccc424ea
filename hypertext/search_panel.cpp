// The help viewer's "SEARCH" panel.
#include "hypertext/panels.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace hypertext {

bool is_valid_help_search(std::string_view text)
{
    // An empty text passes too; help_search_panel deals with it separately.
    return text.find_first_of("%^!@") == std::string_view::npos;
}

// Runs the panel as a loop over four items, where current is 0 for the text field and 1 to 3 for
// OK, Cancel and Help. Each turn gives the keyboard to the current item and then acts on the key
// that item returned.
std::optional<std::string> help_search_panel(const Help& help)
{
    ui::Dialog d = ui::create_dialog(
        8, 14, 9, 52, "SEARCH",
        {ui::key::ENTER, ui::key::ESC, ui::key::F1, ui::key::TAB, ui::key::SHIFT_TAB, ui::alt_key('s')});
    ui::put_dialog(d, 2, 3, "|S|earch For:");
    ui::StringField field = ui::create_string(d, 2, 17, 32, 80, "");
    std::vector<ui::Button> buttons = {ui::create_button(d, 6, 3, "OK|<ENTER>|"),
                                       ui::create_button(d, 6, 17, "Cancel|<ESC>|"),
                                       ui::create_button(d, 6, 34, "Help|<F1>|")};
    constexpr int FIELDS = 4;  // the text field, then the three buttons
    int current = 0;
    std::optional<std::string> result;
    for (;;) {
        ui::Key k = current == 0 ? ui::dialog_string(d, field)
                                 : ui::dialog_button(d, buttons[static_cast<std::size_t>(current - 1)]);
        if (k == ui::key::MOUSE) {
            // A click on another item makes it current and is its first key.
            int i = ui::clicked_area(
                k, {ui::area_of(field), ui::area_of(buttons[0]), ui::area_of(buttons[1]), ui::area_of(buttons[2])});
            if (i >= 0 && i != current) {
                current = i;
                ui::replay_key(k);
            }
            continue;
        }
        // Space presses the current button by becoming its key: 1 gives Enter, 2 gives Esc and 3
        // gives F1, which the tests below then handle.
        if (k == ui::key::SPACE) k = current == 1 ? ui::key::ENTER : current == 2 ? ui::key::ESC : ui::key::F1;
        if (k == ui::key::ESC) break;
        if (k == ui::key::ENTER) {
            if (!is_valid_help_search(field.text)) {
                ui::error_panel("Special characters %,^,! and @ are prohibited in search strings");
                // The panel stays open with the refused text still in the field, so that it can be
                // corrected.
                current = 0;
                continue;
            }
            // An empty text leaves result unset, so the caller sees the same as after Esc.
            if (!field.text.empty()) result = field.text;
            break;
        }
        // Tab and Shift-Tab go round all four items: from 0, Shift-Tab gives (0 + 3) % 4 = 3. The
        // arrows wrap among the buttons alone, from 3 to 1 and back.
        if (k == ui::key::F1) show_help(help, "HYPE^SEARCH");
        else if (k == ui::key::TAB) current = (current + 1) % FIELDS;
        else if (k == ui::key::SHIFT_TAB) current = (current + FIELDS - 1) % FIELDS;
        else if (k == ui::alt_key('s')) current = 0;
        else if (ui::is_down(k) || ui::is_right(k)) current = current == FIELDS - 1 ? 1 : current + 1;
        else if (ui::is_up(k) || ui::is_left(k)) current = current == 1 ? FIELDS - 1 : current - 1;
    }
    remove_dialog(d);
    return result;
}

}  // namespace hypertext
