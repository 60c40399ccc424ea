// Code page 437, the PC's character set, to and from Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

extern const std::array<char32_t, 256> cp437_unicode;

// The CP437 byte of a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t cp);

// A CP437 text as UTF-8.
std::string cp437_to_utf8(std::string_view text);

// A UTF-8 text as CP437, one byte for each character that utf8_char_at
// finds: a character without a CP437 byte, and a byte that begins no
// character, become '?'.
std::string utf8_to_cp437(std::string_view text);

// Length of a UTF-8 sequence of several bytes by its first byte; 0 for an
// ASCII byte and for one that begins no sequence.
std::size_t utf8_length(unsigned char b);

// The length of the UTF-8 character at s[i], with its code point in cp; a
// byte that begins no whole character counts alone, as U+FFFD.
std::size_t utf8_char_at(std::string_view s, std::size_t i, char32_t& cp);

// A code point as UTF-8.
std::string utf8_of(char32_t cp);

}  // namespace text
