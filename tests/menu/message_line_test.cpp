// The message line on row 23: what the last command did, in the key-hint
// line's colours, until the next key; nothing else on the screen moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "channel/record.h"
#include "clone/clone_fixture.h"
#include "clone/fake_radio.h"
#include "file/eep_file.h"
#include "menu/main_loop_fixture.h"
#include "program/state.h"
#include "support/temp_dir.h"
#include "ui/colors.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;

// Drives commands through the main loop against a fake radio and checks what each one leaves on
// the message row. A case's function prepares the document or the radio and queues keys in rec;
// the loop then queues a check of the message and its colours, a Home key and a check that the
// lower screen is back as it was. Nothing is processed until run() starts the main loop, so the
// checks fire between keys, in the order they were queued. The fixture object is shared by the
// cases, so SetUp() must put back each radio setting that a case may have changed.
struct MessageLine : test::MainLoopTest {
    test::FakeRadio radio;

    void SetUp() override
    {
        MainLoopTest::SetUp();
        // A radio of its own for each case: a factory one, answering all.
        radio.memory = memory_with({});
        // The fixture object outlives a case, so the count carries over. A stale count above 2
        // would release the Esc of the stopped transfers at once.
        radio.requests = 0;
        // About a thousand million answers, in effect no limit. The stopped transfers lower it to
        // 2 so that the third request stays unanswered.
        radio.answers = 1 << 30;
        // The write that could not open the port sets this reason; left in place it would reach
        // the case after it.
        radio.port.open_reason.clear();
        session.line.port = &radio.port;
    }
};

// The function takes the fixture as an argument because it has to run after the loop's SetUp();
// anything prepared while the table is built would be lost.
struct MessageCase {
    const char* what;
    std::function<void(MessageLine&)> keys;
    std::string message;  // "" for none
};

TEST_F(MessageLine, EachCommandSaysWhatItDid)
{
    const MessageCase cases[] = {
        {"a save", [](MessageLine& t) {
             // Channels 3 and 9 make "(2 channels)": the message counts the records in use, not
             // the highest number.
             t.session.doc.channels[3] = some_channel(3);
             t.session.doc.channels[9] = some_channel(9);
             t.session.doc.filename = "MINE.EEP";
             t.rec.push(key::F2);
         }, "Saved MINE.EEP (2 channels)"},
        {"a save of a new table names the folder it went to", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             t.rec.push(key::F2);
         }, "Saved UNTITLED (1 channel) in " + std::filesystem::current_path().string()},
        {"a save that failed", [](MessageLine& t) {
             t.session.doc.filename = "no-such-dir/MINE.EEP";
             t.rec.push(key::F2).push(key::ENTER);
         }, ""},
        {"a save as that could not create its file", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             // The first Enter ends the typed name and the second answers what the failure puts
             // up. No message is expected afterwards.
             t.rec.push(ui::alt_key('f')).type("a").type("no-such-dir/MINE.EEP").push(key::ENTER).push(key::ENTER);
         }, ""},
        {"an export that could not create its file", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             t.rec.push(ui::alt_key('f')).type("e").type("no-such-dir/OUT.CSV").push(key::ENTER).push(key::ENTER);
         }, ""},
        {"an open", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             // The file must be written before the table is blanked: the 1 in "Opened GOOD.EEP (1
             // channel)" can then come only from the file.
             test::write_bytes("GOOD.EEP", file::eep_text(t.session.doc.channels, program::Settings{}));
             t.session.doc.channels = channel::blank_table();
             t.rec.push(key::F3).type("GOOD.EEP").push(key::ENTER);
         }, "Opened GOOD.EEP (1 channel)"},
        {"an open of a refused file", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             t.rec.push(key::F3).type("NONE.EEP").push(key::ENTER).push(key::ENTER);
         }, "Not opened: NONE.EEP; Ctrl-Z brings back the table"},
        {"a read from a blank radio", [](MessageLine& t) {
             t.rec.push(ui::alt_key('r')).type("r").type("y");
         }, "Read 0 channels from the radio on /dev/fake-radio"},
        {"a read", [](MessageLine& t) {
             t.radio.memory = memory_with({1, 2, 3});
             t.rec.push(ui::alt_key('r')).type("r").type("y");
         }, "Read 3 channels from the radio on /dev/fake-radio"},
        {"a read stopped by a key", [](MessageLine& t) {
             t.radio.answers = 2;
             // Esc is held back until the third request has gone out, one more than the radio
             // answers. Queued as a plain key it could be taken before the transfer was under way.
             t.rec.push(ui::alt_key('r')).type("r").type("y").push_when([&t] { return t.radio.requests > 2; }, key::ESC);
         }, "Read stopped: the channel table is unchanged"},
        {"a read declined", [](MessageLine& t) { t.rec.push(ui::alt_key('r')).type("r").type("n"); }, ""},
        // A table of the default settings asks first whether the radio keeps
        // its own: n writes the defaults.
        {"a write", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             t.rec.push(ui::alt_key('r')).type("w").type("n").type("y");
         }, "Wrote 1 channel to the radio on /dev/fake-radio"},
        {"a write that keeps the radio's settings", [](MessageLine& t) {
             t.session.doc.channels[3] = some_channel(3);
             t.rec.push(ui::alt_key('r')).type("w").type("y").type("y");
         }, "Wrote 1 channel to the radio on /dev/fake-radio; its settings kept"},
        {"a write stopped by a key", [](MessageLine& t) {
             t.radio.answers = 2;
             t.rec.push(ui::alt_key('r')).type("w").type("n").type("y").push_when([&t] { return t.radio.requests > 2; }, key::ESC);
         }, "The radio now holds part of the new table: write it again before use."},
        {"a write that could not open the port", [](MessageLine& t) {
             t.radio.port.open_reason = "no such device";
             t.rec.push(ui::alt_key('r')).type("w").type("n").type("y").push(key::ENTER);
         }, ""},
        {"an undo with nothing to undo", [](MessageLine& t) { t.rec.push(key::CTRL_Z); }, "Nothing to undo"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already called SetUp() once before the body, so each case closes the previous
        // state before it opens its own. The last SetUp() is matched by gtest's own TearDown().
        TearDown();
        SetUp();
        // A copy of the freshly painted screen, taken before any key is processed, for the
        // comparison after Home.
        ui::Screen before = ui::screen;
        c.keys(*this);
        rec.then_when(transfer_over, [&] {
            EXPECT_EQ(ui::shown_message(), c.message);
            // This leaves only the callback; the Home key and the second check still run for a
            // case without a message.
            if (c.message.empty()) return;
            std::string shown = " " + c.message;
            // One space, the text, then blanks to column 80: "Nothing to undo" is 15 characters,
            // so 64 blanks follow. Remains of an older, longer text would fail here.
            EXPECT_EQ(row(ui::MESSAGE_ROW), shown + std::string(80 - shown.size(), ' '));
            for (int col = 0; col < ui::COLS; ++col)
                EXPECT_EQ(attr(ui::MESSAGE_ROW, col), ui::role(ui::MENU_TEXT)) << col;
        });
        // The next key takes it away: below the list and the cut buffer the
        // screen is as it was.
        rec.push(key::HOME).then([&] {
            EXPECT_EQ(ui::shown_message(), "");
            for (int r = 15; r < ui::ROWS; ++r)
                EXPECT_EQ(ui::screen[static_cast<std::size_t>(r)], before[static_cast<std::size_t>(r)]) << "row " << r;
        });
        // The queued callbacks refer to c and before, so the loop has to run before this iteration
        // ends.
        run();
    }
}

}  // namespace
