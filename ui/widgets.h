// The items of a dialog: buttons, radio sets, string fields and lists. Each
// is a plain record drawn at a dialog position; its dialog_ function runs it
// until a key that it does not handle itself ends it. A mouse event that the
// item has no use for (a click elsewhere) ends it with key::MOUSE, so that
// the dialog can give the click to the item it landed on.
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
// Space, Enter or a click on it push it and return key::SPACE; an arrow key
// or a critical key of the dialog (a typed letter as its Alt code) is
// returned as it is.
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
    // Told the selection after every change while the set runs.
    std::function<void(int selection)> moved;
};
RadioSet create_radioset(const Dialog& d, int r, int c, int h, int w,
                         std::vector<RadioOption> options, int selection);
void put_radioset(const RadioSet& rs, bool current);
// Space, Down and Right choose the next option, Up and Left the previous,
// wrapping, and a click chooses the option clicked; only a critical key (a
// typed letter as its Alt code) ends it.
Key dialog_radioset(const Dialog& d, RadioSet& rs);

// A one-line text field in insert mode; the first typed character replaces
// the whole text.
struct StringField {
    int row = 0, col = 0, width = 0;  // screen position, cells shown
    std::size_t max = 0;              // most bytes it holds
    std::string text;
    // A file name: the text is the name's bytes (UTF-8), each typed
    // character goes in as UTF-8 and the cursor moves a character at a
    // time; it is shown in CP437, '?' for a character CP437 lacks. Else
    // the text is CP437, a byte a character.
    bool name = false;
};
StringField create_string(const Dialog& d, int r, int c, int width, std::size_t max,
                          std::string_view text);
void put_string(const StringField& f, bool current, std::size_t pos = 0);
// A click in it puts the cursor there. Only a critical key ends it.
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
    // With markable, Shift and a key that moves mark the entries from the
    // anchor (1-based; 0 for no mark) to the selection, drawn in the marked
    // colour; a move without Shift, or a click on the list, takes the mark
    // away.
    bool markable = false;
    int anchor = 0;
    // Told the first shown and the selected entry after every move, so the
    // owner's copies stay up to date while the list runs.
    std::function<void(int start, int select)> moved;
};
ListBox create_list(const Dialog& d, int r, int c, int h, int w,
                    std::function<std::string_view(int)> item, int count, int start, int select);
void put_list(const ListBox& l, bool current);
// Arrows, PgUp, PgDn, Home and End move; typed characters select the first
// entry that begins with them (case ignored, leading blanks skipped); a
// click selects the entry clicked, a click on the scroll bar pages towards
// it and the wheel scrolls. Only a critical key ends it; a double click
// selects and gives Enter when Enter is one.
Key dialog_list(const Dialog& d, ListBox& l);
// The marked entries (1-based, first <= last) of a list with a mark.
bool has_mark(const ListBox& l);
int mark_first(const ListBox& l);
int mark_last(const ListBox& l);

// Where an item lies on the screen, for finding the one a click lands on.
struct Area {
    int row = 0, col = 0, h = 0, w = 0;
};
Area area_of(const Button& b);
Area area_of(const RadioSet& rs);
Area area_of(const StringField& f);
Area area_of(const ListBox& l);
// The index of the area the last mouse event clicked, -1 for none.
int clicked_area(const Key& k, const std::vector<Area>& areas);

}  // namespace ui
