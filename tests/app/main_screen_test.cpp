/*
 * Drives the main screen with scripted keys and compares what it paints with literal cells. Most
 * tests queue keys and callbacks on term, and app::run_app takes them in order, so a callback sees
 * the screen and session as the keys before it left them. The queue has to end in an Alt-X that
 * really quits, because the loop goes on reading until then. The session and ui::screen are shared
 * state, so a test that edits the document does so before it starts the loop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "app/shell.h"
#include "channel/record.h"
#include "dialogs/status_box.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

namespace {

using test::ScreenTest;

constexpr std::uint8_t TEXT = 0x70, HIGH = 0x1F, BOLD = 0x74, BORDER = 0x70, BACK = 0x71, SHADOW = 0x08;

struct MainScreen : ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A directory that does not exist keeps a configuration file on the machine from changing
        // the port: StartUpScreenCellByCell expects com1, and
        // StatusReadsTheComPortFromTheConfigFile shows that such a file can make it com2.
        setenv("EEP_HOME", "/nonexistent-eep-home", 1);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        ScreenTest::TearDown();
    }
    // Paints the main screen and runs the main loop; check runs on the screen
    // the loop first waits on, then Alt-X quits.
    void run(std::function<void()> check)
    {
        app::paint_main_screen(session);
        // Queued before run_app is called, as the loop takes its events from here. This fits only
        // a session that quits without a question, since no answer follows Alt-X.
        term.then(std::move(check)).push(0x2D00);
        app::run_app(session, std::nullopt);
    }
};

// What cells of the main screen hold: characters and one attribute.
struct Expect {
    int row, col;
    std::string text;
    std::uint8_t attr;
};

// The character is compared as an unsigned byte, because codes such as 0xC4 are negative where
// char is signed. An empty text checks nothing, and the text must fit in its row, as the column is
// not bounded here.
void expect_cells(const Expect& e)
{
    for (std::size_t i = 0; i < e.text.size(); ++i) {
        const ui::Cell& c = ui::screen[static_cast<std::size_t>(e.row)][static_cast<std::size_t>(e.col) + i];
        EXPECT_EQ(c.ch, static_cast<std::uint8_t>(e.text[i])) << "row " << e.row << " col " << e.col + i;
        EXPECT_EQ(c.attr, e.attr) << "row " << e.row << " col " << e.col + i;
    }
}

TEST_F(MainScreen, StartUpScreenCellByCell)
{
    run([&] {
        // Menu bar: the marked letters in bold, the rest of row 0 in menu text.
        expect_cells({0, 0, "  ", TEXT});
        // The first pair fixes the type of the braced ones after it, and word is a const char*, so
        // word + 1 is the rest of the word: File gives a bold F at column 2 and ile from column 3.
        for (auto [col, word] : {std::pair{2, "File"}, {8, "Edit"}, {14, "Radio"}, {21, "Menu"}, {27, "Help"}}) {
            expect_cells({0, col, std::string(1, word[0]), BOLD});
            expect_cells({0, col + 1, word + 1, TEXT});
        }
        expect_cells({0, 31, std::string(49, ' '), TEXT});

        // Key-hint line with its Enter arrow.
        std::string hint = " F1 Help  F2 Save  F3 Open  Del Blank Channel  \x11\xC4\xD9 Edit  Alt-X Exit  F10 Menu";
        EXPECT_EQ(ui::row_text(24), hint + std::string(80 - hint.size(), ' '));
        expect_cells({24, 1, "F1", BOLD});
        expect_cells({24, 3, " Help  ", TEXT});
        expect_cells({24, 47, "\x11\xC4\xD9", BOLD});

        // Main dialog: frame style 3, title centred, header, first records.
        expect_cells({1, 1, "\xDA", BORDER});
        expect_cells({1, 68, "\xB7", BORDER});
        expect_cells({11, 1, "\xD4", BORDER});
        expect_cells({11, 68, "\xBC", BORDER});
        expect_cells({6, 68, "\xBA", BORDER});
        expect_cells({1, 1 + (68 - 8) / 2, "UNTITLED", TEXT});
        expect_cells({2, 2, "  number \xB3 Frequency \xB3  Offset  \xB3 CTCSS \xB3  TSQ  \xB3  ENC  \xB3 STEP  ", TEXT});
        EXPECT_EQ(ui::row_text(3, 3, 8), " 000 ch ");
        EXPECT_EQ(ui::row_text(10, 3, 8), " 007 ch ");
        // Record text starts at column 3 and c counts from there: the bar after the eight cells of
        // " 000 ch " is c = 8, screen column 11.
        for (int r = 3; r <= 10; ++r)
            for (int c : {8, 20, 31, 39, 47, 55}) EXPECT_EQ(ui::screen[r][3 + c].ch, 0xB3) << r << "," << c;
        // The header's bars stand over the records' bars.
        for (int c : {8, 20, 31, 39, 47, 55}) EXPECT_EQ(ui::screen[2][3 + c].ch, 0xB3);
        // Its shadow: two columns at the right, one row below, characters kept.
        EXPECT_EQ(ui::screen[2][69].attr, SHADOW);
        EXPECT_EQ(ui::screen[12][70].attr, SHADOW);
        EXPECT_EQ(ui::screen[12][69].ch, 0xB0);

        // Cut-buffer line and background: light shade in the swapped highlight.
        expect_cells({14, 3, std::string(76, '\xB0'), BACK});
        expect_cells({13, 0, std::string(80, '\xB0'), BACK});
        // Row 23 is right under the heading box, whose last row is 22, so plain background across
        // it also shows that this box drops no shadow there.
        expect_cells({23, 0, std::string(80, '\xB0'), BACK});

        // Heading box: double frame in highlight, ring corners, texts.
        expect_cells({15, 7, "\xC9", HIGH});
        expect_cells({22, 50, "\xBC", HIGH});
        for (auto [r, c] : {std::pair{16, 8}, {16, 49}, {21, 8}, {21, 49}}) expect_cells({r, c, "\x09", HIGH});
        expect_cells({16, 15, "EEPROM Programming Software", HIGH});
        expect_cells({17, 13, "For EEPROM Writer LNK-7 Ver.1.0", HIGH});
        expect_cells({19, 22, "KT-R70 / KT-58", HIGH});
        // Only the two ends, columns 14 and 43, must be filled, so the wording is left open.
        std::string notice = ui::row_text(21, 14, 30);
        EXPECT_NE(notice.front(), ' ');
        EXPECT_NE(notice.back(), ' ');

        // STATUS box.
        expect_cells({15, 55, "\xDA", BORDER});
        expect_cells({15, 55 + (24 - 6) / 2, "STATUS", BORDER});
        expect_cells({19, 78, "\xD9", BORDER});
        expect_cells({16, 56, "COM Port: ", TEXT});
        expect_cells({17, 56, "LCD Display: ", TEXT});
        expect_cells({18, 56, "Display Mode: ", TEXT});
        expect_cells({16, 66, "com1", BOLD});
        expect_cells({17, 69, "Frequency", BOLD});
        expect_cells({18, 70, "VFO ", BOLD});
        expect_cells({15, 79, "\xB0", BACK});
    });
}

struct StatusCase {
    std::int16_t com, lcd, mode;
    std::string com_text, lcd_text, mode_text;
};

TEST_F(MainScreen, StatusValuesForEveryCode)
{
    // Codes outside the known ones give question marks. The texts include their trailing blanks,
    // so the LCD value is compared over nine cells whichever word it holds.
    const StatusCase cases[] = {
        {1, 1, 1, "com1", "Frequency", "VFO "},
        {2, 2, 2, "com2", "Channel  ", "MR  "},
        {2, 2, 3, "com2", "Channel  ", "CALL "},
        {3, 0, 4, "???", "???      ", "????"},
        {0, 7, 0, "???", "???      ", "????"},
    };
    for (const auto& c : cases) {
        ui::reset_screen();
        session.com_port = c.com;
        session.doc.settings.lcd_display = c.lcd;
        session.doc.settings.disp_mode = c.mode;
        dialogs::update_status(session.doc.settings, session.com_port);
        EXPECT_EQ(row(16, 66, static_cast<int>(c.com_text.size())), c.com_text);
        EXPECT_EQ(row(17, 69, static_cast<int>(c.lcd_text.size())), c.lcd_text);
        EXPECT_EQ(row(18, 70, static_cast<int>(c.mode_text.size())), c.mode_text);
        EXPECT_EQ(attr(16, 66), BOLD);
    }
}

TEST_F(MainScreen, StatusReadsTheComPortFromTheConfigFile)
{
    // mkdtemp writes the generated name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/eep-main-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Has to be set before painting, which is when the port is read.
    setenv("EEP_HOME", dir, 1);
    std::string cfg = std::string(dir) + "/EEP.CFG";
    FILE* f = fopen(cfg.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("Default Com Port : COM2\r\n", f);
    fclose(f);
    app::paint_main_screen(session);
    EXPECT_EQ(row(16, 66, 4), "com2");
    unlink(cfg.c_str());
    rmdir(dir);
}

TEST_F(MainScreen, ListMovesWithArrowsPagesAndTypedPrefix)
{
    app::paint_main_screen(session);
    // channel_select counts from 1, so channel 000 is 1 and two steps down give 3; a page adds the
    // eight visible rows, giving 11 with channel 008 on top.
    term.push(ui::key::DOWN).push(ui::key::DOWN);
    term.then([&] { EXPECT_EQ(session.view.channel_select, 3); });
    term.push(ui::key::PGDN);
    term.then([&] {
        EXPECT_EQ(session.view.channel_select, 11);
        EXPECT_EQ(ui::row_text(3, 3, 5), " 008 ");
    });
    term.push(ui::key::END);
    term.then([&] {
        EXPECT_EQ(session.view.channel_select, 244);
        EXPECT_EQ(session.view.channel_start, 237);
        EXPECT_EQ(ui::row_text(10, 3, 5), " 243 ");
    });
    term.type("12");
    term.then([&] { EXPECT_EQ(session.view.channel_select, 121); });  // channel 120
    // HOME also ends the typed prefix: with 12 still in front, the 0 would look for 120 and stay
    // at 121.
    term.push(ui::key::HOME).type("0");
    term.then([&] { EXPECT_EQ(session.view.channel_select, 1); });
    // These digits extend the 0 typed before, so the prefix is 005 and selects channel 005, row 6;
    // 05 alone would match channel 050 first.
    term.type("05");
    term.then([&] { EXPECT_EQ(session.view.channel_select, 6); });
    // Esc does nothing in the main list.
    term.push(ui::key::ESC);
    term.then([&] { EXPECT_EQ(session.view.channel_select, 6); });
    term.push(0x2D00);
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.script_empty());
}

TEST_F(MainScreen, QuitAsksOnlyWhenAnEditCouldBeLost)
{
    // A blank table whose saved flag is 0 quits at once.
    session.doc.is_saved = 0;
    run([&] {});
    EXPECT_FALSE(term.saw("Are You Sure?"));

    // A filled, unsaved table asks; No keeps running, Yes quits.
    session.doc.channels[4] = channel::merge_channel(4, channel::Fields{});
    session.doc.is_saved = 0;
    app::paint_main_screen(session);
    term.push(0x2D00).push(ui::alt_key('n'));
    // Answering No must leave the flag at 0, or the second Alt-X would quit without asking.
    term.then([&] { EXPECT_EQ(session.doc.is_saved, 0); });
    term.push(0x2D00).push(ui::alt_key('y'));
    app::run_app(session, std::nullopt);
    EXPECT_EQ(term.count_saw("Channel Table Not Saved.  Are You Sure?"), 2);
    EXPECT_TRUE(term.script_empty());
}

TEST_F(MainScreen, AQuestionAnsweredForACancelledOpenIsAskedAgainOnQuit)
{
    // Edit, F3, yes, Esc in the file panel: the edits are still unsaved, so
    // Alt-X asks again (No keeps the program running, then Yes quits).
    session.doc.channels[4] = channel::merge_channel(4, channel::Fields{});
    session.doc.is_saved = 0;
    app::paint_main_screen(session);
    term.push(ui::key::F3).push(ui::alt_key('y')).push(ui::key::ESC);
    // Yes only lets the open go ahead; it must not mark the table saved, since Esc then cancels
    // the open.
    term.then([&] { EXPECT_EQ(session.doc.is_saved, 0); });
    term.push(0x2D00).push(ui::alt_key('n'));
    term.push(0x2D00).push(ui::alt_key('y'));
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.saw("OPEN FILE"));
    // One question for F3 and one for each of the two Alt-X keys.
    EXPECT_EQ(term.count_saw("Channel Table Not Saved.  Are You Sure?"), 3);
    EXPECT_FALSE(channel::is_blank_channel_list(session.doc.channels));
    EXPECT_TRUE(term.script_empty());
}

}  // namespace
