/*
 * Turns UTF-16 units, one a call, into a line of UTF-8 and the text to echo for each. A character
 * beyond U+FFFF takes two calls, its first half kept in high between them.
 */
#include "os/typed_line.h"

namespace os {

namespace {

void add_utf8(std::string& s, char32_t cp)
{
    auto byte = [&s](unsigned v) { s += static_cast<char>(v); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC is split 2, 02, 2C and becomes E2 82 AC.
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// Takes the last character, all of its bytes, off s.
void drop_last(std::string& s)
{
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    // The loop took the continuation bytes; this takes the lead byte, or the single byte of an
    // ASCII character.
    if (!s.empty()) s.pop_back();
}

}  // namespace

TypedLine::Key TypedLine::type(char16_t unit, std::u16string& echo)
{
    echo.clear();
    if (unit == u'\r' || unit == u'\n') {
        echo = u"\r\n";
        high = 0;
        return Key::LINE;
    }
    if (unit == 0x1A) {  // Ctrl-Z
        high = 0;
        return Key::END;
    }
    if (unit == u'\b') {
        if (!line.empty()) echo = u"\b \b";
        drop_last(line);
        return Key::MORE;
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
        high = unit;
        return Key::MORE;
    }
    char32_t cp = unit;
    std::u16string shown(1, unit);
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!high) return Key::MORE;
        // The halves D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
        cp = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
        shown = {high, unit};
    }
    high = 0;
    if (cp < 0x20 && cp != u'\t') return Key::MORE;
    std::string more;
    add_utf8(more, cp);
    // A character goes in whole or not at all, so the line never ends in part of one: with max 4
    // and 3 bytes kept, a two-byte character is refused while an ASCII one still fits.
    if (line.size() + more.size() > max) return Key::MORE;
    line += more;
    echo = shown;
    return Key::MORE;
}

}  // namespace os
