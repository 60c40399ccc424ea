#include "text/shown_name.h"

#include "text/cp437.h"

namespace text {

std::string shorten(std::string_view text, std::size_t width)
{
    if (text.size() <= width) return std::string(text);
    if (width <= 3) return std::string(width, '.');
    return "..." + std::string(text.substr(text.size() - (width - 3)));
}

std::string shown_name(std::string_view name, std::size_t width) { return shorten(utf8_to_cp437(name), width); }

}  // namespace text
