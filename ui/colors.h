// Colour roles of the screen: one attribute byte per role, from a colour or
// a monochrome table chosen at start.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

enum Role : int {
    MENU_TEXT = 0,
    MENU_HIGHLIGHT = 1,
    MENU_BOLD = 2,
    MENU_HIGHLIGHT_BOLD = 3,  // the marked letter of a highlighted item
    MENU_BORDER = 4,
    FIELD = 5,                // a string field that is not being edited
    FIELD_ACTIVE = 6,         // the string field being edited
    BUTTON = 7,
    BUTTON_ACTIVE = 8,
    SHADOW = 9,
    ERROR_TEXT = 10,          // error panels
    HELP_TEXT = 11,
    HELP_HIGHLIGHT = 12,
    HELP_CHAPTER = 13,
    HELP_BORDER = 14,
    HELP_LINK = 15,
    HELP_SEARCH = 16,         // the found text of a help search
    HELP_ATTR1 = 17,
    HELP_ATTR2 = 18,
    HELP_ATTR3 = 19,
    ERROR_BORDER = 20,
    LIST_TEXT = 21,
    LIST_SELECT = 22,
    SCROLL_BAR = 23,
    CONFIRM_TEXT = 24,
    LIST_MARK = 25,           // the marked entries of a list
};

constexpr int ROLE_COUNT = 26;

extern std::array<std::uint8_t, ROLE_COUNT> color_data;
extern const std::array<std::uint8_t, ROLE_COUNT> colour_roles;
extern const std::array<std::uint8_t, ROLE_COUNT> monochrome_roles;

// Chooses the colour or the monochrome table.
void use_colour(bool colour);

inline std::uint8_t role(Role r) { return color_data[static_cast<std::size_t>(r)]; }

// The attribute with foreground and background exchanged, intensity and
// blink dropped: the main screen's background pattern takes it from the
// menu highlight.
constexpr std::uint8_t swap_colours(std::uint8_t a)
{
    return static_cast<std::uint8_t>(((a & 0x70) >> 4) | ((a & 0x07) << 4));
}

inline std::uint8_t background_attr() { return swap_colours(role(MENU_HIGHLIGHT)); }

}  // namespace ui
