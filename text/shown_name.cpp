#include "text/shown_name.h"

#include "text/cp437.h"

namespace text {

std::string shorten(std::string_view text, std::size_t width)
{
    if (text.size() <= width) return std::string(text);
    if (width <= 3) return std::string(width, '.');
    std::string_view tail = text.substr(text.size() - (width - 3));
    // A path loses whole folders: the tail begins at a '/' when it holds
    // one with something after it; a last name too long for the room is cut.
    if (std::size_t slash = tail.find('/'); slash != std::string_view::npos && slash + 1 < tail.size())
        tail.remove_prefix(slash);
    return "..." + std::string(tail);
}

std::string shown_name(std::string_view name, std::size_t width) { return shorten(utf8_to_cp437(name), width); }

}  // namespace text
