// Editing through the main loop: the keys of the channel list and the Edit
// menu reach the edit dialog, the cut buffer and blanking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "channel/clip.h"
#include "channel/record.h"
#include "dialogs/clip_line.h"
#include "program/state.h"
#include "support/fixture.h"

using namespace channel;
using dialogs::CLIP_ROW;
using ui::alt_key;
namespace key = ui::key;

namespace {

// Each test first queues all its keys on the scripted terminal, the ones that leave the program
// included, and only then calls run(), which starts the real main loop on them. Checks given to
// then() sit in the same queue and look at the screen or the session between two keys, while
// checks after run() see the final records, the questions shown and the bells. Test data goes
// straight into session.doc beforehand, so the loop starts on it.
constexpr ui::Key ALT_X = 0x2D00;
constexpr const char* NOT_SAVED = "Channel Table Not Saved.  Are You Sure?";
constexpr int LIST_ROW = 3, LIST_COL = 3;  // first list row on the screen, text column

struct MainLoopEdit : test::MainScreenTest {
    // A write through this reference leaves doc.is_saved alone, so a test can fill channels and
    // still quit without the question.
    std::string& record(int n) { return session.doc.channels[static_cast<std::size_t>(n)]; }
    void fill(int n, const char* freq)
    {
        Fields f;
        f.freq = freq;
        record(n) = merge_channel(n, f);
    }
    // The list row of channel n, which must be in view.
    std::string list_row(int n)
    {
        // channel_start counts from 1: with channel_start 4 the top row is channel 3, and channel
        // 10 gives 10 - 3 = 7, the last of the eight rows.
        int r = n - (session.view.channel_start - 1);
        EXPECT_TRUE(r >= 0 && r < 8) << "channel " << n << " is not in view";
        // One column more than the 62 characters of a filled record, which is why callers compare
        // with the record plus a space.
        return row(LIST_ROW + r, LIST_COL, 63);
    }
    void down(int n)
    {
        for (int i = 0; i < n; ++i) term.push(key::DOWN);
    }
    // Runs the main loop on the queued keys; they must all be used.
    void run()
    {
        app::run_app(session, std::nullopt);
        // A quit that skips its expected question leaves the answer key in the queue and fails
        // here.
        EXPECT_TRUE(term.script_empty()) << "keys left over";
    }
};

TEST_F(MainLoopEdit, EnterEditsTheSelectedChannelAndTheListShowsIt)
{
    down(2);
    term.push(key::ENTER).type("433.5").push(key::TAB).type("5").push(key::ENTER);
    term.then([&] {
        EXPECT_EQ(list_row(2), record(2) + " ");
        EXPECT_EQ(row(24, 0, 12), " F1 Help  F2") << "the main key hints are back";
    });
    term.push(ALT_X).push(ui::char_key('Y'));
    run();
    EXPECT_EQ(record(2).substr(0, 30), " 002 ch \xB3 433.5000  \xB3  05.0000");
    EXPECT_TRUE(term.saw("Channel Number: 002"));
    EXPECT_TRUE(term.saw(NOT_SAVED));
}

TEST_F(MainLoopEdit, QuitAfterAnEditCanBeRefused)
{
    term.push(key::ENTER).push(key::ENTER);  // OK on the start values
    term.push(ALT_X).push(alt_key('n'));
    term.then([&] { EXPECT_EQ(session.doc.is_saved, 0); });
    term.push(ALT_X).push(alt_key('y'));
    run();
    EXPECT_EQ(term.count_saw(NOT_SAVED), 2);
    EXPECT_EQ(record(0), merge_channel(0, Fields{}));
}

TEST_F(MainLoopEdit, CancelledEditLeavesTheTableSaved)
{
    fill(0, "450.0000");
    std::string before = record(0);
    term.push(key::ENTER).type("470").push(key::TAB).push(key::ESC);
    term.push(ALT_X);  // no question: nothing to lose
    run();
    EXPECT_EQ(record(0), before);
    EXPECT_FALSE(term.saw(NOT_SAVED));
}

TEST_F(MainLoopEdit, CopyAndPasteKeys)
{
    fill(3, "451.0000");
    down(3);
    term.push(key::CTRL_C);
    // Seven steps on from channel 3 reach channel 10, which cannot share eight rows with channel
    // 0, so the list has to scroll as well.
    down(7);
    term.push(key::CTRL_V).then([&] {
        EXPECT_EQ(row(CLIP_ROW, 3, 13), " Cut Buffer: ");
        EXPECT_EQ(row(CLIP_ROW, 16, 62), record(3));
        EXPECT_EQ(list_row(10), record(10) + " ");
    });
    term.push(key::CTRL_D).then([&] { EXPECT_EQ(row(CLIP_ROW, 3, 3), "\xB0\xB0\xB0"); });
    term.push(key::CTRL_V);  // empty again: only the bell
    term.push(ALT_X).push(alt_key('y'));
    run();
    EXPECT_EQ(record(10), " 010" + record(3).substr(4));
    // Exactly one bell also shows that the paste into channel 10 was silent.
    EXPECT_EQ(term.bells, 1);
}

TEST_F(MainLoopEdit, EditMenuWorksTheCutBuffer)
{
    fill(1, "452.0000");
    down(1);
    term.push(alt_key('e')).type("c");
    term.then([&] { EXPECT_EQ(row(CLIP_ROW, 16, 62), record(1)); });
    down(4);
    term.push(alt_key('e')).type("p");
    term.push(alt_key('e')).type("d");
    term.then([&] {
        EXPECT_FALSE(session.clip.full());
        EXPECT_EQ(row(CLIP_ROW, 3, 3), "\xB0\xB0\xB0");
    });
    term.push(ALT_X).push(alt_key('y'));
    run();
    EXPECT_EQ(record(5), " 005" + record(1).substr(4));
}

TEST_F(MainLoopEdit, DelBlanksAfterTheQuestion)
{
    fill(0, "453.0000");
    fill(2, "454.0000");
    term.push(key::DOWN).push(key::DEL);  // blank channel 1: no question
    term.push(key::DOWN).push(key::DEL).push(alt_key('n'));
    term.push(key::UP).push(key::UP).push(key::DEL).push(alt_key('y'));
    // No space is added here as for a filled record: a blank one already takes all 63 columns.
    term.then([&] { EXPECT_EQ(list_row(0), record(0)); });
    term.push(ALT_X).push(alt_key('y'));
    run();
    EXPECT_EQ(term.count_saw("Blank Channel?"), 2);
    EXPECT_TRUE(is_blank_record(record(0)));
    EXPECT_EQ(record(2).substr(10, 8), "454.0000");
}

}  // namespace
