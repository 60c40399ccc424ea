// A line typed on a console, a key's character at a time, as a console's
// own line input makes it: characters kept as UTF-8 and shown, Backspace
// taking back the last character, Enter ending the line, Ctrl-Z the input.
// The Windows side of os::InputLine feeds it the console's key events.
#pragma once

#include <cstddef>
#include <string>

namespace os {

struct TypedLine {
    // A line longer than max keeps its first max bytes; the keys beyond
    // are neither kept nor shown.
    std::size_t max;
    std::string line{};     // so far, as UTF-8
    char16_t high = 0;      // the first half of a character beyond U+FFFF

    enum class Key { MORE, LINE, END };
    // Takes one UTF-16 unit of a key pressed (0 for a key of no
    // character); echo gets what to show for it. At LINE and END, line
    // holds the line, and the next key starts another.
    Key type(char16_t unit, std::u16string& echo);
};

}  // namespace os
