// The help viewer's "SEARCH" panel.
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/help_panels.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

// One such character anywhere makes the text invalid; an empty text is valid.
bool is_valid_help_search(std::string_view text)
{
    return text.find_first_of("%^!@") == std::string_view::npos;
}

// Runs the text field and the three buttons as one ring of items, with current telling which of
// them reads the next key. Cancelling and accepting an empty field both return nothing, so the
// caller cannot tell them apart.
std::optional<std::string> help_search_panel()
{
    Dialog d = create_dialog(8, 14, 9, 52, "SEARCH",
                             {key::ENTER, key::ESC, key::F1, key::TAB, key::SHIFT_TAB, alt_key('s')});
    put_dialog(d, 2, 3, "|S|earch For:");
    StringField field = create_string(d, 2, 17, 32, 80, "");
    std::vector<Button> buttons = {create_button(d, 6, 3, "OK|<ENTER>|"),
                                   create_button(d, 6, 17, "Cancel|<ESC>|"),
                                   create_button(d, 6, 34, "Help|<F1>|")};
    constexpr int FIELDS = 4;  // the text field, then the three buttons
    int current = 0;
    std::optional<std::string> result;
    for (;;) {
        Key k = current == 0 ? dialog_string(d, field) : dialog_button(d, buttons[static_cast<std::size_t>(current - 1)]);
        if (k == key::MOUSE) {
            // A click on another item makes it current and is its first key.
            int i = clicked_area({area_of(field), area_of(buttons[0]), area_of(buttons[1]), area_of(buttons[2])});
            // A click that the current item itself hands back is not replayed, or it would come
            // round for ever.
            if (i >= 0 && i != current) {
                current = i;
                replay_key(key::MOUSE);
            }
            continue;
        }
        // Space on a button becomes that button's key, so the tests below serve both ways of
        // pressing it.
        if (k == key::SPACE) k = current == 1 ? key::ENTER : current == 2 ? key::ESC : key::F1;
        if (k == key::ESC) break;
        if (k == key::ENTER) {
            // A refused text stays in the field and the focus returns there for the user to
            // correct it.
            if (!is_valid_help_search(field.text)) {
                error_panel("Special characters %,^,! and @ are prohibited in search strings");
                current = 0;
                continue;
            }
            if (!field.text.empty()) result = field.text;
            break;
        }
        // Help leaves current and the text as they were. Tab goes round all four items: from 3, (3
        // + 1) % 4 gives 0, the field, and Shift-Tab from 0 gives (0 + 3) % 4 = 3. Down or Right
        // on the last button goes to 1, passing over the field.
        if (k == key::F1) help_system("HYPE^SEARCH");
        else if (k == key::TAB) current = (current + 1) % FIELDS;
        else if (k == key::SHIFT_TAB) current = (current + FIELDS - 1) % FIELDS;
        else if (k == alt_key('s')) current = 0;
        else if (is_down(k) || is_right(k)) current = current == FIELDS - 1 ? 1 : current + 1;
        else if (is_up(k) || is_left(k)) current = current == 1 ? FIELDS - 1 : current - 1;
    }
    remove_dialog(d);
    return result;
}

}  // namespace ui
