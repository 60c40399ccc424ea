/*
 * Plays queued keys into the pull-down menus and checks the number that comes back, the cells
 * painted and what the chosen item did to the session. The whole script is queued before the call,
 * because dialog_menu_bar and menu_system read keys until a choice or Esc ends them. A check
 * queued with then runs at its place between the keys, while the menu is still open. The table of
 * keys tests dialog_menu_bar alone, the tests after it let menu_system carry out the item, and the
 * last one reaches the menus through run_app.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/shell.h"
#include "channel/record.h"
#include "menu/menus.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

namespace {

using ui::Key;
namespace k = ui::key;

// Paints the main screen after the base set-up, so that the menus open over a real background that
// can be compared before and after.
struct MenuBar : test::ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        app::paint_main_screen(session);
    }
};

// The keys must include the one that ends the menu: Enter, an item's own key or Esc. With n from 1
// to 5 that pull-down (File, Edit, Radio, Menu, Help) is already open; with 0 the selection is in
// the bar and nothing is pulled down.
struct Choice {
    const char* what;
    int n;                  // menu_system's argument
    std::vector<Key> keys;  // typed in the menus
    int expected;           // dialog_menu_bar's result
};

// The tens digit of a result does not follow the place in the bar: Edit is second but answers 50
// to 52, while Radio, third, answers 20 and 21. The arrow cases start on the first item, so in
// File three Ups go from New (10) to 16, 15 and then 14, passing the separator.
TEST_F(MenuBar, KeysChooseTheItemsTheyName)
{
    const Choice cases[] = {
        {"F3 in File is Open", 1, {k::F3}, 11},
        {"F2 in File is Save", 1, {k::F2}, 12},
        {"x in File is Exit", 1, {ui::char_key('x')}, 14},
        {"X in File is Exit", 1, {ui::char_key('X')}, 14},
        {"Alt-X in File is Exit", 1, {0x2D00}, 14},
        {"a in File is Save as", 1, {ui::char_key('a')}, 13},
        {"i in File is Import CSV", 1, {ui::char_key('i')}, 15},
        {"Alt-E in File is Export CSV, not the Edit menu", 1, {ui::alt_key('e')}, 16},
        {"Ctrl-C in Edit is Copy", 2, {k::CTRL_C}, 50},
        {"Ctrl-V in Edit is Paste", 2, {k::CTRL_V}, 51},
        {"Ctrl-D in Edit is Delete", 2, {k::CTRL_D}, 52},
        {"w in Radio is Write", 3, {ui::char_key('w')}, 21},
        {"f in Menu is Factory options", 4, {ui::char_key('f')}, 34},
        {"Enter in Help is Help on Help", 5, {k::ENTER}, 40},
        {"Up on New wraps to the last item, Export CSV", 1, {k::UP, k::ENTER}, 16},
        {"Up from Import CSV skips the separator to Exit", 1, {k::UP, k::UP, k::UP, k::ENTER}, 14},
        {"Down from Save as skips the separator", 1, {k::DOWN, k::DOWN, k::DOWN, k::DOWN, k::ENTER}, 14},
        {"Up past Factory options skips the separator", 4, {k::UP, k::UP, k::ENTER}, 33},
        {"Down on Exit skips the separator to Import CSV", 1, {k::UP, k::UP, k::UP, k::DOWN, k::ENTER}, 15},
        {"Down on Export CSV wraps to New", 1, {k::UP, k::DOWN, k::ENTER}, 10},
        {"Left on File opens Help", 1, {k::LEFT, k::ENTER}, 40},
        {"Right on Help opens File", 5, {k::RIGHT, k::ENTER}, 10},
        {"grey Right on File opens Edit", 1, {ui::key::GREY_RIGHT, k::ENTER}, 50},
        {"h in the bar opens Help", 0, {ui::char_key('h'), k::ENTER}, 40},
        {"Right Right Down in the bar opens Radio", 0, {k::RIGHT, k::RIGHT, k::DOWN, k::ENTER}, 20},
        {"Left in the bar wraps to Help", 0, {k::LEFT, k::ENTER, k::ENTER}, 40},
        {"an unknown key is ignored", 1, {ui::char_key('q'), k::ENTER}, 10},
        {"Shift-Down moves as Down", 1, {k::SHIFT_DOWN, k::ENTER}, 11},
        {"Shift-Up on New wraps to Export CSV as Up does", 1, {k::SHIFT_UP, k::ENTER}, 16},
        {"Esc in a pull-down leaves", 3, {k::ESC}, -1},
        {"Esc in the bar leaves", 0, {k::ESC}, -1},
    };
    // The cases share one terminal, so a key left over would be typed into the next case's menu;
    // the check for an empty script shows which case closed its menu too early.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Key key : c.keys) term.push(key);
        EXPECT_EQ(menu::dialog_menu_bar(session, c.n), c.expected);
        EXPECT_TRUE(term.script_empty());
    }
}

TEST_F(MenuBar, PullDownShowsItsItemsHintsAndStatusText)
{
    // This is a copy, so what the menus paint later does not change it.
    auto before = ui::screen;
    // Runs inside menu_system below, before the first Down, so New is still the highlighted item.
    term.then([&] {
        // The File pull-down: window at column 0, items from row 2, hints
        // right-aligned, the separator joined to both borders.
        EXPECT_EQ(ui::row_text(2, 1, 14), " New          ");
        EXPECT_EQ(ui::row_text(3, 2, 12), "Open... <F3>");
        EXPECT_EQ(ui::row_text(7, 2, 12), "Exit <ALT-X>");
        // Tee, line and tee in code page 437: 1 + 14 + 1 cells fill the window's columns 0 to 15.
        EXPECT_EQ(ui::row_text(6, 0, 16), "\xC3" + std::string(14, '\xC4') + "\xB4");
        // The CSV items below Exit, after a separator of their own, and
        // the window's bottom border below them.
        EXPECT_EQ(ui::row_text(8, 0, 16), "\xC3" + std::string(14, '\xC4') + "\xB4");
        EXPECT_EQ(ui::row_text(9, 0, 16), "\xB3 Import CSV...\xB3");
        EXPECT_EQ(ui::row_text(10, 0, 16), "\xB3 Export CSV...\xB3");
        EXPECT_EQ(ui::row_text(11, 0, 1), "\xC0");
        EXPECT_EQ(ui::row_text(11, 15, 1), "\xD9");
        // Columns 1 and 14 are the two ends of the item, so the highlight must cover the full
        // width and not only the word.
        EXPECT_EQ(ui::screen[2][1].attr, ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_EQ(ui::screen[2][14].attr, ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_EQ(ui::screen[3][1].attr, ui::role(ui::MENU_TEXT));
        // The bar entry is highlighted while its menu is open.
        EXPECT_EQ(ui::screen[0][3].attr, ui::role(ui::MENU_HIGHLIGHT));
        std::string status = " F1 Help \xB3 Create a new channel table.";
        EXPECT_EQ(ui::row_text(24, 0, static_cast<int>(status.size())), status);
    });
    term.push(k::DOWN);
    term.then([&] { EXPECT_NE(ui::row_text(24).find("Locate and open a channel table."), std::string::npos); });
    term.push(k::ESC);
    // The 1 means that the program goes on; Esc gives it too, although no item was chosen.
    EXPECT_EQ(menu::menu_system(session, 1), 1);
    // Everything the menus covered, row 24 included, is back.
    EXPECT_TRUE(ui::screen == before);
}

TEST_F(MenuBar, ExitReturnsZeroAndNewAsksBeforeDroppingATable)
{
    term.type("x");
    EXPECT_EQ(menu::menu_system(session, 1), 0);

    // A record merged from default fields does not count as blank. Together with is_saved at 0 it
    // gives New something to lose, so New has to ask.
    session.doc.channels[3] = channel::merge_channel(3, channel::Fields{});
    session.doc.is_saved = 0;
    term.type("n").push(ui::alt_key('n'));  // New, then No
    EXPECT_EQ(menu::menu_system(session, 1), 1);
    EXPECT_TRUE(term.saw("Channel Table Not Saved.  Are You Sure?"));
    EXPECT_FALSE(channel::is_blank_record(session.doc.channels[3]));

    // After Yes the emptied table counts as saved, so a second New or an exit has nothing to ask
    // about.
    term.type("n").push(ui::alt_key('y'));  // New, then Yes
    EXPECT_EQ(menu::menu_system(session, 1), 1);
    EXPECT_EQ(channel::is_blank_channel_list(session.doc.channels), 1);
    EXPECT_EQ(session.doc.is_saved, 1);
}

TEST_F(MenuBar, EditMenuWorksTheCutBufferOnTheSelectedChannel)
{
    session.doc.channels[2] = channel::merge_channel(2, channel::Fields{});
    // channel_select counts from 1: 3 is channels[2], shown as 002, and 8 further down is
    // channels[7].
    session.view.channel_select = 3;
    term.type("c");
    menu::menu_system(session, 2);
    EXPECT_TRUE(session.clip.full());
    EXPECT_EQ(ui::row_text(14, 3, 13), " Cut Buffer: ");
    session.view.channel_select = 8;
    term.type("p");
    menu::menu_system(session, 2);
    // The first four cells hold a blank and the channel number. The paste writes the number of its
    // destination there, so only the cells from 4 on equal the source.
    EXPECT_EQ(session.doc.channels[7].substr(0, 4), " 007");
    EXPECT_EQ(session.doc.channels[7].substr(4), session.doc.channels[2].substr(4));
    EXPECT_EQ(session.doc.is_saved, 0);
    // In this menu d empties the cut buffer and leaves the channels alone; row 14 goes back to the
    // background pattern.
    term.type("d");
    menu::menu_system(session, 2);
    EXPECT_FALSE(session.clip.full());
    EXPECT_EQ(ui::row_text(14, 3, 76), std::string(76, '\xB0'));
}

TEST_F(MenuBar, MainLoopOpensTheMenusAndQuitsThroughFileExit)
{
    term.push(0x2100).push(k::ESC);   // Alt-F, Esc: nothing runs
    term.push(k::F10).push(k::ESC);   // F10, Esc
    term.push(0x2100).type("x");      // File Exit quits
    // The script holds no answer to a question: nothing was changed, so Exit ends the loop at
    // once.
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.script_empty());
}

}  // namespace
