/*
 * Draws a dialog's buttons at screen positions worked out once at creation, and holds the focus on
 * one until a key leaves it.
 */
#include "ui/colors.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

Button create_button(const Dialog& d, int r, int c, std::string_view text)
{
    Button b{d.win.row + r, d.win.col + c, std::string(text)};
    put_button(b, false);
    return b;
}

void put_button(const Button& b, bool current)
{
    if (current)
        put_text(b.row, b.col, b.text, role(BUTTON_ACTIVE), role(MENU_HIGHLIGHT_BOLD));
    else
        put_text(b.row, b.col, b.text, role(BUTTON), role(MENU_BOLD));
}

// Space, Enter and a click on the button all return as SPACE; arrows, other mouse events and the
// dialog's critical keys, in their toalt form, go back to the caller.
Key dialog_button(const Dialog& d, Button& b)
{
    put_button(b, true);
    move_cursor(b.row, b.col);
    Key result;
    for (;;) {
        Key k = get_key();
        if (k == key::SPACE || k == key::ENTER) { result = key::SPACE; break; }
        if (is_up(k) || is_down(k) || is_left(k) || is_right(k)) { result = k; break; }
        if (k == key::MOUSE) {
            Area a = area_of(b);
            result = clicked_in(k, a.row, a.col, a.h, a.w) ? Key(key::SPACE) : k;
            break;
        }
        if (is_critical(d, toalt(k))) { result = toalt(k); break; }
    }
    // Each way out of the loop breaks to here, so the highlight is taken off.
    put_button(b, false);
    return result;
}

}  // namespace ui
