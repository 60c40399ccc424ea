// The items of a dialog: buttons, radio sets, string fields and lists. Each
// is a plain record drawn at a dialog position; its dialog_ function runs it
// until a key that it does not handle itself ends it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/window.h"

namespace ui {

// A push button with marked text ("OK|<ENTER>|").
struct Button {
    int row = 0, col = 0;  // screen position
    std::string text;
};
Button create_button(const Dialog& d, int r, int c, std::string_view text);
void put_button(const Button& b, bool current);
// Space or Enter push it and return key::SPACE; an arrow key or a critical
// key of the dialog (a typed letter as its Alt code) is returned as it is.
Key dialog_button(const Dialog& d, Button& b);

// A set of options of which one is chosen.
struct RadioOption {
    int row = 1, col = 1;  // within the set, counted from 1
    std::string text;      // marked text
};
struct RadioSet {
    int row = 0, col = 0, h = 0, w = 0;  // screen position and area
    std::vector<RadioOption> options;
    int selection = 1;  // 1-based
};
RadioSet create_radioset(const Dialog& d, int r, int c, int h, int w,
                         std::vector<RadioOption> options, int selection);
void put_radioset(const RadioSet& rs, bool current);
// Space, Down and Right choose the next option, Up and Left the previous,
// wrapping; only a critical key (a typed letter as its Alt code) ends it.
Key dialog_radioset(const Dialog& d, RadioSet& rs);

// A one-line text field in insert mode; the first typed character replaces
// the whole text.
struct StringField {
    int row = 0, col = 0, width = 0;  // screen position, cells shown
    std::size_t max = 0;              // most characters it holds
    std::string text;
};
StringField create_string(const Dialog& d, int r, int c, int width, std::size_t max,
                          std::string_view text);
void put_string(const StringField& f, bool current, std::size_t pos = 0);
// Only a critical key ends it.
Key dialog_string(const Dialog& d, StringField& f);

// A scrolling list of texts; one column of margin at its left, a scroll bar
// in its last column.
struct ListBox {
    int row = 0, col = 0, h = 0, w = 0;  // screen position and size
    std::function<std::string_view(int)> item;  // text of entry i (0-based)
    int count = 0;
    int start = 1;   // first entry shown, 1-based
    int select = 1;  // selected entry, 1-based
    std::string prefix;  // what has been typed to find an entry
    // Told the first shown and the selected entry after every move, so the
    // owner's copies stay up to date while the list runs.
    std::function<void(int start, int select)> moved;
};
ListBox create_list(const Dialog& d, int r, int c, int h, int w,
                    std::function<std::string_view(int)> item, int count, int start, int select);
void put_list(const ListBox& l, bool current);
// Arrows, PgUp, PgDn, Home and End move; typed characters select the first
// entry that begins with them (case ignored, leading blanks skipped); only a
// critical key ends it.
Key dialog_list(const Dialog& d, ListBox& l);

}  // namespace ui
