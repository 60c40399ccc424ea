// Marking and reordering channels through the main loop: the marked rows in
// their colour, a range through the cut buffer, Ins, Alt-Del, Alt-Up and
// Alt-Down with the cells of the list, the Sort dialog, and Ctrl-Z after
// each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "channel/clip.h"
#include "channel/record.h"
#include "dialogs/clip_line.h"
#include "menu/history.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;
// Exercises marking, copying, inserting, removing, moving and sorting channels by feeding keys and
// clicks to the main loop. The fixture fills six channels in rising frequency and keeps a copy of
// that table, against which undo is checked. Tests queue input and callbacks in term, and run()
// then plays the script; a callback sees the state left by the input queued before it. Results are
// read from the painted screen as well as from the session, so a command that changes the table
// without repainting the list fails too.
constexpr ui::Key ALT_X = 0x2D00;
constexpr int LIST_ROW = 3, LIST_COL = 3;  // first row of the list on the screen, its text column

// Channels 000 to 005 hold these frequencies.
const std::vector<std::string> FREQS = {"450.0000", "451.0000", "452.0000", "453.0000", "454.0000", "455.0000"};
// Eight blanks, as wide as "450.0000", because shown_freqs() cuts eight cells from each row.
const std::string NONE = "        ";  // a blank channel's frequency cells

struct OrganiseCommands : test::MainScreenTest {
    // Taken at the end of SetUp(). A test that changes the table directly afterwards needs a copy
    // of its own to compare with.
    channel::Table original;

