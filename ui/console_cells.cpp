/*
 * Turns screen cells into console values by bit masks and a table lookup.
 */
#include "ui/console_cells.h"

#include "text/cp437.h"

namespace ui::console {

std::uint16_t attribute(std::uint8_t pc, bool colour)
{
    if (colour) return static_cast<std::uint16_t>(pc & 0x7F);
    // 0x1F has a background, so it gives 0x78.
    std::uint16_t a = (pc & 0x70) ? 0x70 : 0x07;
    return static_cast<std::uint16_t>(a | (pc & 0x08));
}

char16_t character(std::uint8_t cp437)
{
    return static_cast<char16_t>(text::cp437_unicode[cp437]);
}

}  // namespace ui::console
