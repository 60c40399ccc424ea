// Undo and redo through the main loop: every kind of change is one step
// that Ctrl-Z takes back and Ctrl-Y makes again, a save and a write stay in
// the history without being undone, and the message line says what each
// command did.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "channel/record.h"
#include "clone/clone_fixture.h"
#include "clone/fake_radio.h"
#include "file/eep_file.h"
#include "menu/history.h"
#include "menu/main_loop_fixture.h"
#include "program/state.h"
#include "support/temp_dir.h"
#include "text/format.h"
#include "ui/colors.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;

// What undo puts back.
struct State {
    std::array<std::string, channel::CHANNELS> table;
    program::Settings settings;
    std::string filename;
    int is_saved;
    // Member by member, and C++20 derives the != that EXPECT_NE uses from it. The COM port is left
    // out because choosing one is not a step.
    bool operator==(const State&) const = default;
};
// The whole row as it stands on the screen, padding included, where ui::shown_message() gives the
// text alone.
std::string message_row() { return ui::row_text(ui::MESSAGE_ROW); }

// fill() writes straight into the table and so leaves no step in the history, which lets a test
// set up its start without giving undo something to take back. now() returns copies that later
// changes can't reach.
struct UndoTest : test::MainLoopTest {
    void fill(int n) { session.doc.channels[static_cast<std::size_t>(n)] = some_channel(n); }
    State now() const { return {session.doc.channels, session.doc.settings, session.doc.filename, session.doc.is_saved}; }
};

// The two functions work at different times: before changes the session at once, while keys just
// queues input that is played when run() is called.
struct ChangeCase {
    const char* step;                       // the step's name
    std::function<void(UndoTest&)> before;  // the state it starts from
    std::function<void(UndoTest&)> keys;    // the command
};

