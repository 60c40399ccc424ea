// Windows and dialogs: framed rectangles that save what they cover and put
// it back when they are removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/screen.h"

namespace ui {

struct Window {
    int row = 0, col = 0, h = 0, w = 0;
    bool shadow = false;
    std::optional<SavedArea> under;  // empty for a window drawn for good
    Cursor saved_cursor;
};

// Draws a framed window. With save, what it covers (its shadow included) is
// kept and put back by remove_window; without, it stays drawn.
Window create_window(int row, int col, int h, int w, int style, std::uint8_t frame_attr,
                     std::uint8_t inner_attr, std::string_view title, bool shadow, bool save);
void remove_window(Window& win);

// Darkens the cells of a window's shadow: two columns at its right and one
// row below it.
void put_shadow(int row, int col, int h, int w);

struct Dialog {
    Window win;
    std::vector<Key> keys;  // critical keys: they end every item of the dialog
};

// A framed, shadowed dialog with its title centred on the top border.
Dialog create_dialog(int row, int col, int h, int w, std::string_view title,
                     std::vector<Key> keys = {});
void remove_dialog(Dialog& d);

bool is_critical(const Dialog& d, Key k);

// Writes marked text at dialog position (r, c), counted from the dialog's
// top-left frame cell, in menu text with marked parts in menu bold.
void put_dialog(const Dialog& d, int r, int c, std::string_view text);

}  // namespace ui
