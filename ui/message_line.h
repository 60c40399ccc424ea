// The message line: row 23, between the heading box and the key-hint line,
// says in a few words what the last command did. The next key clears it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

constexpr int MESSAGE_ROW = 23;
// The characters a message keeps: the row less a blank at either end.
constexpr std::size_t MESSAGE_WIDTH = 78;

// Shows text on the message line in the key-hint line's colours, as it is
// ('|' included), cut to the row; what the row showed comes back when it
// is cleared.
void show_message(std::string_view text);
// Puts back what the row showed before the message; nothing when none is
// shown.
void clear_message();
// The text shown, "" when none.
const std::string& shown_message();
// Forgets the message without touching the screen.
void reset_message();

}  // namespace ui