    void SetUp() override
    {
        MainScreenTest::SetUp();
        for (std::size_t n = 0; n < FREQS.size(); ++n) fill(static_cast<int>(n), FREQS[n]);
        original = session.doc.channels;
    }
    // Writes the record straight into the document: no undo step is made and nothing is repainted.
    // With ctcss 2 the list shows "Enc" and with 3 it shows "TSQ", as the sort test relies on.
    void fill(int n, const std::string& freq, int ctcss = 1, int tone = 8)
    {
        channel::Fields f;
        f.freq = freq;
        f.ctcss_select = ctcss;
        // Both tone fields get the same value, so callers need not care which of them the chosen
        // mode uses.
        f.tsq_select = f.enc_select = tone;
        session.doc.channels[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
    // The frequency cells of the list rows of channels 000 to count - 1
    // (all in view).
    static std::vector<std::string> shown_freqs(int count = 8)
    {
        std::vector<std::string> out;
        // Channel n is looked for on screen row 3 + n, which holds only while the list is not
        // scrolled.
        for (int n = 0; n < count; ++n) out.push_back(row(LIST_ROW + n, LIST_COL + channel::COL_FREQ, 8));
        return out;
    }
    // The channel numbers the list rows show.
    static std::vector<std::string> shown_numbers(int count = 8)
    {
        std::vector<std::string> out;
        for (int n = 0; n < count; ++n) out.push_back(row(LIST_ROW + n, LIST_COL + 1, 3));
        return out;
    }
    // The list rows drawn in the marked colour.
    static std::vector<int> marked_rows()
    {
        // Judges a row by the colour of a single cell and looks at the first eight rows only. The
        // selected row has its own colour and is not reported, so a mark over 001-003 with the
        // selection on 003 gives {1, 2}.
        std::vector<int> out;
        for (int n = 0; n < 8; ++n)
            if (attr(LIST_ROW + n, LIST_COL + 5) == ui::role(ui::LIST_MARK)) out.push_back(n);
        return out;
    }
    int selected_row()
    {
        for (int n = 0; n < 8; ++n)
            if (attr(LIST_ROW + n, LIST_COL + 5) == ui::role(ui::LIST_SELECT)) return n;
        // No row among the first eight is drawn as selected, for instance when the selection is
        // further down the list.
        return -1;
    }
    // Only queues the keys; they take effect once run() starts the loop.
    void keys(std::initializer_list<ui::Key> ks)
    {
        for (ui::Key k : ks) term.push(k);
    }
    // Runs the main loop on the queued keys, then leaves it; every key must
    // be used.
    void run()
    {
        // Set by the script's last callback, after the test's own checks, so that Alt-X leaves
        // without a question about unsaved changes and checks of is_saved still see the real
        // value.
        term.then([&] { session.doc.is_saved = 1; }).push(ALT_X);
        app::run_app(session, std::nullopt);
        EXPECT_TRUE(term.script_empty()) << "keys left over";
    }
};

// The walk goes to 001, marks down to 003, shrinks to 002, then drops the mark with a plain Down
// to 003. Shift-End and Shift-Home stretch a new mark from there to either end of the table.
TEST_F(OrganiseCommands, ShiftMarksRowsInTheirOwnColourAndAPlainMoveTakesTheMarkAway)
{
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        TearDown();
        SetUp();
        ui::use_colour(colour);
        // marked_rows() and selected_row() tell rows apart by colour alone, so the roles must
        // differ in monochrome too.
        EXPECT_NE(ui::role(ui::LIST_MARK), ui::role(ui::LIST_TEXT));
        EXPECT_NE(ui::role(ui::LIST_MARK), ui::role(ui::LIST_SELECT));
        keys({key::DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN});
        term.then([&] {
            EXPECT_EQ(marked_rows(), (std::vector<int>{1, 2}));
            EXPECT_EQ(selected_row(), 3);
            // The mark is the fixed end of the range, counted from 1: channel 001 is stored as 2.
            // That leaves 0 free to mean no mark.
            EXPECT_EQ(session.view.channel_mark, 2);
        });
        keys({key::SHIFT_UP});
        term.then([&] { EXPECT_EQ(marked_rows(), (std::vector<int>{1})); });
        keys({key::DOWN});
        term.then([&] {
            EXPECT_EQ(marked_rows(), std::vector<int>{});
            EXPECT_EQ(session.view.channel_mark, 0);
        });
        keys({key::SHIFT_END});
        term.then([&] {
            // The selection is counted from 1 as well, so the last channel, 243, equals CHANNELS.
            // The mark of 4 is channel 003, where Shift-End was pressed.
            EXPECT_EQ(session.view.channel_select, channel::CHANNELS);
            EXPECT_EQ(session.view.channel_mark, 4);
        });
        // Esc drops the mark but leaves the selection on 000, where Shift-Home had taken it.
        keys({key::SHIFT_HOME, key::ESC});
        term.then([&] {
            EXPECT_EQ(marked_rows(), std::vector<int>{});
            EXPECT_EQ(selected_row(), 0);
        });
        run();
        // The colour mode is global to the ui code and would otherwise stay monochrome for later
        // tests.
        ui::use_colour(true);
    }
}

// Covers a block of three pasted whole, undone, then refused at the end of the table, and finally
// a single record pasted over a mark.
TEST_F(OrganiseCommands, ThreeChannelsGoThroughTheCutBufferAndNeverPastTheEnd)
{
    keys({key::DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN, key::CTRL_C});
    term.then([&] {
        EXPECT_EQ(row(dialogs::CLIP_ROW, 3, 13), " Cut Buffer: ");
        // With several channels copied the line shows 48 characters of the first record and gives
        // the last 15 cells to the count of the others: three copied, so "+ 2 more".
        EXPECT_EQ(row(dialogs::CLIP_ROW, 16, 48), session.doc.channels[1].substr(0, 48));
        EXPECT_EQ(row(dialogs::CLIP_ROW, 64, 15), " + 2 more      ");
        // Column 66 lies within the "+ 2 more" text and column 76 in the blanks after it; the two
        // carry different attributes.
        EXPECT_EQ(attr(dialogs::CLIP_ROW, 66), 0x2F);
        EXPECT_EQ(attr(dialogs::CLIP_ROW, 76), 0x20);
        EXPECT_EQ(ui::shown_message(), "Copied channels 001-003 to the cut buffer");
        EXPECT_EQ(marked_rows(), (std::vector<int>{1, 2}));  // a copy keeps the mark
    });
    // The selection stood on 003, the moving end of the mark, so seven steps reach 010.
    for (int i = 0; i < 7; ++i) term.push(key::DOWN);  // to 010, the mark gone
    keys({key::CTRL_V});
    term.then([this] {
        EXPECT_EQ(ui::shown_message(), "Pasted 3 channels at 010-012");
        // A record carries its own channel number, so a pasted one equals the source only after
        // renumbering.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(session.doc.channels[static_cast<std::size_t>(10 + i)],
                      channel::renumbered(original[static_cast<std::size_t>(1 + i)], 10 + i));
        EXPECT_EQ(session.doc.is_saved, 0);
    });
    keys({key::CTRL_Z});
    term.then([this] {
        EXPECT_EQ(ui::shown_message(), "Undid: Paste 3 channels at 010");
        EXPECT_EQ(session.doc.channels, original);
    });
    // End and Up give 242. Three channels from there would need 242, 243 and 244, one more than
    // the table has.
    keys({key::END, key::UP, key::CTRL_V});
    term.then([this] {
        EXPECT_EQ(ui::shown_message(), "Not pasted: 3 channels from 242 would run past 243");
        EXPECT_EQ(session.doc.channels, original);
        // The earlier paste has been undone already, so any name here would have to come from the
        // refused one.
        EXPECT_EQ(menu::undo_name(session), "") << "a refusal is no step";
    });
    // One channel pasted over marked ones goes onto each of them.
    keys({key::HOME, key::CTRL_C, key::DOWN, key::DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN, key::CTRL_V});
    term.then([this] {
        EXPECT_EQ(ui::shown_message(), "Pasted onto channels 002-004");
        // A single record is shown in full over 62 cells, without the count that shortens it to
        // 48.
        EXPECT_EQ(row(dialogs::CLIP_ROW, 16, 62), original[0]) << "one record as the line always showed it";
        for (int n = 2; n <= 4; ++n)
            EXPECT_EQ(session.doc.channels[static_cast<std::size_t>(n)], channel::renumbered(original[0], n));
    });
    run();
}

