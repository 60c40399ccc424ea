// Plain text: printf into a string, counts with their word, lines broken at
// blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A count with the word that fits it: "1 channel", "3 channels".
std::string counted(std::size_t n, std::string_view one, std::string_view many);

// Breaks text into lines of at most width characters, at blanks where it
// can; a line feed in it always begins a new line.
std::vector<std::string> wrap_text(std::string_view text, std::size_t width);

}  // namespace text
