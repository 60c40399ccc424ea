// The screen's cells as the console shows them.
#include <gtest/gtest.h>

#include "text/cp437.h"
#include "ui/colors.h"
#include "ui/console_cells.h"

namespace {

using ui::console::attribute;
using ui::console::character;

struct AttrCase {
    std::uint8_t pc;
    std::uint16_t colour, monochrome;
};

TEST(ConsoleCells, AttributesAreThePcsWithoutBlinkOrTheMonochromeOnes)
{
    const AttrCase cases[] = {
        {0x07, 0x07, 0x07},  // grey on black
        {0x1F, 0x1F, 0x78},  // bright white on blue: reversed, intense
        {0x70, 0x70, 0x70},  // black on grey
        {0x4E, 0x4E, 0x78},  // yellow on red
        {0x0F, 0x0F, 0x0F},  // bright white on black
        {0x08, 0x08, 0x0F},  // dark grey on black: intense
        {0x9F, 0x1F, 0x78},  // blinking: its colours
        {0x80, 0x00, 0x07},  // blinking black on black
    };
    for (const AttrCase& c : cases) {
        EXPECT_EQ(attribute(c.pc, true), c.colour) << std::hex << int(c.pc);
        EXPECT_EQ(attribute(c.pc, false), c.monochrome) << std::hex << int(c.pc);
    }
}

TEST(ConsoleCells, MonochromeRolesStayTellableApart)
{
    // A highlight must not look like the text around it.
    EXPECT_NE(attribute(ui::monochrome_roles[ui::MENU_TEXT], false),
              attribute(ui::monochrome_roles[ui::MENU_HIGHLIGHT], false));
    EXPECT_NE(attribute(ui::monochrome_roles[ui::LIST_TEXT], false),
              attribute(ui::monochrome_roles[ui::LIST_SELECT], false));
}

TEST(ConsoleCells, CharactersAreTheirUnicode)
{
    const std::pair<std::uint8_t, char16_t> cases[] = {
        {0x00, u' '},      {'A', u'A'},       {0xB3, u'\u2502'}, {0xC4, u'\u2500'}, {0xDA, u'\u250C'},
        {0xB0, u'\u2591'}, {0x11, u'\u25C4'}, {0x09, u'\u25CB'}, {0x82, u'\u00E9'}, {0xFE, u'\u25A0'},
    };
    for (auto [byte, ch] : cases) EXPECT_EQ(character(byte), ch) << std::hex << int(byte);
    // Every byte shows as one character of the basic plane, as a console
    // cell holds one.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<char32_t>(character(static_cast<std::uint8_t>(b))),
                  b == 0 ? U' ' : text::cp437_unicode[static_cast<std::size_t>(b)]);
}

}  // namespace
