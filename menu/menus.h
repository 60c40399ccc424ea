// The menu bar on row 0 and its five pull-down menus.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace menu {

struct Session;

// One bar entry or pull-down item; an empty text makes a separator.
struct menu_handle {
    int y = 0;                     // screen row
    int x = 0;                     // screen column where the text starts
    std::string_view text;         // marked text
    std::string_view hot_key;      // key hint shown right-aligned ("" for none)
    ui::Key key1 = 0;              // keys that choose the item at once
    ui::Key key2 = 0;
    int return_value = 0;
    std::string_view status_line;  // shown on row 24 while highlighted
    // Words shown after the text, as they are when the menu opens ("Read
    // from radio" after Undo); none when it gives "".
    std::string (*detail)(const Session&) = nullptr;
};

struct PullDown {
    int column = 0;  // window column
    int height = 0;
    int item_column = 0;
    int width = 0;   // item width
    std::span<const menu_handle> items;
    std::string_view help_prefix;
};

extern const std::array<menu_handle, 5> bar;
// The pull-downs, their items those of the commands' table.
extern const std::array<PullDown, 5> pull_downs;

// Runs the bar (n 0) or pull-down n (1..5), then the chosen command; false
// when Exit was chosen, else true.
bool menu_system(Session& s, int n);

// The chosen item's return value, or -1 when the user left the menus. The
// session gives the words some items show after their text.
int dialog_menu_bar(const Session& s, int n);

// Opens one pull-down and runs it: the chosen item's return value, -1 for
// Esc (or a click outside the menus), -2 for Left, -3 for Right, and
// open_entry(i) for a click on bar entry i.
int dialog_pull_down(const Session& s, const PullDown& p);
int dialog_selector(const Session& s, std::span<const menu_handle> items, int width, std::string_view prefix);
constexpr int open_entry(int i) { return -10 - i; }

// The bar entry whose text covers the cell, -1 for none.
int bar_entry_at(int row, int col);

// Row 24 while a menu is open: " F1 Help " a bar and the status text.
void put_menu_status_line(std::string_view text);

}  // namespace menu
