// Code page 437, the PC's character set, to and from Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ui {

extern const std::array<char32_t, 256> cp437_unicode;

// The CP437 byte of a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t cp);

// A CP437 text as UTF-8.
std::string cp437_to_utf8(std::string_view text);

// A UTF-8 text as CP437; characters without a CP437 byte become '?'.
std::string utf8_to_cp437(std::string_view text);

}  // namespace ui
