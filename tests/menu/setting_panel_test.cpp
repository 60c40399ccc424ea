// The user settings dialog: Tab order and wrapping, field keys, storing on
// OK, and the start memory field with its check.
#include <string>
#include <vector>

#include "menu/panels.h"
#include "panel_fixture.h"
#include "program/state.h"

namespace {

using test::ch;
using test::PanelTest;
using ui::Key;
namespace k = ui::key;

// Calls check_mem directly. It returns 1 for a channel number and 0 after showing an error panel,
// and it must leave the screen as it found it.
TEST_F(PanelTest, CheckMemAcceptsChannelsAndNamesTheFirstFault)
{
    // The digits are judged from left to right and the range comes last: "5a1" stops at its second
    // character, "99x" at its third, and "244" passes as digits before it fails the range. Leading
    // zeros are accepted, as in "007".
    struct Case {
        std::string text;
        const char* message;  // nullptr: valid
    } cases[] = {
        {"", "1st digit error"},   {"x", "1st digit error"},    {" 1", "1st digit error"},
        {"0", nullptr},            {"9", nullptr},              {"24", nullptr},
        {"007", nullptr},          {"243", nullptr},            {"244", "Range : 0 to 243"},
        {"999", "Range : 0 to 243"}, {"5a", "2nd digit error"}, {"5 ", "2nd digit error"},
        {"5a1", "2nd digit error"}, {"12a", "last digit error"}, {"12 ", "last digit error"},
        {"99x", "last digit error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // Forgets the waits of earlier cases, so that the count below belongs to this text alone.
        term.waits.clear();
        // A key is queued just for the texts that bring up a panel. For a valid text it would stay
        // in the script and fail the check that the script is empty.
        if (c.message) term.push(k::ESC);  // dismisses the error panel
        ui::Screen before = ui::screen;
        EXPECT_EQ(menu::check_mem(c.text), c.message ? 0 : 1);
        EXPECT_TRUE(term.script_empty());
        if (c.message) {
            // An assertion that ends the test, since the searches for the message mean little when
            // no panel, or more than one, was shown.
            ASSERT_EQ(term.waits.size(), 1u) << "one error panel";
            EXPECT_TRUE(term.saw(c.message));
            EXPECT_TRUE(term.saw("ERROR"));
        } else {
            EXPECT_TRUE(term.waits.empty());
        }
        EXPECT_TRUE(ui::screen == before);
    }
}

// Goes through the dialog in Tab order, changes every field and stores with OK. The order is eight
// radio sets, the start memory field, APO and then OK.
TEST_F(PanelTest, UserSettingsOkStoresEveryField)
{
    session.doc.is_saved = 0;
    // Each set moved on by one (T-Burst 1750 -> 2100, APO to 120min), start
    // memory 243; Tab from APO reaches OK.
    for (int i = 0; i < 8; ++i) keys({k::SPACE, k::TAB});
    // The typed digits replace the text the field showed. Were they added to the "0" there, the
    // result could not be 243.
    term.type("243");
    keys({k::TAB, k::SPACE, k::SPACE, k::SPACE, k::SPACE, k::TAB, k::SPACE});
    program::Settings expected = session.doc.settings;
    // Bell and LOCK start at Off, their second and last option, so moving on by one wraps them to
    // 1. The other two-option sets start at 1 and go to 2.
    expected.bell = 1;
    expected.funclock = 1;
    expected.beep = 2;
    expected.lamp = 2;
    expected.endp = 2;
    expected.power = 2;
    expected.calltbst = 2;
    expected.tbst = 4;
    // The setting holds the channel number plus one: 243 is stored as 244, and channel 0 as 1.
    expected.last_mem = 244;
    expected.apo = 5;
    // The panel returns 1 when it stored and 0 when it was left with Esc.
    EXPECT_EQ(menu::setting_panel(session.doc.settings), 1);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(session.doc.settings, expected);
    // The panel is given the settings and not the document, so the saved flag keeps its value
    // here.
    EXPECT_EQ(session.doc.is_saved, 0);
}

// One row of the movement test: keys, then typed text, then more keys. Text and keys are kept
// apart so that a row can leave the start field and come back with other keys.
struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string typed;  // typed after the keys
    std::vector<Key> then;
    // A pointer to member lets a row name the one field it changes. The test sets it in a copy of
    // the defaults and compares the whole settings.
    std::int16_t program::Settings::*value;
    std::int16_t expected;
};
using S = program::Settings;

// Checks where each key takes the focus by changing something there and storing. For Left on OK,
// Shift-Tab wraps from Bell to Help, two Ups pass Cancel to OK, Left enters APO, and Space moves
// it from 1 to 2.
TEST_F(PanelTest, UserSettingsMoveByTheirRules)
{
    // In the two rows with an "x", F1 and Alt-S leave the text unchecked and the next digit
    // replaces it: 5 is stored as 6, and 7 as 8. T-Burst starts at 3, so the row that expects 3
    // proves that the letter alone moves the focus without choosing.
    const Case cases[] = {
        {"start mem 243 sets 244", {ch('s')}, "243", {k::ENTER}, &S::last_mem, 244},
        {"start mem 0 sets 1", {ch('s')}, "0", {k::ENTER}, &S::last_mem, 1},
        {"start mem 007 sets 8", {0x1F00}, "007", {k::ENTER}, &S::last_mem, 8},
        {"F1 passes an invalid text unchecked", {ch('s')}, "x", {k::F1, k::ESC, ch('5'), k::ENTER}, &S::last_mem, 6},
        {"Alt-S passes an invalid text unchecked", {ch('s')}, "x", {0x1F00, ch('7'), k::TAB, k::ENTER}, &S::last_mem, 8},
        {"t moves to T-Burst without choosing", {ch('t')}, "", {k::ENTER}, &S::tbst, 3},
        {"t then Space chooses on T-Burst", {ch('t'), k::SPACE}, "", {k::ENTER}, &S::tbst, 4},
        {"Alt-T from a button moves to T-Burst", {k::SHIFT_TAB, 0x1400, k::SPACE}, "", {k::ENTER}, &S::tbst, 4},
        {"o moves to APO", {ch('o'), k::UP}, "", {k::ENTER}, &S::apo, 5},
        {"Tab from Help wraps to Bell", {k::SHIFT_TAB, k::TAB, k::SPACE}, "", {k::ENTER}, &S::bell, 1},
        {"Down on Help wraps to Bell", {k::SHIFT_TAB, k::DOWN, k::SPACE}, "", {k::ENTER}, &S::bell, 1},
        {"Left on OK goes back to APO", {k::SHIFT_TAB, k::UP, k::UP, k::LEFT, k::SPACE}, "", {k::ENTER}, &S::apo, 2},
        {"Right on Cancel goes on to Help, Tab to Bell",
         {k::SHIFT_TAB, k::LEFT, k::RIGHT, k::TAB, k::SPACE}, "", {k::ENTER}, &S::bell, 1},
        {"Shift-Tab from APO reaches the start field", {ch('o'), k::SHIFT_TAB}, "12", {k::ENTER}, &S::last_mem, 13},
        {"Enter on a radio set stores", {ch('w'), k::SPACE}, "", {k::ENTER}, &S::power, 2},
        {"Call/Tbst and Courtesy beep by their keys", {ch('a'), k::SPACE, ch('c')}, "", {k::ENTER}, &S::calltbst, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session = menu::Session{};
        program::Settings expected = session.doc.settings;
        // The remaining fields stay at their defaults, so a key that also changed a neighbouring
        // field fails the comparison.
        expected.*c.value = c.expected;
        for (Key key : c.keys) term.push(key);
        term.type(c.typed);
        for (Key key : c.then) term.push(key);
        menu::setting_panel(session.doc.settings);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(session.doc.settings, expected);
        EXPECT_FALSE(term.saw("digit error"));
    }
}

// Tries to leave the start field with each kind of fault, then types a valid channel over it. The
// panel must stay open through the refusal and still store at the end.
TEST_F(PanelTest, AnInvalidStartChannelKeepsItsFieldUntilCorrected)
{
    struct Case {
        std::string typed;
        const char* message;
    } cases[] = {
        {"244", "Range : 0 to 243"},
        {"", "1st digit error"},
        {"4k", "2nd digit error"},
        {"42k", "last digit error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        session = menu::Session{};
        term.waits.clear();
        keys({ch('s')});
        // For the empty text the shown "0" has to be deleted first. Typing nothing would leave a
        // valid channel in the field, and Tab would be accepted.
        if (c.typed.empty()) keys({k::BACKSPACE});
        term.type(c.typed);
        // This Tab brings up the panel and the Space after it closes the panel, so that Space
        // never reaches the dialog as a key.
        keys({k::TAB});      // refused: the error panel
        keys({k::SPACE});    // dismisses it
        term.then([&] {
            // Back in the field with the text as typed.
            EXPECT_EQ(ui::cursor.row, 11);
        });
        // The digits replace the refused text, which gives channel 12 and so the setting 13. Tab
        // now passes the check, and Enter stores from APO.
        keys({ch('1'), ch('2'), k::TAB, k::ENTER});
        EXPECT_EQ(menu::setting_panel(session.doc.settings), 1);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(term.count_saw(c.message), 1);
        EXPECT_EQ(session.doc.settings.last_mem, 13);
    }
}

// Esc has to win over the check: "9x" would be refused for its second digit on Tab, yet here the
// dialog closes at once, returns 0 and stores nothing.
TEST_F(PanelTest, EscWithAnInvalidStartChannelClosesWithoutAMessage)
{
    program::Settings before = session.doc.settings;
    keys({ch('s')});
    term.type("9x");
    keys({k::ESC});
    EXPECT_EQ(menu::setting_panel(session.doc.settings), 0);
    EXPECT_TRUE(term.script_empty());
    EXPECT_FALSE(term.saw("ERROR"));
    EXPECT_EQ(session.doc.settings, before);
}

// The values 1 and 244 are the ends of the valid range. The setting 2000 stands for channel 1999,
// which three characters cannot hold, so storing from the shown text would alter it.
TEST_F(PanelTest, AnUntouchedStartChannelKeepsItsValue)
{
    // Wider than the field: it is shown cut to three characters, but OK
    // without a visit to the field leaves the setting as it was.
    for (std::int16_t last_mem : {std::int16_t{1}, std::int16_t{244}, std::int16_t{2000}}) {
        SCOPED_TRACE(last_mem);
        session = menu::Session{};
        session.doc.settings.last_mem = last_mem;
        // Enter is pressed on Bell, the first field, so the start field never becomes current.
        keys({k::ENTER});
        EXPECT_EQ(menu::setting_panel(session.doc.settings), 1);
        EXPECT_EQ(session.doc.settings.last_mem, last_mem);
    }
}

}  // namespace