TEST_F(UndoTest, EveryKindOfChangeIsOneStepThatUndoAndRedoRestore)
{
    // The names must match what the history records, down to the three-digit channel number: three
    // Downs from channel 0 give "Edit channel 003". Each start state is chosen so that its command
    // really changes something.
    const ChangeCase cases[] = {
        {"Edit channel 003", [](UndoTest& t) { t.fill(1); },
         [](UndoTest& t) { t.rec.push(key::DOWN).push(key::DOWN).push(key::DOWN).push(key::ENTER).type("455.0000").push(key::ENTER); }},
        {"Blank channel 002", [](UndoTest& t) { t.fill(2); },
         [](UndoTest& t) { t.rec.push(key::DOWN).push(key::DOWN).push(key::DEL).type("y"); }},
        {"Paste", [](UndoTest& t) { t.fill(0); },
         [](UndoTest& t) { t.rec.push(key::CTRL_C).push(key::DOWN).push(key::CTRL_V); }},
        {"New", [](UndoTest& t) { t.fill(5); t.session.doc.is_saved = 0; },
         [](UndoTest& t) { t.rec.push(ui::alt_key('f')).type("n").type("y"); }},
        {"Open GOOD.EEP",
         [](UndoTest& t) {
             // The file gets channel 7 and default settings, and the table is then changed to
             // channel 9 and another beep. Table and settings thus both differ from the file, and
             // undo has to bring back both.
             t.fill(7);
             test::write_bytes("GOOD.EEP", file::eep_text(t.session.doc.channels, program::Settings{}));
             t.session.doc.channels = channel::blank_table();
             t.fill(9);
             t.session.doc.settings.beep = 2;
         },
         [](UndoTest& t) { t.rec.push(key::F3).type("GOOD.EEP").push(key::ENTER); }},
        {"Open BAD.EEP",
         [](UndoTest& t) {
             // Even an open that finds no channel table in the file has to change the state and
             // count as one step; the further Enters in the keys answer what comes up after the
             // name.
             t.fill(9);
             test::write_bytes("BAD.EEP", "not a channel table\r\n");
         },
         [](UndoTest& t) { t.rec.push(key::F3).type("BAD.EEP").push(key::ENTER).push(key::ENTER).push(key::ENTER); }},
        {"User's settings", [](UndoTest&) {},
         [](UndoTest& t) { t.rec.push(ui::alt_key('m')).type("u").push(ui::alt_key('p')).push(key::SPACE).push(key::ENTER); }},
        {"LCD display", [](UndoTest&) {},
         [](UndoTest& t) { t.rec.push(ui::alt_key('m')).type("l").push(key::SPACE).push(key::ENTER); }},
        {"Read from radio", [](UndoTest& t) { t.fill(3); },
         [](UndoTest& t) { t.rec.push(ui::alt_key('r')).type("r").type("y"); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.step);
        // The framework has already called SetUp once for this test, so each pass first takes that
        // down and then builds a new session and history. The last pass is left for the framework
        // to tear down.
        TearDown();
        SetUp();
        test::FakeRadio radio;
        // This has to come after SetUp, which forgets the port.
        session.line.port = &radio.port;
        // Channels 4 and 100 differ from the channel 3 that the read case puts in the table, so
        // the read is sure to change it.
        radio.memory = memory_with({4, 100});
        c.before(*this);
        // The snapshot belongs between the two calls: the start state is complete, and the
        // command's keys are queued but not yet played. The later one is filled in by the first
        // check and used by the redo check, so both must live until run() returns.
        State before = now(), after;
        c.keys(*this);
        // Waiting for the end of a transfer matters for the read from the radio, and the other
        // cases go through the same check.
        rec.then_when(transfer_over, [&] {
            after = now();
            // Without this, a command that did nothing would pass the undo and redo checks below.
            EXPECT_NE(after, before) << "nothing changed";
            EXPECT_EQ(menu::undo_name(session), c.step);
        });
        rec.push(key::CTRL_Z).then([&] {
            EXPECT_EQ(now(), before);
            // The blank, "Undid: " and the padding must fill all 80 cells so that nothing of an
            // older message remains. For "Paste" that is 8 + 5 + 67, the 67 being 79 - 7 - 5.
            EXPECT_EQ(message_row(), " Undid: " + std::string(c.step) + std::string(79 - 7 - std::string(c.step).size(), ' '));
            EXPECT_EQ(attr(ui::MESSAGE_ROW, 1), ui::role(ui::MENU_TEXT));
            EXPECT_EQ(menu::redo_name(session), c.step);
        });
        rec.push(key::CTRL_Y).then([&] {
            EXPECT_EQ(now(), after);
            EXPECT_EQ(ui::shown_message(), "Redid: " + std::string(c.step));
        });
        // The queued keys and checks run here, while the radio and both snapshots are still in
        // scope.
        run();
    }
}

TEST_F(UndoTest, TheTitleComesBackWithTheTableOfAnUndoneOpen)
{
    test::write_bytes("GOOD.EEP", file::eep_text(session.doc.channels, program::Settings{}));
    rec.push(key::F3).type("GOOD.EEP").push(key::ENTER);
    rec.then([&] { EXPECT_NE(row(1).find("GOOD.EEP"), std::string::npos); });
    rec.push(key::CTRL_Z).then([&] {
        EXPECT_NE(row(1).find("UNTITLED"), std::string::npos);
        // Checked as well as the new name, since a title drawn over a longer one could show both.
        EXPECT_EQ(row(1).find("GOOD.EEP"), std::string::npos);
    });
    run();
}

TEST_F(UndoTest, UndoAndRedoAfterSaveAsLeaveF2WritingTheSavedAsFile)
{
    // The edit comes before Save As, so undoing it crosses the save. The name must survive that,
    // although the open in the test above gives its name back when undone.
    rec.push(key::DOWN).push(key::ENTER).type("455.0000").push(key::ENTER);  // edit channel 001
    rec.push(ui::alt_key('f')).type("a").type("club.eep").push(key::ENTER);
    rec.then([&] { EXPECT_NE(row(1).find("club.eep"), std::string::npos); });
    // The undo takes back the edit, not the name; the redo brings the edit
    // back under the same name.
    rec.push(key::CTRL_Z).then([&] {
        EXPECT_NE(row(1).find("club.eep"), std::string::npos);
        EXPECT_EQ(session.doc.filename, "club.eep");
        // The table no longer matches what club.eep holds, so the flag falls; the redo below makes
        // them equal again and raises it.
        EXPECT_EQ(session.doc.is_saved, 0);
    });
    rec.push(key::CTRL_Y).then([&] {
        EXPECT_NE(row(1).find("club.eep"), std::string::npos);
        EXPECT_EQ(row(1).find("UNTITLED"), std::string::npos);
        EXPECT_EQ(session.doc.is_saved, 1);
    });
    // The edit is undone once more so that the file on disk, which still has channel 001, differs
    // from the table that F2 is about to write.
    rec.push(key::CTRL_Z);
    rec.push(key::F2).type("y").then([&] { EXPECT_EQ(ui::shown_message(), "Saved club.eep (0 channels)"); });
    run();
    // Had the undo brought back the old name, F2 would have written here.
    EXPECT_FALSE(std::filesystem::exists("UNTITLED"));
    std::array<std::string, channel::CHANNELS> blank;
    for (int n = 0; n < channel::CHANNELS; ++n) blank[static_cast<std::size_t>(n)] = channel::blank_record(n);
    // Comparing bytes proves that the undone table was written and not the edited one still in
    // memory as a redo.
    EXPECT_EQ(test::read_bytes("club.eep"), file::eep_text(blank, program::Settings{}));
}

TEST_F(UndoTest, AFileNameInAStepIsShownInCodePage437AsTheTitleShowsIt)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and B and C
    // are hex digits. The line below is split for the same reason.
    const std::string name = "\xC3\x84" "BC.EEP";  // "ÄBC.EEP" in UTF-8
    const std::string shown = "\x8E" "BC.EEP";      // its CP437 cells
    test::write_bytes(name, file::eep_text(session.doc.channels, program::Settings{}));
    rec.push(key::F3).type(name).push(key::ENTER);
    rec.then([&] { EXPECT_NE(row(1).find(shown), std::string::npos); });
    // The item is 31 cells wide: 10 for "Undo Open ", 7 for the name, 6 blanks and 8 for the key.
    // Padding counted from the UTF-8 name, which is one byte longer, would put the key one cell
    // off.
    rec.push(ui::alt_key('e')).then([&] { EXPECT_EQ(row(6, 8, 31), "Undo Open " + shown + "      <Ctrl-Z>"); });
    // Esc closes the menu first, so that Ctrl-Z reaches the main loop.
    rec.push(key::ESC).push(key::CTRL_Z).then([&] { EXPECT_EQ(ui::shown_message(), "Undid: Open " + shown); });
    run();
}

