/*
 * Drives the channel edit dialog with scripted keys and checks the record it stores, the saved
 * flag and what the screen shows. A test queues its keys with push and type and its checks with
 * then, all before the dialog starts; the dialog uses the queue in order, so a check sees the
 * screen as the keys queued before it left it. An error box or the help takes keys from the same
 * queue, which is why an extra Enter or Esc follows a step that opens one. The expected records
 * are mostly built with merge_channel, so that whole records are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "channel/record.h"
#include "dialogs/edit_panel.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

using namespace channel;
using ui::alt_key;
namespace key = ui::key;

namespace {

// Screen places of the dialog at row 12, column 7.
constexpr int TOP = 12, LEFT = 7;
// "Frequency: " starts at column 1 of the dialog and is 11 characters long, so the text field
// starts at column 12.
constexpr int FREQ_ROW = TOP + 1, FIELD_COL = LEFT + 12;
constexpr int OFFSET_ROW = TOP + 2;
// The set's options follow on the next rows: None, then - on SHIFT_ROW + 1 and + on SHIFT_ROW + 2.
constexpr int SHIFT_ROW = TOP + 5;  // first option of the shift set
constexpr int BUTTON_COL = LEFT + 52;

const std::string HINT = " F1 Help  Tab Next Field  Shift-Tab Previous Field";

// Gives the place of the two digits in fine_digits, counted from 1: "00" is 1, "25" is 2, "50" is
// 3 and "75" is 4. Anything else gives 5, the value the dialog itself leaves for a text that was
// never checked.
int fine(std::string_view two)
{
    for (std::size_t i = 0; i < fine_digits.size(); ++i)
        if (two == fine_digits[i]) return static_cast<int>(i) + 1;
    return 5;
}

// The fields of a channel with these texts and the default tones and step.
Fields filled(std::string freq, std::string offset, int shift)
{
    Fields f;
    f.freq = std::move(freq);
    f.offset = std::move(offset);
    // Takes the last two digits, "50" of "450.1250", and below "00" of "05.0000", which is one
    // character shorter. Both texts must be in their full form, and they are read from f because
    // the parameters have been moved from.
    f.freq_select = fine(std::string_view(f.freq).substr(6));
    f.offset_select = fine(std::string_view(f.offset).substr(5));
    f.shift_select = shift;
    return f;
}

struct EditPanel : test::ScreenTest {
    // Puts a filled record on channel n.
    void set_channel(int n, const Fields& f) { session.doc.channels[static_cast<std::size_t>(n)] = merge_channel(n, f); }
    const std::string& record(int n) { return session.doc.channels[static_cast<std::size_t>(n)]; }

    // Runs the dialog on channel n with the keys queued so far; every key
    // must have been used.
    void edit(int n)
    {
        dialogs::edit_channel(session.doc, n);
        EXPECT_TRUE(term.script_empty()) << "keys left over";
    }
    // Which button shows as the current one: 8 OK, 9 Cancel, 10 Help, 0 none.
    int current_button()
    {
        // The buttons stand two rows apart, at rows 2, 4 and 6 of the dialog, so i = 1 looks at
        // Cancel and gives 9.
        for (int i = 0; i < 3; ++i)
            if (attr(TOP + 2 + 2 * i, BUTTON_COL) == ui::role(ui::BUTTON_ACTIVE)) return 8 + i;
        return 0;
    }
};

TEST_F(EditPanel, DrawnAtItsPlaceWithItsItemsAndHint)
{
    // Puts a text on row 24, which the dialog overwrites with its key hints, so the comparison at
    // the end proves that this row is restored too.
    ui::put_text(24, 0, "row 24 before the dialog", 0x1E, 0x1E);
    ui::SavedArea before = ui::get_screen(0, 0, ui::ROWS, ui::COLS);
    term.then([&] {
        // Frame and shadow.
        EXPECT_EQ(ui::screen[TOP][LEFT].ch, 0xDA);
        // The frame is 11 rows by 65 columns, so its last corner is at +10, +64. The shadow falls
        // on row 23, just above the hints.
        EXPECT_EQ(ui::screen[TOP + 10][LEFT + 64].ch, 0xBC);
        EXPECT_EQ(attr(TOP + 11, LEFT + 10), ui::role(ui::SHADOW));
        // Centres the 19 characters of the title in the 65 columns: (65 - 19) / 2 puts it 23
        // columns in.
        EXPECT_EQ(row(TOP, LEFT + (65 - 19) / 2, 19), "Channel Number: 005");
        struct Place {
            int r, c;
            std::string text;
        } places[] = {
            {1, 1, "Frequency: 450.0000"}, {2, 1, "Offset:    00.0000"},
            {4, 1, "Shift:"},              {5, 2, "(\x07) None"},
            {6, 2, "( ) -"},               {7, 2, "( ) +"},
            {4, 11, "CTCSS:"},             {5, 12, "(\x07) None"},
            {6, 12, "( ) Enc"},            {7, 12, "( ) TSQ"},
            {1, 22, "TSQ:  79.7"},         {4, 22, "      88.5"},
            {6, 22, "Enc:  79.7"},         {9, 22, "      88.5"},
            {1, 35, "Step:(\x07) 5.0"},   {2, 40, "( ) 10.0"},
            {8, 40, "( ) 50.0"},           {2, 52, "OK<ENTER>"},
            {4, 52, "Cancel<ESC>"},        {6, 52, "Help<F1>"},
        };
        // Channel 5 is blank, so the dialog opens on the start values. Each tone list shows four
        // rows, from 79.7 down to the selected 88.5 on the fourth.
        for (const Place& p : places)
            EXPECT_EQ(row(TOP + p.r, LEFT + p.c, static_cast<int>(p.text.size())), p.text)
                << "at " << p.r << "," << p.c;
        // Hot letters in bold.
        EXPECT_EQ(attr(FREQ_ROW, LEFT + 1), ui::role(ui::MENU_BOLD));
        EXPECT_EQ(attr(FREQ_ROW, LEFT + 2), ui::role(ui::MENU_TEXT));
        EXPECT_EQ(attr(TOP + 1, LEFT + 38), ui::role(ui::MENU_BOLD));  // the p of Step
        // The key hints on row 24, on a cleared row.
        EXPECT_EQ(row(24), HINT + std::string(80 - HINT.size(), ' '));
        EXPECT_EQ(attr(24, 1), ui::role(ui::MENU_BOLD));
        EXPECT_EQ(attr(24, 3), ui::role(ui::MENU_TEXT));
        EXPECT_EQ(attr(24, 79), ui::role(ui::MENU_TEXT));
        // The focus starts in the frequency field.
        EXPECT_EQ(ui::cursor.row, FREQ_ROW);
        EXPECT_EQ(attr(FREQ_ROW, FIELD_COL), ui::role(ui::FIELD_ACTIVE));
    });
    term.push(key::ESC);
    edit(5);
    EXPECT_EQ(ui::get_screen(0, 0, ui::ROWS, ui::COLS).cells, before.cells) << "screen not put back";
}

TEST_F(EditPanel, TypedFrequencyIsNormalisedWhenLeft)
{
    term.type("450.125").push(key::TAB).then([&] {
        EXPECT_EQ(row(FREQ_ROW, FIELD_COL, 8), "450.1250");
        EXPECT_EQ(ui::cursor.row, OFFSET_ROW) << "focus moves on to the offset";
    });
    // The first key typed in a field just reached replaces its old text: "5" gives 05.0000, where
    // overtyping the first digit of 00.0000 would give 50.0000.
    term.type("5").push(key::ENTER);
    edit(0);
    Fields f;
    split_channel(record(0), f);
    EXPECT_EQ(f.freq, "450.1250");
    EXPECT_EQ(f.freq_select, 3);
    EXPECT_EQ(f.offset, "05.0000");
    EXPECT_EQ(session.doc.is_saved, 0);
}

TEST_F(EditPanel, OffRasterFrequencyIsRefusedAndKeepsTheFocus)
{
    // 7.5 kHz is a multiple of neither 5 nor 12.5 kHz, so the text is refused; the 450.0125 typed
    // later is on the 12.5 kHz raster.
    term.type("450.0075").push(key::TAB);
    term.push(key::ENTER);  // dismisses the error
    term.then([&] {
        EXPECT_EQ(row(FREQ_ROW, FIELD_COL, 8), "450.0075") << "the text stays as typed";
        EXPECT_EQ(ui::cursor.row, FREQ_ROW);
    });
    // Typing goes on in the frequency field.
    term.type("450.0125").push(key::ENTER);
    edit(7);
    EXPECT_TRUE(term.saw("Range: 400.0000-499.9950 in 5/12.5KHz Steps"));
    EXPECT_EQ(record(7).substr(10, 8), "450.0125");
}

TEST_F(EditPanel, ShiftChangeIsRefusedWhenTheCombinationFails)
{
    // Picked at the edge of the band: 499.9950 + 0.0050 is 500.0000, one step too high, while the
    // minus shift gives 499.9900 and passes.
    set_channel(3, filled("499.9950", "00.0050", 1));
    // Alt-S goes to the shift set, two Downs choose +, and Tab tries to leave it, which sets off
    // the check.
    term.push(alt_key('s')).push(key::DOWN).push(key::DOWN).push(key::TAB);
    term.push(key::ENTER);  // dismisses the error
    term.then([&] {
        EXPECT_EQ(ui::cursor.row, SHIFT_ROW + 2) << "focus stays on the + option";
        EXPECT_EQ(row(SHIFT_ROW + 2, LEFT + 2, 5), "(\x07) +");
    });
    // F1 passes without a test.
    term.push(key::F1).push(key::ESC);
    // Up changes + to -, so the same Tab that was refused before now goes through.
    term.push(key::UP).push(key::TAB).push(key::ENTER);
    edit(3);
    // One error in all: neither F1 nor the Tab after the change to - brought a second.
    EXPECT_EQ(term.count_saw("Frequency/Offset Combination Invalid"), 1);
    EXPECT_EQ(record(3), merge_channel(3, filled("499.9950", "00.0050", 2)));
}

TEST_F(EditPanel, ChecksSeeTheOtherFieldsAsTheyStand)
{
    set_channel(4, filled("460.0000", "00.0000", 1));
    term.push(key::TAB).type("40").push(key::TAB);  // 40.0000, fine without a shift
    // Shift + with the new offset leaves the band: refused on the shift's own
    // key too.
    term.push(key::DOWN).push(key::DOWN).push(alt_key('s'));
    // The refusal comes from 460 + 40 = 500.0000, above the top of 499.9950; the offset is the one
    // just typed, not the 00.0000 of the record.
    term.push(key::ENTER);  // dismisses the error
    term.then([&] { EXPECT_EQ(ui::cursor.row, SHIFT_ROW + 2) << "focus stays on the + option"; });
    // Shift - passes; the frequency is then checked against offset and shift
    // as they now stand: 435 - 40 leaves the band, 470 - 40 does not.
    term.push(key::UP).push(alt_key('f')).type("435").push(key::TAB);
    term.push(key::ENTER);  // dismisses the error
    term.then([&] { EXPECT_EQ(ui::cursor.row, FREQ_ROW); });
    term.type("470").push(key::ENTER);
    edit(4);
    // One refusal for the + shift and one for 435 - 40 = 395, below the band.
    EXPECT_EQ(term.count_saw("Frequency/Offset Combination Invalid"), 2);
    EXPECT_EQ(record(4), merge_channel(4, filled("470.0000", "40.0000", 2)));
}

TEST_F(EditPanel, ConfirmingABlankChannelGivesTheStartValues)
{
    struct Case {
        const char* how;
        std::function<void(ui::HeadlessTerminal&)> keys;
    } cases[] = {
        {"Enter", [](ui::HeadlessTerminal& t) { t.push(key::ENTER); }},
        {"OK with Space",
         [](ui::HeadlessTerminal& t) {
             // Seven Tabs pass the offset, the shift, CTCSS, the two tone lists and the step, and
             // land on OK.
             for (int i = 0; i < 7; ++i) t.push(key::TAB);
             t.push(key::SPACE);
         }},
        {"OK with Enter",
         [](ui::HeadlessTerminal& t) {
             // Shift-Tab from the first field wraps round to Help, the last button, and two Ups go
             // over Cancel to OK.
             t.push(key::SHIFT_TAB).push(key::UP).push(key::UP).push(key::ENTER);
         }},
    };
    for (const Case& c : cases) {
        // Each way needs channel 9 blank and the flag at 1 again, since the round before stored a
        // record and cleared the flag.
        session = menu::Session{};
        c.keys(term);
        edit(9);
        EXPECT_EQ(record(9), merge_channel(9, Fields{})) << c.how;
        // Spelled out as text as well, so the start values are checked apart from what
        // merge_channel makes of a default Fields.
        EXPECT_EQ(record(9).substr(9), std::string(" 450.0000  \xB3  00.0000 \xB3 None  \xB3  88.5 \xB3  88.5 \xB3 5.0  "))
            << c.how;
        EXPECT_EQ(session.doc.is_saved, 0) << c.how;
    }
}

TEST_F(EditPanel, OkWithoutChangesStillMarksTheTableUnsaved)
{
    // The texts, the shift, the tones and the step all differ from the start values, so one that
    // got lost between the record and the dialog would come back changed.
    Fields f = filled("433.5000", "05.0000", 3);
    f.ctcss_select = 3;
    f.tsq_select = 20;
    f.enc_select = 12;
    f.step_select = 3;
    set_channel(40, f);
    std::string before = record(40);
    term.push(key::ENTER);
    edit(40);
    // The record comes back the same, yet the flag drops to 0: OK counts as an edit whatever was
    // changed.
    EXPECT_EQ(record(40), before);
    EXPECT_EQ(session.doc.is_saved, 0);
}

TEST_F(EditPanel, CancelChangesNothing)
{
    struct Case {
        const char* how;
        std::vector<ui::Key> last;
    } cases[] = {
        {"Esc", {key::ESC}},
        {"Cancel with Space", {key::SHIFT_TAB, key::UP, key::SPACE}},
        {"Cancel with Enter", {key::SHIFT_TAB, key::UP, key::ENTER}},
    };
    for (const Case& c : cases) {
        set_channel(2, filled("450.1000", "01.0000", 2));
        session.doc.is_saved = 1;
        std::string before = record(2);
        // The edits have to pass their checks, or an error box would take the keys meant for the
        // next field. With the + shift chosen next, 470.5 + 2.5 is 473, well inside the band.
        term.type("470.5").push(key::TAB).type("2.5").push(key::TAB);
        term.push(key::DOWN).push(alt_key('p')).push(key::DOWN).push(alt_key('t')).push(key::END);
        // Back to the frequency field, so that the Shift-Tab and Up in the last keys start from a
        // known place and reach Cancel.
        term.push(alt_key('f'));
        for (ui::Key k : c.last) term.push(k);
        edit(2);
        EXPECT_EQ(record(2), before) << c.how;
        EXPECT_EQ(session.doc.is_saved, 1) << c.how;
    }
}

TEST_F(EditPanel, EveryFieldReachedByItsAltKey)
{
    set_channel(12, filled("450.0000", "00.0000", 1));
    term.push(alt_key('o')).type("5").push(alt_key('p')).push(key::DOWN).push(key::DOWN);
    term.push(alt_key('c')).push(key::DOWN).push(key::DOWN);
    // End chooses the last tone, entry 38; Home and Down in the other list choose entry 2.
    term.push(alt_key('t')).push(key::END);
    term.push(alt_key('e')).push(key::HOME).push(key::DOWN);
    term.push(alt_key('s')).push(key::DOWN).push(key::DOWN);
    term.push(alt_key('f')).type("439.725").push(key::ENTER);
    edit(12);
    Fields want = filled("439.7250", "05.0000", 3);
    want.ctcss_select = 3;
    // The two lists get different entries, so a mix-up of the TSQ and Enc tones would show in the
    // record.
    want.tsq_select = 38;
    want.enc_select = 2;
    want.step_select = 3;
    EXPECT_EQ(record(12), merge_channel(12, want));
}

TEST_F(EditPanel, OffsetLeftOnlyWithAValidText)
{
    // Shift 2 is minus, so the frequency sent is 450 less the offset. That makes 50.0050 fail at
    // 399.9950, just under the band, while 5.0125 gives 444.9875 and passes.
    set_channel(1, filled("450.0000", "00.0000", 2));
    // The Esc here and on the next lines closes the error box or the help; the dialog itself stays
    // open.
    term.push(key::TAB).type("05.0075").push(key::TAB).push(key::ESC);  // Bad step
    term.type("100").push(key::TAB).push(key::ESC);                     // whole part above 99
    term.push(alt_key('o')).push(key::F1).push(key::ESC);                // pass without a test
    term.type("50.0050").push(key::ENTER).push(key::ESC);                // 399.9950
    term.type("5.0125").push(key::ENTER);
    edit(1);
    EXPECT_EQ(term.count_saw("Bad step"), 1);
    // Counted once although "100" was still in the field when Alt-O and F1 were pressed, so
    // neither key tested it again.
    EXPECT_EQ(term.count_saw("Expecting <digit><digit>.<digit><digit><digit><digit>"), 1);
    EXPECT_EQ(term.count_saw("Frequency/Offset Combination Invalid"), 1);
    EXPECT_EQ(record(1), merge_channel(1, filled("450.0000", "05.0125", 2)));
}

TEST_F(EditPanel, ToneListsOpenWithTheSelectionInView)
{
    // first is the entry on the top row. The list scrolls only as far as needed to put the
    // selection on its fourth row: entry 5 opens at 2 and entry 38 at 35, while entries 1 and 4
    // fit with the list at its start.
    struct Case {
        int select;
        int first;
    } cases[] = {{1, 1}, {4, 1}, {5, 2}, {8, 5}, {38, 35}};
    for (const Case& c : cases) {
        Fields f;
        f.tsq_select = c.select;
        f.enc_select = c.select;
        set_channel(20, f);
        term.then([c] {
            for (int i = 0; i < 4; ++i) {
                // Entries are numbered from 1 and tone_list from 0, hence the - 1.
                std::string want(tone_list[static_cast<std::size_t>(c.first - 1 + i)]);
                EXPECT_EQ(row(TOP + 1 + i, LEFT + 27, 5), want) << "TSQ " << c.select << " row " << i;
                EXPECT_EQ(row(TOP + 6 + i, LEFT + 27, 5), want) << "ENC " << c.select << " row " << i;
            }
            // The selection's place among the four visible rows: entry 8 with 5 on top is row 3,
            // the last.
            int sel_row = c.select - c.first;
            EXPECT_EQ(attr(TOP + 1 + sel_row, LEFT + 27), ui::role(ui::MENU_BOLD)) << c.select;
        });
        term.push(key::ESC);
        edit(20);
    }
}

TEST_F(EditPanel, HelpButtonKeepsTheDialogAndTheFocus)
{
    term.push(key::SHIFT_TAB).then([this] { EXPECT_EQ(current_button(), 10); });
    term.push(key::SPACE);
    // Must close the help only. If it ended the dialog as well, the checks and keys queued below
    // would be left over and edit would fail.
    term.push(key::ESC);  // leaves the help
    term.then([this] {
        EXPECT_EQ(row(TOP, LEFT + 23, 19), "Channel Number: 000");
        EXPECT_EQ(current_button(), 10);
    });
    // Still in the dialog: Up reaches Cancel, which ends it.
    term.push(key::UP).push(key::SPACE);
    edit(0);
    EXPECT_TRUE(is_blank_record(record(0)));
    EXPECT_EQ(session.doc.is_saved, 1);
}

TEST_F(EditPanel, ArrowsMoveAmongTheButtons)
{
    // From OK: Down/Right go on and wrap to OK after Help; Up/Left go back
    // from Cancel and Help, and from OK to Help.
    struct Step {
        // The steps form a chain: button is the one expected after the key, starting from where
        // the step before ended, so a new step has to fit both its neighbours.
        ui::Key key;
        int button;
    } steps[] = {
        {key::DOWN, 9},      {key::RIGHT, 10},    {key::GREY_DOWN, 8}, {key::UP, 10},
        {key::LEFT, 9},      {key::GREY_UP, 8},   {key::GREY_LEFT, 10}, {key::GREY_RIGHT, 8},
        {key::TAB, 9},       {key::SHIFT_TAB, 8},
    };
    for (int i = 0; i < 7; ++i) term.push(key::TAB);
    term.then([this] { EXPECT_EQ(current_button(), 8); });
    // The checks run inside edit, after this loop has ended, so each takes its own copy of the
    // step.
    for (const Step& s : steps) term.push(s.key).then([this, s] { EXPECT_EQ(current_button(), s.button) << std::hex << s.key; });
    term.push(key::ESC);
    edit(0);
}

TEST_F(EditPanel, FineDigitsOfTheTextsGiveTheSelections)
{
    struct Case {
        const char* freq;
        const char* offset;
        int freq_select, offset_select;
    } cases[] = {
        {"450.0000", "00.0000", 1, 1},
        {"450.0125", "00.0025", 2, 2},
        {"450.0050", "05.0050", 3, 3},
        {"450.0375", "10.0075", 4, 4},
    };
    for (const Case& c : cases) {
        Fields f = filled(c.freq, c.offset, 1);
        term.push(key::ENTER);
        // Calls the panel directly to see the fields it fills in, which a stored record would not
        // show one by one; 1 means it ended with OK.
        ASSERT_EQ(dialogs::channel_panel(0, f), 1);
        EXPECT_EQ(f.freq_select, c.freq_select) << c.freq;
        EXPECT_EQ(f.offset_select, c.offset_select) << c.offset;
    }
    // A text that was never checked (the dialog cancelled) gives 5.
    Fields f = filled("450.0000", "00.0000", 1);
    term.type("450.1").push(key::ESC);
    EXPECT_EQ(dialogs::channel_panel(0, f), 0);
    // The typed text is in f even after a cancel, so a caller has to look at the returned 0 before
    // it uses the fields.
    EXPECT_EQ(f.freq, "450.1");
    // "450.1" is too short to have the two last digits, and leaving by Esc never completes it to
    // 450.1000.
    EXPECT_EQ(f.freq_select, 5);
}

}  // namespace
