// The commands of the full screen, in one table: where each sits in the
// menus, the keys that run it from the channel list, and what it does. The
// pull-down menus, the main loop's keys and run_command all read it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace menu {

struct Session;

struct Command {
    int value = 0;               // what the menus return when it is chosen
    int menu = 0;                // the pull-down it is an item of: 1 File ... 5 Help; 0 for none
    bool after_separator = false;// a separator line above its item
    std::string_view text;       // the item's marked text
    std::string_view hot_key;    // the key hint shown right-aligned ("" for none)
    ui::Key letter = 0;          // the Alt key that chooses the item in its pull-down
    // The keys that run it from the channel list; the first also chooses
    // the item in its pull-down.
    std::array<ui::Key, 2> keys = {0, 0};
    std::string_view status_line;  // shown on row 24 while the item is highlighted
    // Words shown after the item's text when its menu opens ("Read from
    // radio" after Undo); none when it gives "".
    std::string (*detail)(const Session&) = nullptr;
    // Runs it on the channel selected in the list: false for a quit
    // request, else true.
    bool (*run)(Session&) = nullptr;
};

// Every command, the items of each pull-down in their order.
extern const std::span<const Command> commands;

// Runs the command of that value. Each change it makes to the table, the
// settings or the file name is one step of the undo history, and the
// message line says what it did. False for Exit (a quit request), else
// true; any other number does nothing.
bool run_command(Session& s, int value);

}  // namespace menu
