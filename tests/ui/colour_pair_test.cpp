#include <gtest/gtest.h>

#include <set>

#include "ui/posix/curses_terminal.h"

namespace {

// Every foreground and background colour of an attribute gets its own pair,
// and all of them fit in the 64 pairs of an 8-colour terminal.
TEST(ColourPair, EightBySixtyFourFitAnEightColourTerminal)
{
    std::set<short> pairs;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg) {
            short p = ui::colour_pair(static_cast<std::uint8_t>(bg << 4 | fg));
            EXPECT_GE(p, 0);
            EXPECT_LT(p, ui::COLOUR_PAIRS) << "bg " << bg << " fg " << fg;
            pairs.insert(p);
        }
    EXPECT_EQ(pairs.size(), 64u);
}

TEST(ColourPair, IntensityAndBlinkDoNotChangeThePair)
{
    for (int a : {0x1F, 0x70, 0x4F, 0x08, 0x2F})
        EXPECT_EQ(ui::colour_pair(static_cast<std::uint8_t>(a)),
                  ui::colour_pair(static_cast<std::uint8_t>(a & 0x77)));
    EXPECT_EQ(ui::colour_pair(0x87), ui::colour_pair(0x07));
}

// Pair 0 is the one curses cannot redefine: it must stand for grey on black.
TEST(ColourPair, PairZeroIsGreyOnBlack) { EXPECT_EQ(ui::colour_pair(0x07), 0); }

}  // namespace
