// The console's key and mouse records as the keys the program receives:
// the same codes as the terminal side gives for the same keys.
#include <gtest/gtest.h>

#include <vector>

#include "ui/console_keys.h"

namespace {

using namespace ui::console;
using ui::Key;

// Windows reports AltGr as right Alt together with left Ctrl, so a record with both must be read
// as typing a character, not as an Alt or Ctrl key.
constexpr std::uint32_t CTRL = LEFT_CTRL, ALT = LEFT_ALT, ALTGR = RIGHT_ALT | LEFT_CTRL;

// The expected code holds the PC scan code in its high byte and the character in its low one: 'a'
// is 0x1E61, scan code 0x1E and 0x61. A key of 0 means that the record gives no key.
struct KeyCase {
    const char* what;
    KeyRecord record;
    ui::KeyCode key;
};

// A single press: ch stays 0 for a key that types nothing, and state takes the modifier flags ORed
// together.
KeyRecord down(std::uint16_t vk, char16_t ch = 0, std::uint32_t state = 0) { return {true, 1, vk, ch, state}; }

TEST(ConsoleKeys, RecordsBecomePcKeyCodes)
{
    // Where a character is typed its code follows the character, not the key pressed: AltGr-Q
    // gives 0x0340, the scan code of the key with 2 and @. A character with no key in the table
    // has scan code 0, so e acute is 0x0082. A release gives nothing, except that of Alt when it
    // carries the character composed on the keypad; the digits pressed under Alt must then give 0,
    // or they would arrive as keys of their own.
    const KeyCase cases[] = {
        {"Enter", down(vk::RETURN, u'\r'), 0x1C0D},
        {"keypad Enter", down(vk::RETURN, u'\r', ENHANCED), 0x1C0D},
        {"Ctrl-Enter", down(vk::RETURN, u'\n', CTRL), 0x1C0A},
        {"Esc", down(vk::ESCAPE, 0x1B), 0x011B},
        {"Tab", down(vk::TAB, u'\t'), 0x0F09},
        {"Shift-Tab", down(vk::TAB, u'\t', SHIFT), 0x0F00},
        {"Backspace", down(vk::BACK, 0x08), 0x0E08},
        {"Ctrl-Backspace", down(vk::BACK, 0x7F, CTRL), 0x0E08},
        {"Alt-Backspace", down(vk::BACK, 0x08, ALT), 0x0E00},
        {"Space", down(vk::SPACE, u' '), 0x3920},
        {"Ctrl-Space", down(vk::SPACE, u' ', CTRL), 0x0300},
        {"a", down('A', u'a'), 0x1E61},
        {"Shift-X", down('X', u'X', SHIFT), 0x2D58},
        {"1", down('1', u'1'), 0x0231},
        {"keypad 5 with Num Lock", down(vk::NUMPAD0 + 5, u'5'), 0x0635},
        {"keypad 5 without Num Lock", down(vk::CLEAR), 0},
        {"F1", down(vk::F1), 0x3B00},
        {"F10", down(vk::F10), 0x4400},
        {"Shift-F1", down(vk::F1, 0, SHIFT), 0x5400},
        {"Ctrl-F10", down(vk::F10, 0, RIGHT_CTRL), 0x6700},
        {"Alt-F2", down(vk::F1 + 1, 0, RIGHT_ALT), 0x6900},
        {"F11", down(vk::F11), 0x8500},
        {"Alt-F12", down(vk::F12, 0, ALT), 0x8C00},
        {"Up", down(vk::UP, 0, ENHANCED), 0x4800},
        {"keypad Up", down(vk::UP), 0x4800},
        {"Down", down(vk::DOWN, 0, ENHANCED), 0x5000},
        {"Left", down(vk::LEFT, 0, ENHANCED), 0x4B00},
        {"Right", down(vk::RIGHT, 0, ENHANCED), 0x4D00},
        {"Home", down(vk::HOME, 0, ENHANCED), 0x4700},
        {"End", down(vk::END, 0, ENHANCED), 0x4F00},
        {"PgUp", down(vk::PRIOR, 0, ENHANCED), 0x4900},
        {"PgDn", down(vk::NEXT, 0, ENHANCED), 0x5100},
        {"Ins", down(vk::INSERT, 0, ENHANCED), 0x5200},
        {"Del", down(vk::DEL, 0, ENHANCED), 0x5300},
        {"Shift-Up", down(vk::UP, 0, SHIFT | ENHANCED), 0xB100},
        {"Shift-PgDn", down(vk::NEXT, 0, SHIFT | ENHANCED), 0xB400},
        {"Shift-End", down(vk::END, 0, SHIFT | ENHANCED), 0xB600},
        {"Shift-Left keeps Left", down(vk::LEFT, 0, SHIFT | ENHANCED), 0x4B00},
        {"Ctrl-Right keeps Right", down(vk::RIGHT, 0, CTRL | ENHANCED), 0x4D00},
        {"Alt-Up", down(vk::UP, 0, ALT | ENHANCED), 0x9800},
        {"Alt-Down", down(vk::DOWN, 0, ALT | ENHANCED), 0xA000},
        {"Alt-Del", down(vk::DEL, 0, ALT | ENHANCED), 0xA300},
        {"Alt-Home keeps Home", down(vk::HOME, 0, ALT | ENHANCED), 0x4700},
        {"Alt-Up without the enhanced flag", down(vk::UP, 0, ALT), 0x9800},
        {"Alt and the keypad's 6 with Num Lock", down(vk::NUMPAD0 + 6, 0, ALT), 0},
        {"Ctrl-C", down('C', 0x03, CTRL), 0x2E03},
        {"Ctrl-V", down('V', 0x16, RIGHT_CTRL), 0x2F16},
        {"Ctrl-D", down('D', 0x04, CTRL), 0x2004},
        {"Ctrl-L", down('L', 0x0C, CTRL), 0x260C},
        {"Ctrl-Shift-C", down('C', 0x03, CTRL | SHIFT), 0x2E03},
        {"Ctrl-[ is Esc", down(0xDB, 0x1B, CTRL), 0x011B},
        {"Alt-X", down('X', u'x', ALT), 0x2D00},
        {"Alt-Shift-X", down('X', u'X', ALT | SHIFT), 0x2D00},
        {"Alt-F without a character", down('F', 0, RIGHT_ALT), 0x2100},
        {"Alt-1", down('1', u'1', ALT), 0x7800},
        {"Alt-2", down('2', u'2', ALT), 0x7900},
        {"Alt-0", down('0', u'0', ALT), 0x8100},
        {"Alt-minus", down(vk::OEM_MINUS, u'-', ALT), 0x8200},
        {"Alt-equals", down(vk::OEM_PLUS, u'=', ALT), 0x8300},
        {"Alt-Enter", down(vk::RETURN, u'\r', ALT), 0},
        {"Alt-comma has no code", down(0xBC, u',', ALT), 0},
        {"AltGr-Q types @", down('Q', u'@', ALTGR), 0x0340},
        {"AltGr-E types the euro sign, not in CP437", down('E', 0x20AC, ALTGR), ui::key::UNICODE},
        {"e acute is CP437's 0x82", down(0xDE, 0x00E9), 0x0082},
        {"a box character typed", down(0, 0x2502), 0x00B3},
        {"a capital sigma of CP437 (0xE4)", down(0, 0x03A3), 0x00E4},
        {"Shift alone", down(0x10, 0, SHIFT), 0},
        {"Ctrl alone", down(0x11, 0, CTRL), 0},
        {"a release", {false, 1, 'A', u'a', 0}, 0},
        {"the release of Alt after its keypad number", {false, 1, vk::MENU, 0x00E9, 0}, 0x0082},
    };
    // Each character here fits in one UTF-16 unit, so the record's own ch is the whole character.
    // Only codes are compared: for the euro sign that says UNICODE but not which character, which
    // the next test looks at.
    for (const KeyCase& c : cases)
        EXPECT_EQ(key_of(c.record, c.record.ch), Key(c.key).code) << c.what;
}

// These keys share the one code UNICODE, so the character has to travel beside it. U+263A is glyph
// 1 of CP437, and sent as the plain byte 1 it would read as Ctrl-A.
TEST(ConsoleKeys, CharactersWithoutACodeOfTheirOwnCarryTheirCharacter)
{
    EXPECT_EQ(key_of(down('E', 0x20AC, ALTGR), 0x20AC).unicode, U'\u20AC');
    // A CP437 glyph of a control code has no key of its own.
    EXPECT_EQ(key_of(down(0, 0x263A), 0x263A).unicode, U'\u263A');
}

// All records go through one decoder before the first key is taken out, so that what it remembers
// from one record to the next, such as half a surrogate pair, is part of the test.
std::vector<Key> decoded(const std::vector<KeyRecord>& records)
{
    InputDecoder d;
    for (const KeyRecord& r : records) d.key(r);
    std::vector<Key> keys;
    while (d.has_key()) keys.push_back(d.pop());
    return keys;
}

TEST(ConsoleKeys, DecoderJoinsSurrogatesAndRepeats)
{
    // U+1F600 comes in two halves; a half alone is no key.
    std::vector<Key> joined = decoded({down(0, 0xD83D), down(0, 0xDE00)});
    // The halves join as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, too large for the char16_t of
    // one record.
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].code, ui::key::UNICODE);
    EXPECT_EQ(joined[0].unicode, U'\U0001F600');
    EXPECT_TRUE(decoded({down(0, 0xDE00)}).empty());
    // A first half whose second never comes is dropped, and the key after it arrives whole.
    std::vector<Key> after_lone = decoded({down(0, 0xD83D), down('A', u'a')});
    ASSERT_EQ(after_lone.size(), 1u);
    EXPECT_EQ(after_lone[0].code, 0x1E61);

    KeyRecord held = down(vk::DOWN, 0, ENHANCED);
    // One record can stand for several presses: a count of 3 gives three Down keys, and the
    // release after it adds none.
    held.repeat = 3;
    std::vector<Key> repeated = decoded({held, {false, 1, vk::DOWN, 0, ENHANCED}});
    EXPECT_EQ(repeated, (std::vector<Key>(3, Key(ui::key::DOWN))));
}