TEST_F(UndoTest, ASaveAndAWriteStayInTheHistoryAndUndoPassesOverThem)
{
    test::FakeRadio radio;
    session.line.port = &radio.port;
    // With a name already set, F2 saves at once and the script needs no keys to type one.
    session.doc.filename = "TABLE.EEP";
    rec.push(key::DOWN).push(key::ENTER).type("455.0000").push(key::ENTER);  // edit channel 001
    rec.push(key::F2).then([&] {
        EXPECT_EQ(ui::shown_message(), "Saved TABLE.EEP (1 channel)");
        EXPECT_EQ(session.doc.is_saved, 1);
    });
    // n: the table's default settings go into the radio too.
    rec.push(ui::alt_key('r')).type("w").type("n").type("y").then_when(transfer_over, [&] {
        EXPECT_EQ(ui::shown_message(), "Wrote 1 channel to the radio on /dev/fake-radio");
    });
    // Undo goes past the write and the save to the edit; the table is then
    // no longer the file's, so the saved flag falls; redo brings back the
    // table that the file holds.
    rec.push(key::CTRL_Z).then([&] {
        // One Ctrl-Z is enough, though the write and the save came later than the edit.
        EXPECT_EQ(ui::shown_message(), "Undid: Edit channel 001");
        EXPECT_TRUE(channel::is_blank_record(session.doc.channels[1]));
        EXPECT_EQ(session.doc.is_saved, 0);
    });
    // The save and the write are still in the history, but with no change to take back they don't
    // count as something to undo.
    rec.push(key::CTRL_Z).then([&] { EXPECT_EQ(ui::shown_message(), "Nothing to undo"); });
    rec.push(key::CTRL_Y).then([&] {
        EXPECT_FALSE(channel::is_blank_record(session.doc.channels[1]));
        EXPECT_EQ(session.doc.is_saved, 1);
    });
    rec.push(key::CTRL_Y).then([&] { EXPECT_EQ(ui::shown_message(), "Nothing to redo"); });
    run();
}