TEST_F(OrganiseCommands, DelOnMarkedChannelsAsksOnceNamingTheCount)
{
    keys({key::SHIFT_DOWN, key::SHIFT_DOWN, key::DEL});
    term.then([&] { EXPECT_NE(row(10).find("Blank 3 Channels?"), std::string::npos); });
    term.push(ui::alt_key('n'));
    // Answering no leaves the mark as well as the table: the second Del, with no new marking,
    // still blanks 000-002.
    term.then([this] { EXPECT_EQ(session.doc.channels, original); });
    keys({key::DEL});
    term.push(ui::alt_key('y'));
    term.then([&] {
        EXPECT_EQ(ui::shown_message(), "Blanked channels 000-002");
        // Blanking does not close the gap, unlike Alt-Del: 003 keeps its frequency in its old
        // place.
        EXPECT_EQ(shown_freqs(4), (std::vector<std::string>{NONE, NONE, NONE, FREQS[3]}));
    });
    keys({key::CTRL_Z});
    // One Ctrl-Z brings back all three channels, so the blanking is a single step.
    term.then([this] { EXPECT_EQ(session.doc.channels, original); });
    run();
}

// One command with the list, selection, mark, message and undo step it must leave. The expected
// rows cover only the eight that the fixture's readers look at.
struct ListCase {
    const char* name;
    std::vector<ui::Key> keys;
    std::vector<std::string> freqs;  // channels 000 to 007 after the keys
    int selected;                    // the row of the selection after
    std::vector<int> marked;         // the marked rows after
    std::string message;
    std::string step;                // what Ctrl-Z then undoes; "" for none
};