// Records give the column first and events the row first: a press at {12, 3} is expected at row 3,
// column 12.
struct MouseCase {
    const char* what;
    std::vector<MouseRecord> records;
    std::vector<ui::MouseEvent> events;
};

TEST(ConsoleKeys, MouseRecordsBecomeClicksAndTurnsAtTheirCells)
{
    using ui::MouseButton;
    using ui::MouseKind;
    // A click comes with the press, for a button that was not down in the record before: with the
    // left held, LEFT | MIDDLE clicks only the middle. A double click therefore follows the click
    // of its first press. The wheel's turn is the signed upper half of the button word, 120 to a
    // step, so -240 gives two events down; wheel events carry LEFT though no button is pressed.
    const MouseCase cases[] = {
        {"a press and its release", {{12, 3, LEFT_BUTTON, 0, 0}, {12, 3, 0, 0, 0}},
         {{3, 12, MouseKind::CLICK, MouseButton::LEFT, 0}}},
        {"a double click", {{5, 7, LEFT_BUTTON, 0, 0}, {5, 7, 0, 0, 0}, {5, 7, LEFT_BUTTON, 0, DOUBLE}},
         {{7, 5, MouseKind::CLICK, MouseButton::LEFT, 0}, {7, 5, MouseKind::DOUBLE_CLICK, MouseButton::LEFT, 0}}},
        {"the right button with Ctrl", {{79, 24, RIGHT_BUTTON, LEFT_CTRL, 0}},
         {{24, 79, MouseKind::CLICK, MouseButton::RIGHT, ui::MOD_CTRL}}},
        {"the middle button while the left is held",
         {{1, 1, LEFT_BUTTON, 0, 0}, {1, 1, LEFT_BUTTON | MIDDLE_BUTTON, SHIFT, 0}},
         {{1, 1, MouseKind::CLICK, MouseButton::LEFT, 0}, {1, 1, MouseKind::CLICK, MouseButton::MIDDLE, ui::MOD_SHIFT}}},
        {"a drag is no click", {{2, 2, LEFT_BUTTON, 0, 0}, {3, 2, LEFT_BUTTON, 0, MOVED}, {3, 2, 0, 0, 0}},
         {{2, 2, MouseKind::CLICK, MouseButton::LEFT, 0}}},
        {"a move pressing no button", {{4, 4, 0, 0, MOVED}}, {}},
        {"the wheel up a step", {{10, 6, 120u << 16, 0, WHEELED}},
         {{6, 10, MouseKind::WHEEL_UP, MouseButton::LEFT, 0}}},
        {"the wheel down two steps", {{10, 6, static_cast<std::uint32_t>(-240) << 16, 0, WHEELED}},
         {{6, 10, MouseKind::WHEEL_DOWN, MouseButton::LEFT, 0}, {6, 10, MouseKind::WHEEL_DOWN, MouseButton::LEFT, 0}}},
        {"the sideways wheel", {{10, 6, 120u << 16, 0, HWHEELED}}, {}},
    };
    for (const MouseCase& c : cases) {
        // Each case needs a fresh decoder, because the buttons held carry over between records and
        // some cases end with one still down.
        InputDecoder d;
        for (const MouseRecord& r : c.records) d.mouse(r);
        std::vector<ui::MouseEvent> got;
        while (d.has_key()) {
            Key k = d.pop();
            // Mouse events come out of the same queue as keys, marked by this code, with the event
            // itself in the key's mouse field.
            EXPECT_EQ(k.code, ui::key::MOUSE) << c.what;
            got.push_back(k.mouse);
        }
        // Whole lists are compared, so a click too many or one out of order fails as well as a
        // missing one.
        EXPECT_EQ(got, c.events) << c.what;
    }
}

}  // namespace