TEST_F(UndoTest, TheEditMenuShowsWhatUndoAndRedoWouldDo)
{
    fill(2);
    // Reads one menu item inside the frame: 31 cells from column 8.
    auto item = [](int r) { return row(r, 8, 31); };
    rec.push(key::DOWN).push(key::DOWN).push(key::DEL).type("y");
    rec.push(ui::alt_key('e')).then([&] {
        EXPECT_EQ(item(2), "Copy                   <Ctrl-C>");
        EXPECT_EQ(item(4), "Delete                 <Ctrl-D>");
        // The separator is read from column 6 to take in the frame: a joint, 33 line cells and a
        // joint make 35.
        EXPECT_EQ(row(5, 6, 35), "\xC3" + std::string(33, '\xC4') + "\xB4");
        EXPECT_EQ(item(6), "Undo Blank channel 002 <Ctrl-Z>");
        // Undo names its step while Redo stands bare, as nothing has been undone yet.
        EXPECT_EQ(item(7), "Redo                   <Ctrl-Y>");
        EXPECT_EQ(attr(6, 8), ui::role(ui::MENU_BOLD));   // its letter
        // Column 13 is the first cell after "Undo ", 8 + 5, where the step's name begins.
        EXPECT_EQ(attr(6, 13), ui::role(ui::MENU_TEXT));  // the step it would undo
    });
    rec.type("u");  // Undo, by its letter
    // From Copy on row 2, four Downs end at Redo on row 7: the separator on row 5 is no stop, but
    // Undo is one even with nothing left to undo.
    rec.push(ui::alt_key('e')).push(key::DOWN).push(key::DOWN).push(key::DOWN).push(key::DOWN).then([&] {
        EXPECT_EQ(item(7), "Redo Blank channel 002 <Ctrl-Y>");
        EXPECT_EQ(attr(7, 13), ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_NE(row(24).find("Redo the change last undone."), std::string::npos);
    });
    rec.push(key::ESC);
    run();
    // The letter u really ran the undo, so the channel deleted at the start is back.
    EXPECT_TRUE(channel::is_blank_record(session.doc.channels[2]) == false);
}

TEST_F(UndoTest, AHundredStepsAreKept)
{
    // Steps 0 to 104 are made directly through as_step, each leaving another record in channel 0,
    // so the record found after the undos tells how far back the history went.
    for (int i = 0; i < 105; ++i)
        menu::as_step(session, text::format("step %d", i), [this, i] { session.doc.channels[0] = some_channel(i); });
    int undone = 0;
    while (!menu::undo_step(session).empty()) ++undone;
    // undo_step returns the name of the step it took back and an empty string when none is left,
    // which is what ended the loop.
    EXPECT_EQ(undone, static_cast<int>(menu::HISTORY_STEPS));
    // Of 105 steps the oldest five, 0 to 4, were dropped. Undoing 5 to 104 gives the table as step
    // 4 left it, and step 5 is the first to redo.
    EXPECT_EQ(session.doc.channels[0], some_channel(4));
    EXPECT_EQ(menu::redo_name(session), "step 5");
    // A change after an undo drops what could have been redone.
    menu::as_step(session, "other", [&] { session.doc.channels[1] = some_channel(1); });
    EXPECT_EQ(menu::redo_name(session), "");
    EXPECT_EQ(menu::undo_name(session), "other");
}

TEST_F(UndoTest, TheHistoryKeepsOneDocumentBetweenTwoStepsAndUndoAndRedoPutBackEachStepsChange)
{
    // Steps of each kind of change, a save and a write among them, and the
    // state after each.
    struct Change {
        const char* name;
        std::function<void(UndoTest&)> change;
    } changes[] = {
        {"a channel", [](UndoTest& t) { t.fill(4); }},
        {"a setting", [](UndoTest& t) { t.session.doc.settings.beep = 2; }},
        {"another channel", [](UndoTest& t) { t.fill(200); }},
        {"the file name", [](UndoTest& t) { t.session.doc.filename = "OTHER.EEP"; }},
        {"a blank", [](UndoTest& t) { t.session.doc.channels[4] = channel::blank_table()[4]; }},
        {"a setting again", [](UndoTest& t) { t.session.doc.settings.beep = 1; }},
    };
    // The list is one longer than the changes: states[i] is the document before changes[i] and
    // states[i + 1] the one after it. The undo and redo loops below rest on this.
    std::vector<channel::Document> states = {session.doc};
    for (const Change& c : changes) {
        // as_step runs the change and reports whether it was recorded as a step. If one were not,
        // the indexes below would no longer fit, so the test stops here.
        ASSERT_TRUE(menu::as_step(session, c.name, [&] {
            c.change(*this);
            session.doc.is_saved = false;
        }));
        states.push_back(session.doc);
        // The addresses are compared to find the third change. The write is noted in the middle so
        // that the steps on either side of it must still share a document.
        if (&c == &changes[2]) menu::note_step(session, "Write to radio");
    }
    const auto& steps = session.history.steps;
    ASSERT_EQ(steps.size(), std::size(changes) + 1);
    // Every step but the first begins from the document the one before it
    // ended with, the very same one: one document for each boundary.
    std::set<const channel::Document*> kept;
    const menu::Step* last = nullptr;
    for (const menu::Step& st : steps) {
        // The noted write has no change and so no boundary of its own; last stays at the step
        // before it.
        if (!st.changes) continue;
        if (last) {
            EXPECT_EQ(st.before.doc.get(), last->after.doc.get()) << st.name;
        }
        // The set holds addresses, so a document shared by two steps counts once. Six changes give
        // 7 documents, where separate copies before and after each step would give 12.
        kept.insert(st.before.doc.get());
        kept.insert(st.after.doc.get());
        last = &st;
    }
    EXPECT_EQ(kept.size(), std::size(changes) + 1);

    // Undo puts back each state in turn, redo each again.
    for (std::size_t i = std::size(changes); i-- > 0;) {
        EXPECT_EQ(menu::undo_step(session), changes[i].name);
        // Channels and settings are compared on their own here because the file name follows a
        // rule of its own, checked below.
        EXPECT_EQ(session.doc.channels, states[i].channels) << changes[i].name;
        EXPECT_EQ(session.doc.settings, states[i].settings) << changes[i].name;
        // The file name comes back with the step that changed it only.
        EXPECT_EQ(session.doc.filename, i <= 3 ? "UNTITLED" : "OTHER.EEP") << changes[i].name;
    }
    // The write noted in between is not offered as something to undo.
    EXPECT_EQ(menu::undo_step(session), "");
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        EXPECT_EQ(menu::redo_step(session), changes[i].name);
        // After a redo the whole document must match, file name and saved flag included.
        EXPECT_EQ(session.doc, states[i + 1]) << changes[i].name;
    }
    EXPECT_EQ(menu::redo_step(session), "");
}

TEST_F(UndoTest, ACommandThatChangesNothingIsNoStep)
{
    // The channel gives Del and Copy something to work on, and filling it directly leaves the
    // history empty.
    fill(2);
    // A blank answered No, Copy, the cut buffer emptied, an edit cancelled,
    // an open cancelled, a COM port chosen.
    rec.push(key::DOWN).push(key::DOWN).push(key::DEL).type("n").push(key::CTRL_C).push(key::CTRL_D);
    rec.push(key::ENTER).push(key::ESC).push(key::F3).push(key::ESC);
    rec.push(ui::alt_key('m')).type("c").push(key::DOWN).push(key::ENTER);
    rec.then([&] {
        EXPECT_EQ(menu::undo_name(session), "");
        // The port did change, so the empty undo name above is not due to a dialog that failed.
        // The port belongs to the session and not to the document that steps restore.
        EXPECT_EQ(session.com_port, 2);
    });
    run();
}

}  // namespace