TEST_F(OrganiseCommands, InsertRemoveAndMoveShowInTheListAndCtrlZTakesThemBack)
{
    const std::string &A = FREQS[0], &B = FREQS[1], &C = FREQS[2], &D = FREQS[3], &E = FREQS[4], &F = FREQS[5];
    // Moving a block carries the neighbour to its other side. With 001-003 marked, Alt-Down gives
    // A, E, B, C, D, F: E jumps up to 001, the block lands on 002-004, and the selection moves
    // along to 004. A mark drawn upwards works from its lower number: 002-003 goes to 001-002 and
    // B drops to 003.
    const ListCase cases[] = {
        {"Ins", {key::DOWN, key::DOWN, key::INS}, {A, B, NONE, C, D, E, F, NONE}, 2, {},
         "Inserted a blank channel at 002", "Insert at 002"},
        {"Alt-Del", {key::DOWN, key::DOWN, key::ALT_DEL}, {A, B, D, E, F, NONE, NONE, NONE}, 2, {},
         "Removed channel 002", "Remove 002"},
        {"Ctrl-K", {key::DOWN, key::DOWN, key::CTRL_K}, {A, B, D, E, F, NONE, NONE, NONE}, 2, {},
         "Removed channel 002", "Remove 002"},
        {"Alt-Up", {key::DOWN, key::DOWN, key::ALT_UP}, {A, C, B, D, E, F, NONE, NONE}, 1, {},
         "Moved channel 002 to 001", "Move 002 up"},
        {"Alt-Down", {key::DOWN, key::DOWN, key::ALT_DOWN}, {A, B, D, C, E, F, NONE, NONE}, 3, {},
         "Moved channel 002 to 003", "Move 002 down"},
        {"Alt-Down of a mark", {key::DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN, key::ALT_DOWN},
         {A, E, B, C, D, F, NONE, NONE}, 4, {2, 3}, "Moved channels 001-003 to 002-004", "Move 001-003 down"},
        {"Alt-Up of a mark drawn upwards", {key::DOWN, key::DOWN, key::DOWN, key::SHIFT_UP, key::ALT_UP},
         {A, C, D, B, E, F, NONE, NONE}, 1, {2}, "Moved channels 002-003 to 001-002", "Move 002-003 up"},
        {"Alt-Del of a mark", {key::DOWN, key::SHIFT_DOWN, key::ALT_DEL}, {A, D, E, F, NONE, NONE, NONE, NONE}, 1, {},
         "Removed channels 001-002", "Remove 001-002"},
        {"Alt-Up at 000", {key::ALT_UP}, {A, B, C, D, E, F, NONE, NONE}, 0, {}, "Not moved: channel 000 is the first", ""},
        {"the Edit menu's Insert", {key::DOWN, ui::alt_key('e'), ui::char_key('i')}, {A, NONE, B, C, D, E, F, NONE}, 1,
         {}, "Inserted a blank channel at 001", "Insert at 001"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Pushed one at a time because keys() takes a braced list, not a vector.
        for (ui::Key k : c.keys) term.push(k);
        term.then([&] {
            EXPECT_EQ(shown_freqs(), c.freqs);
            // The numbers stay in sequence while the contents shift: a record takes the number of
            // its new place.
            EXPECT_EQ(shown_numbers(), (std::vector<std::string>{"000", "001", "002", "003", "004", "005", "006", "007"}));
            EXPECT_EQ(selected_row(), c.selected);
            EXPECT_EQ(marked_rows(), c.marked);
            EXPECT_EQ(ui::shown_message(), c.message);
            EXPECT_EQ(menu::undo_name(session), c.step);
        });
        // For the refused Alt-Up at 000 there is no step to undo, and the table must equal the
        // original all the same.
        term.push(key::CTRL_Z);
        term.then([&] {
            EXPECT_EQ(session.doc.channels, original);
            EXPECT_EQ(shown_freqs(6), FREQS);
        });
        run();
    }
}

// Pairs the saved flag with the undo step, since a command without effect may touch neither.
struct SavedCase {
    const char* name;
    std::vector<ui::Key> keys;
    int is_saved;      // the saved flag after the keys
    std::string step;  // what Ctrl-Z would undo; "" for none
};

TEST_F(OrganiseCommands, ACommandThatChangesNothingLeavesTheTableSaved)
{
    // Channels 000 to 005 are in use and in order, 006 to 243 blank.
    const SavedCase cases[] = {
        {"Alt-Del on a blank 243", {key::END, key::ALT_DEL}, 1, ""},
        {"Ins on a blank 240", {key::END, key::UP, key::UP, key::UP, key::INS}, 1, ""},
        {"Alt-Down of a blank 242", {key::END, key::UP, key::ALT_DOWN}, 1, ""},
        {"Alt-Up of marked blanks", {key::END, key::SHIFT_UP, key::ALT_UP}, 1, ""},
        {"Sort of a table in order", {ui::alt_key('e'), ui::char_key('s'), key::ENTER}, 1, ""},
        {"Alt-Del on 000", {key::ALT_DEL}, 0, "Remove 000"},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set after SetUp() and before the keys, so a 0 seen afterwards was written by the
        // command.
        session.doc.is_saved = 1;
        for (ui::Key k : c.keys) term.push(k);
        term.then([&] {
            EXPECT_EQ(session.doc.is_saved, c.is_saved);
            EXPECT_EQ(menu::undo_name(session), c.step);
        });
        run();
    }
}

TEST_F(OrganiseCommands, TheMarkOutlivesAClickOnTheMenusAndGoesWithAClickOnARow)
{
    const std::string &D = FREQS[3], &E = FREQS[4], &F = FREQS[5];
    // Marked with the keys, removed with the mouse: Edit on the bar, then
    // its Remove item.
    keys({key::SHIFT_DOWN, key::SHIFT_DOWN});
    // The clicks are row then column: the menu bar first, then row 10, where the open Edit menu
    // shows Remove. Had the first click dropped the mark, only one channel would go.
    term.click(0, 9).click(10, 10);
    term.then([&] {
        EXPECT_EQ(ui::shown_message(), "Removed channels 000-002");
        EXPECT_EQ(shown_freqs(4), (std::vector<std::string>{D, E, F, NONE}));
    });
    // A click on the background beside the list keeps the mark too.
    keys({key::SHIFT_DOWN});
    term.click(13, 40);
    term.then([&] { EXPECT_EQ(marked_rows(), (std::vector<int>{0})); });
    // A click on a row selects it alone.
    term.click(LIST_ROW + 5, 20);
    term.then([&] {
        EXPECT_EQ(marked_rows(), std::vector<int>{});
        EXPECT_EQ(selected_row(), 5);
    });
    run();
}

TEST_F(OrganiseCommands, InsertIsRefusedWhileChannel243IsInUse)
{
    // An insert shifts the channels below it down by one, which would push the one in 243 off the
    // table. The copy is taken after this fill because original does not hold it.
    fill(243, "460.0000");
    channel::Table before = session.doc.channels;
    keys({key::INS});
    term.then([&] {
        EXPECT_EQ(ui::shown_message(), "Not inserted: channel 243 is in use");
        EXPECT_EQ(session.doc.channels, before);
    });
    run();
}

// Sorts the same table twice, first whole and by frequency, then within a mark by frequency and
// tone, with an undo in between so that both start alike.
TEST_F(OrganiseCommands, TheSortDialogSortsTheChannelsInUseOrTheMarkedOnes)
{
    // The fixture's own channels are in order already and would show no effect, so a table with
    // gaps and two equal frequencies replaces them.
    session.doc.channels = channel::blank_table();
    fill(3, "455.0000");
    fill(5, "450.0000", 3, 12);  // TSQ 100.0
    fill(6, "452.0000");
    fill(9, "450.0000", 2, 1);   // Enc 67.0
    channel::Table before = session.doc.channels;
    term.push(ui::alt_key('e')).type("s");
    term.then([&] {
        // The character \x07 between the brackets shows the chosen option; an option not chosen
        // has a blank there.
        EXPECT_NE(row(5).find("Sort channels"), std::string::npos);
        EXPECT_NE(row(8).find("(\x07) All in use, 003-009"), std::string::npos);
        EXPECT_EQ(row(9).find("Marked"), std::string::npos) << "no mark, no such option";
        EXPECT_NE(row(12).find("(\x07) Frequency"), std::string::npos);
        EXPECT_NE(row(13).find("( ) Frequency, then tone"), std::string::npos);
        EXPECT_NE(row(14).find("( ) Keep it, close the gaps"), std::string::npos);
    });
    term.push(key::ENTER);
    term.then([&] {
        // The four records close up from the lowest number in use: 003, 005, 006 and 009 become
        // 003-006.
        EXPECT_EQ(ui::shown_message(), "Sorted 4 channels by frequency into 003-006");
        EXPECT_EQ(shown_freqs(8), (std::vector<std::string>{NONE, NONE, NONE, "450.0000", "450.0000", "452.0000",
                                                             "455.0000", NONE}));
        // Both 450.0000 records tie. The one from 005 has TSQ and the one from 009 Enc, so TSQ in
        // row 3 shows that the tie kept its order.
        EXPECT_EQ(row(LIST_ROW + 3, LIST_COL + channel::COL_CTCSS, 3), "TSQ") << "equal frequencies keep their order";
    });
    term.push(key::CTRL_Z);
    term.then([&] { EXPECT_EQ(session.doc.channels, before); });
    // With a mark the dialog proposes it; Alt-T sorts by tone as well.
    for (int i = 0; i < 5; ++i) term.push(key::DOWN);
    keys({key::SHIFT_DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN, key::SHIFT_DOWN});  // 005-009
    term.push(ui::alt_key('e')).type("s");
    term.then([&] { EXPECT_NE(row(9).find("(\x07) Marked, 005-009"), std::string::npos); });
    term.push(ui::alt_key('t')).push(key::ENTER);
    term.then([&] {
        // The message gives where the records ended up, 005-007, while the undo step names the
        // range that was sorted, 005-009.
        EXPECT_EQ(ui::shown_message(), "Sorted 3 channels by frequency and tone into 005-007");
        EXPECT_EQ(menu::undo_name(session), "Sort 005-009 by frequency and tone");
        EXPECT_EQ(session.doc.channels[3].substr(channel::COL_FREQ, 8), "455.0000") << "outside the mark";
        // The order of the tie is reversed compared with the first sort: with tone as second key,
        // Enc 67.0 comes before TSQ 100.0.
        EXPECT_EQ(session.doc.channels[5].substr(channel::COL_CTCSS, 3), "Enc");
        EXPECT_EQ(session.doc.channels[6].substr(channel::COL_CTCSS, 3), "TSQ");
        EXPECT_EQ(session.doc.channels[7].substr(channel::COL_FREQ, 8), "452.0000");
        EXPECT_TRUE(channel::is_blank_record(session.doc.channels[9]));
    });
    // Esc leaves the dialog and the table alone.
    term.push(ui::alt_key('e')).type("s").push(key::ESC);
    // Still the name of the earlier sort, so the cancelled dialog added no step.
    term.then([&] { EXPECT_EQ(menu::undo_name(session), "Sort 005-009 by frequency and tone"); });
    run();
}

TEST_F(OrganiseCommands, SortOfAnEmptyTableSaysSoWithoutADialog)
{
    session.doc.channels = channel::blank_table();
    term.push(ui::alt_key('e')).type("s");
    term.then([&] {
        EXPECT_EQ(ui::shown_message(), "Not sorted: no channel is in use");
        // Row 5 is where the dialog's title stands when it opens, as the sort test checks.
        EXPECT_EQ(row(5).find("Sort channels"), std::string::npos);
    });
    run();
}

TEST_F(OrganiseCommands, TheEditMenuNamesTheCommandsAndTheirKeys)
{
    term.push(ui::alt_key('e'));
    term.then([&] {
        // Each item is read as 31 cells from column 8, so the padding that puts the key names
        // flush right is compared too.
        auto item = [](int r) { return row(r, 8, 31); };
        EXPECT_EQ(item(9), "Insert                    <Ins>");
        EXPECT_EQ(item(10), "Remove         <Alt-Del/Ctrl-K>");
        EXPECT_EQ(item(11), "Move up                <Alt-Up>");
        EXPECT_EQ(item(12), "Move down            <Alt-Down>");
        EXPECT_EQ(item(13), "Sort...                        ");
        // The lower border, a corner, 33 line characters and a corner, sits directly under
        // Sort..., which makes that the last item.
        EXPECT_EQ(row(14, 6, 35), "\xC0" + std::string(33, '\xC4') + "\xD9");
    });
    // Up from the first item wraps to Sort..., whose status text shows.
    term.push(key::UP).then([&] { EXPECT_NE(row(24).find("Sort the channels in use or the marked ones"), std::string::npos); });
    // Closes the menu, so that the Alt-X queued by run() goes to the main screen.
    term.push(key::ESC);
    run();
}

}  // namespace
