// Names as the screen and the messages show them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// text as it fits in width cells: unchanged when it fits, else "..." and
// its tail, begun at a '/' when the tail holds one (".../eep/demo-radio.tty",
// never ".../al/state/..."); the result may so be narrower than width.
std::string shorten(std::string_view text, std::size_t width);

// A file name (its bytes, UTF-8 as Linux names are) as the screen shows it:
// each character in CP437, '?' for one that CP437 lacks, shortened to width
// cells as shorten does. Only the showing changes; the name keeps its bytes.
std::string shown_name(std::string_view name, std::size_t width = std::string_view::npos);

}  // namespace text
