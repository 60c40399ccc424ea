// The mouse on the main screen: the menu bar and its pull-downs, the rows
// of the channel list, its wheel and its scroll bar.
#include <gtest/gtest.h>

#include "app/shell.h"
#include "channel/record.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

namespace {

constexpr ui::Key ALT_X = 0x2D00;
constexpr int LIST_ROW = 3;  // the first row of the channel list

struct MainScreenMouse : test::MainScreenTest {
    // Runs the main loop on the queued events, then Alt-X; all must be used.
    void run()
    {
        term.push(ALT_X);
        app::run_app(session, std::nullopt);
        EXPECT_TRUE(term.script_empty()) << "events left over";
    }
};

TEST_F(MainScreenMouse, ABarEntryOpensItsPullDownAndAnItemRunsIt)
{
    term.click(0, 15);  // Radio
    term.then([&] {
        EXPECT_EQ(row(2, 14, 4), "Read");
        EXPECT_EQ(attr(0, 15), ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_NE(row(24).find("Read all channels from the radio"), std::string::npos);
    });
    term.click(2, 16);  // its Read item: the transfer asks first
    term.then([&] { EXPECT_NE(row(10).find("Set radio to cloning mode"), std::string::npos); });
    term.push(ui::alt_key('n'));
    run();
    EXPECT_TRUE(term.saw("Set radio to cloning mode"));
}

TEST_F(MainScreenMouse, AClickOnAnotherEntrySwitchesAndOneOutsideCloses)
{
    ui::Screen before;
    term.then([&] { before = ui::screen; });
    term.click(0, 3);  // File
    term.then([&] { EXPECT_EQ(row(3, 2, 7), "Open..."); });
    term.click(0, 9);  // Edit, while File is open
    term.then([&] {
        EXPECT_EQ(row(2, 8, 4), "Copy");
        EXPECT_NE(row(3, 2, 7), "Open...");
    });
    term.click(1, 20);  // inside Edit's window, on no item: nothing
    term.then([&] { EXPECT_EQ(row(2, 8, 4), "Copy"); });
    term.click(20, 60);  // outside the menus: they close
    term.then([&] { EXPECT_TRUE(ui::screen == before); });
    term.click(0, 3).click(0, 3);  // File, then File again closes it
    term.then([&] { EXPECT_TRUE(ui::screen == before); });
    term.click(0, 40);  // the bar beyond its entries does nothing
    term.then([&] { EXPECT_TRUE(ui::screen == before); });
    run();
}

TEST_F(MainScreenMouse, TheBarPhaseOpensTheEntryClickedOrLeavesOnAClickAway)
{
    // F10 highlights File in the bar; a click on Help opens Help's pull-down.
    term.push(ui::key::F10).click(0, 28);
    term.then([&] { EXPECT_EQ(row(2, 27, 12), "Help on Help"); });
    term.push(ui::key::ESC);
    term.push(ui::key::F10).click(12, 40);
    term.then([&] { EXPECT_EQ(attr(0, 3), ui::role(ui::MENU_TEXT)); });
    run();
}

TEST_F(MainScreenMouse, AClickSelectsARowAndADoubleClickEditsIt)
{
    session.doc.channels[2] = channel::merge_channel(2, channel::Fields{});
    term.click(LIST_ROW + 2, 20);
    term.then([&] {
        EXPECT_EQ(session.view.channel_select, 3);
        EXPECT_EQ(attr(LIST_ROW + 2, 20), ui::role(ui::LIST_SELECT));
    });
    term.double_click(LIST_ROW + 2, 20);
    term.then([&] { EXPECT_NE(row(12).find("Channel Number: 002"), std::string::npos); });
    term.push(ui::key::ESC);
    // A click on the column header or the frame selects nothing.
    term.click(2, 20).click(11, 20);
    term.then([&] { EXPECT_EQ(session.view.channel_select, 3); });
    run();
}

TEST_F(MainScreenMouse, TheWheelScrollsTheListAndTheScrollBarPages)
{
    term.wheel(LIST_ROW + 4, 30, 2);
    term.then([&] {
        EXPECT_EQ(session.view.channel_start, 7);
        EXPECT_EQ(row(LIST_ROW, 3, 8), " 006 ch ");
        // The selection stays on a row shown.
        EXPECT_EQ(session.view.channel_select, 7);
    });
    term.wheel(LIST_ROW, 30, -1);
    term.then([&] { EXPECT_EQ(session.view.channel_start, 4); });
    term.wheel(LIST_ROW, 30, -5);
    term.then([&] { EXPECT_EQ(session.view.channel_start, 1); });
    // The wheel away from the list scrolls nothing.
    term.wheel(20, 30, 3);
    term.then([&] { EXPECT_EQ(session.view.channel_start, 1); });
    // Below the scroll bar's block: a page down.
    term.click(LIST_ROW + 7, 67);
    term.then([&] {
        EXPECT_EQ(session.view.channel_start, 9);
        EXPECT_EQ(row(LIST_ROW, 3, 8), " 008 ch ");
    });
    run();
}

}  // namespace
