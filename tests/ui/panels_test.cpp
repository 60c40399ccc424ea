/*
 * Runs the panels that wait for input against a scripted terminal. Keys, clicks and actions are
 * queued before the call, because the call returns only once the script has ended the panel. The
 * tests then look at the result, the screens kept from each wait and the live screen, which must
 * be as it was before. Later tests check that a bar in plain text is drawn as itself, and that
 * clicks answer only on a button.
 */
#include <gtest/gtest.h>

#include "dialogs/file_commands.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/window.h"

namespace {

using Panels = test::ScreenTest;
namespace k = ui::key;

TEST_F(Panels, ErrorPanelShowsItsTextBeepsWaitsAndPutsTheScreenBack)
{
    // A filled screen, not a blank one, so that a cell the panel fails to put back shows in the
    // comparison.
    ui::put_area(0, 0, 25, 80, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, 0x71);
    auto before = ui::screen;
    term.push(ui::char_key('q'));
    ui::error_panel("Bad Frequency; Line 18");
    ASSERT_EQ(term.waits.size(), 1u);
    EXPECT_TRUE(term.saw("Bad Frequency; Line 18"));
    EXPECT_TRUE(term.saw("ERROR"));
    EXPECT_TRUE(term.saw("<Press ANY key to continue>"));
    EXPECT_EQ(term.beeps, 1);
    EXPECT_TRUE(ui::screen == before);
}

TEST_F(Panels, ALongMessageIsWrappedNotCut)
{
    std::string path(150, '#');
    term.push(k::ENTER);
    ui::error_panel("cannot open help file \"" + path + "\"");
    std::string shown;
    // The path is wider than a row, so its pieces lie on several rows with the frame between them.
    // Counting the marks over the whole screen finds all 150 wherever the breaks fall.
    for (int r = 0; r < ui::ROWS; ++r) shown += ui::screen_row(term.waits[0], r);
    std::size_t ps = 0;
    for (char c : shown) ps += c == '#';
    EXPECT_EQ(ps, 150u);
}

struct Answer {
    const char* what;
    std::vector<ui::Key> keys;
    bool yes;
};

TEST_F(Panels, ConfirmationIsTrueOnlyForYes)
{
    const Answer cases[] = {
        {"Enter on the first button", {k::ENTER}, true},
        {"Space on the first button", {k::SPACE}, true},
        {"y", {ui::char_key('y')}, true},
        {"Alt-Y", {ui::alt_key('y')}, true},
        {"n", {ui::char_key('N')}, false},
        {"Esc", {k::ESC}, false},
        {"Tab to No, Enter", {k::TAB, k::ENTER}, false},
        {"Right to No and back", {k::RIGHT, k::LEFT, k::ENTER}, true},
        {"other keys are ignored", {ui::char_key('z'), k::F10, ui::char_key('y')}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto key : c.keys) term.push(key);
        auto before = ui::screen;
        EXPECT_EQ(ui::confirmation_panel(8, "Blank Channel?"), c.yes);
        // An empty script proves that the panel took every key: with z, F10, y the first two must
        // leave it open, and only y ends it.
        EXPECT_TRUE(term.script_empty());
        EXPECT_TRUE(ui::screen == before);
    }
    EXPECT_TRUE(term.saw("Blank Channel?"));
    EXPECT_TRUE(term.saw("Yes"));
}

TEST(PanelsDeath, UnrecoverableErrorNamesTheModuleAndEnds)
{
    // This style runs the test program anew for the child, and the terminal is made inside the
    // statement so that it belongs to that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ui::HeadlessTerminal t;
            ui::set_terminal(&t);
            t.push(ui::key::ENTER);
            ui::tcua_assertfail("CHANNEL", "channel/record.cpp", 42);
        },
        ::testing::ExitedWithCode(3), "Unrecoverable Error \\(CHANNEL: channel/record.cpp line 42\\)");
}

}  // namespace

namespace {

// A '|' in a file name or a message is a character like any other wherever
// plain text is shown: only the program's own labels mark letters with it.
using PlainText = test::ScreenTest;

TEST_F(PlainText, AWindowTitleKeepsItsBars)
{
    ui::Window w = ui::create_window(3, 2, 5, 30, 1, 0x70, 0x70, "a|b.eep", false, true);
    // Centred, the seven characters start at column 2 + (30 - 7) / 2 = 13; a bar taken as a mark
    // would shorten the title.
    EXPECT_EQ(ui::row_text(3, 13, 7), "a|b.eep");
    ui::remove_window(w);
}

TEST_F(PlainText, AMessageKeepsItsBars)
{
    term.push(k::ENTER);
    ui::error_panel("Cannot open /tmp/x|y");
    EXPECT_TRUE(term.saw("Cannot open /tmp/x|y"));
}

TEST_F(PlainText, TheMainTitleKeepsTheBarsOfTheFileName)
{
    session.doc.filename = "/home/me/a|b.eep";
    dialogs::update_title(session.doc.filename);
    EXPECT_EQ(ui::row_text(1, 27, 16), "/home/me/a|b.eep");
}

}  // namespace

namespace {

// The column of a text on a row of the live screen, -1 when it is not there.
int col_of(int r, const std::string& text)
{
    std::size_t c = ui::row_text(r).find(text);
    return c == std::string::npos ? -1 : static_cast<int>(c);
}

TEST_F(Panels, AClickOnYesOrNoAnswersAndAClickElsewhereDoesNot)
{
    for (bool yes : {true, false}) {
        int button_row = 13;  // a one-line question at row 8
        // The buttons' columns can be read only while the panel is open, so the clicks are queued
        // from an action that runs during its wait.
        term.then([&] {
            ASSERT_GE(col_of(button_row, " Yes "), 0);
            term.click(button_row, 2).click(9, col_of(9, "Blank"));  // outside, on the text: nothing
            term.click(button_row, col_of(button_row, yes ? " Yes " : " No ") + 1);
        });
        EXPECT_EQ(ui::confirmation_panel(8, "Blank Channel?"), yes);
        EXPECT_TRUE(term.script_empty());
    }
}

}  // namespace
