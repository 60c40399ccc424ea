#include "ui/colors.h"

namespace ui {

const std::array<std::uint8_t, ROLE_COUNT> colour_roles = {
    0x70,  // menu text: black on grey
    0x1F,  // menu highlight: bright white on blue
    0x74,  // menu bold: red on grey
    0x1E,  // highlighted marked letter: yellow on blue
    0x70,  // menu border
    0x1F,  // field
    0x3F,  // field being edited: bright white on cyan
    0x70,  // button
    0x1F,  // current button
    0x08,  // shadow: dark grey on black
    0x4F,  // error text: bright white on red
    0x17,  // help text: grey on blue
    0x70,  // help highlight
    0x1E,  // help chapter title
    0x1F,  // help border
    0x1B,  // help link: bright cyan on blue
    0x2F,  // help search hit
    0x1A,  // help attribute 1
    0x1C,  // help attribute 2
    0x1D,  // help attribute 3
    0x4F,  // error border
    0x70,  // list text
    0x1F,  // list selection
    0x70,  // scroll bar
    0x70,  // confirmation text
    0x30,  // marked list entries: black on cyan
};

const std::array<std::uint8_t, ROLE_COUNT> monochrome_roles = {
    0x07, 0x70, 0x0F, 0x78, 0x07, 0x70, 0x70, 0x07, 0x70, 0x07, 0x70, 0x07, 0x70,
    0x0F, 0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x07, 0x07, 0x70, 0x07, 0x07,
    0x0F,  // marked list entries: bright
};

std::array<std::uint8_t, ROLE_COUNT> color_data = colour_roles;

void use_colour(bool colour) { color_data = colour ? colour_roles : monochrome_roles; }

}  // namespace ui
