/*
 * Draws framed windows straight onto the screen and undoes them from a copy of the cells they
 * covered. create_window takes that copy and the cursor before it draws, and remove_window puts
 * both back, so overlapping windows must go in reverse order of creation. A dialog is such a
 * window plus the keys that end its items.
 */
#include "ui/window.h"

#include <algorithm>

#include "ui/colors.h"

namespace ui {

void put_shadow(int row, int col, int h, int w)
{
    std::uint8_t a = role(SHADOW);
    // Only attributes change, so the text under the shadow stays readable.
    put_area(row + 1, col + w, h, 2, AREA_ATTRS, 0, a);
    put_area(row + h, col + 2, 1, w, AREA_ATTRS, 0, a);
}

Window create_window(int row, int col, int h, int w, int style, std::uint8_t frame_attr,
                     std::uint8_t inner_attr, std::string_view title, bool shadow, bool save)
{
    Window win;
    win.row = row;
    win.col = col;
    win.h = h;
    win.w = w;
    win.shadow = shadow;
    win.saved_cursor = cursor;
    // Must precede all drawing; a shadowed 5 by 20 window saves 6 by 22 cells.
    if (save) win.under = get_screen(row, col, h + (shadow ? 1 : 0), w + (shadow ? 2 : 0));
    put_area(row + 1, col + 1, h - 2, w - 2, AREA_CHARS | AREA_ATTRS, ' ', inner_attr);
    put_box(row, col, h, w, style, frame_attr);
    if (!title.empty()) {
        int len = static_cast<int>(title.size());
        // A 5-character title in width 20 starts 7 columns in; max stops a longer one starting
        // left of the frame.
        put_plain(row, col + std::max(0, (w - len) / 2), title, inner_attr);
    }
    if (shadow) put_shadow(row, col, h, w);
    return win;
}

void remove_window(Window& win)
{
    if (win.under) {
        put_screen(*win.under);
        // A second call then cannot repaint stale cells, though it still resets the cursor.
        win.under.reset();
    }
    cursor = win.saved_cursor;
}

Dialog create_dialog(int row, int col, int h, int w, std::string_view title, std::vector<Key> keys)
{
    Dialog d;
    d.win = create_window(row, col, h, w, 3, role(MENU_BORDER), role(MENU_TEXT), title, true, true);
    d.keys = std::move(keys);
    return d;
}

void remove_dialog(Dialog& d) { remove_window(d.win); }

bool is_critical(const Dialog& d, Key k)
{
    return std::find(d.keys.begin(), d.keys.end(), k) != d.keys.end();
}

void put_dialog(const Dialog& d, int r, int c, std::string_view text)
{
    put_text(d.win.row + r, d.win.col + c, text, role(MENU_TEXT), role(MENU_BOLD));
}

}  // namespace ui
