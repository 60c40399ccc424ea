// The progress dialog of a transfer: where its texts stand, the bar's cells
// and attributes, and the single-precision percentage.
#include <gtest/gtest.h>

#include "dialogs/progress.h"
#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {

// Both ends belong to the bar, which makes 55 - 22 + 1 = 34 cells; a full bar therefore has 34
// shaded ones.
constexpr int BAR_ROW = 12, BAR_FIRST = 22, BAR_LAST = 55;

struct ProgressTest : test::ScreenTest {
    static std::uint8_t ch(int r, int c)
    {
        return ui::screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].ch;
    }
    // Counts shaded cells anywhere in the bar, so it cannot tell whether they are joined; the
    // percentage test checks their places separately.
    static int shaded_cells()
    {
        int n = 0;
        for (int c = BAR_FIRST; c <= BAR_LAST; ++c) n += ch(BAR_ROW, c) == 0xB0;
        return n;
    }
};

TEST_F(ProgressTest, TheReadDialogOpensWithItsTextsAnEmptyBarAndNoCursor)
{
    dialogs::Progress p = dialogs::create_progress("READ", true);
    // The title is searched for within the row, so its exact column is left free, unlike the texts
    // below.
    EXPECT_NE(row(8, 20, 38).find("READ"), std::string::npos);
    EXPECT_EQ(row(9, 23, 30), "     Reading Page 000 ...     ");
    EXPECT_EQ(row(11, 23, 13), "Data Complete");
    EXPECT_EQ(row(11, 51, 4), "  0%");
    for (int c = BAR_FIRST; c <= BAR_LAST; ++c) {
        EXPECT_EQ(ch(BAR_ROW, c), ' ') << c;
        EXPECT_EQ(attr(BAR_ROW, c), ui::role(ui::MENU_HIGHLIGHT)) << c;
    }
    // The cells beside the bar belong to the dialog.
    EXPECT_NE(attr(BAR_ROW, BAR_FIRST - 1), ui::role(ui::MENU_HIGHLIGHT));
    EXPECT_NE(attr(BAR_ROW, BAR_LAST + 1), ui::role(ui::MENU_HIGHLIGHT));
    EXPECT_EQ(ui::cursor.shape, ui::CURSOR_HIDDEN);
    dialogs::remove_progress(p);
    // Removing the dialog must take its title off the screen again.
    EXPECT_EQ(row(8, 20, 38).find("READ"), std::string::npos);
}

TEST_F(ProgressTest, TheWriteDialogHasNoPageTextUntilItsFirstTurn)
{
    dialogs::Progress p = dialogs::create_progress("WRITE", false);
    EXPECT_NE(row(8, 20, 38).find("WRITE"), std::string::npos);
    EXPECT_EQ(row(9, 21, 36), std::string(36, ' '));
    EXPECT_EQ(row(11, 51, 4), "  0%");
    // The precision in %3.3d pads with zeros, so page 1 appears as 001 and the text keeps its 30
    // cells.
    dialogs::put_page(p, "     Writing Page %3.3d ...     ", 1);
    EXPECT_EQ(row(9, 23, 30), "     Writing Page 001 ...     ");
    dialogs::remove_progress(p);
}

// Cells and percentage are both cut, not rounded. For 5 of 7 the fraction is about 0.714: times 34
// gives 24.3, so 24 cells, and times 100 gives 71.4, so 71%. For 7 of 10 the single-precision
// value is about 0.69999999, which gives 69% only if the product is not rounded back to single
// precision, where it would become 70.
TEST_F(ProgressTest, BarAndPercentageTruncateTheSinglePrecisionFraction)
{
    struct Case {
        int done, last;
        int cells;
        const char* percent;
    };
    const Case cases[] = {
        {0, 6, 0, "  0%"},   {1, 6, 5, " 16%"},   {5, 7, 24, " 71%"},  {6, 7, 29, " 85%"},
        {7, 10, 23, " 69%"},  // 7/10 in single precision is a little below 0.7
        {249, 250, 33, " 99%"}, {250, 251, 33, " 99%"}, {1, 1, 34, "100%"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.done << "/" << k.last);
        dialogs::Progress p = dialogs::create_progress("READ", true);
        dialogs::put_fraction(p, dialogs::progress_fraction(k.done, k.last));
        EXPECT_EQ(shaded_cells(), k.cells);
        // The shaded cells must run without a gap from the left end.
        for (int c = BAR_FIRST; c < BAR_FIRST + k.cells; ++c) EXPECT_EQ(ch(BAR_ROW, c), 0xB0);
        // The shade keeps the bar's attribute.
        for (int c = BAR_FIRST; c <= BAR_LAST; ++c) EXPECT_EQ(attr(BAR_ROW, c), ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_EQ(row(11, 51, 4), k.percent);
        dialogs::remove_progress(p);
    }
}

}  // namespace
