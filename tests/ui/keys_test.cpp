#include <gtest/gtest.h>

#include <vector>

#include "ui/keys.h"

namespace {

using ui::Key;
using ui::KeyDecoder;

std::vector<Key> decode(std::string_view bytes, bool utf8 = true)
{
    KeyDecoder d(utf8);
    d.feed(bytes, 0);
    d.tick(1000);
    std::vector<Key> keys;
    while (d.has_key()) keys.push_back(d.pop());
    return keys;
}

struct Case {
    const char* bytes;
    std::vector<Key> keys;
};

TEST(KeyDecoder, TerminalSequencesBecomePcKeyCodes)
{
    const Case cases[] = {
        {"\r", {0x1C0D}},
        {"\t", {0x0F09}},
        {"\x1b[Z", {0x0F00}},
        {"\x7f", {0x0E08}},
        {"\x08", {0x0E08}},
        {" ", {0x3920}},
        {"a", {0x1E61}},
        {"X", {0x2D58}},
        {"1", {0x0231}},
        {".", {0x342E}},
        {"\x03\x16\x04", {0x2E03, 0x2F16, 0x2004}},
        {"\x1bx", {0x2D00}},
        {"\x1b" "F", {0x2100}},
        {"\x1b" "1\x1b" "2", {0x7800, 0x7900}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
        {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {0x3B00, 0x3F00, 0x4000, 0x4400}},
        {"\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
        {"\x1bOA\x1bOD", {0x4800, 0x4B00}},
        {"\x1b[1;5A", {0x4800}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH", {0x4700, 0x4F00, 0x4700, 0x4F00, 0x4700}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
        {"\x1b", {0x011B}},
        {"\x1b\x1b", {0x011B, 0x011B}},
        {"\xc3\xa9", {0x0082}},  // é is CP437 0x82
        {"\xe2\x94\x82", {0x00B3}},
        {"\x1b[99~", {}},  // an unknown sequence is swallowed whole
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
}

TEST(KeyDecoder, ACharacterWithoutACodeOfItsOwnComesWithItsUnicode)
{
    // ł (U+0142) is not in code page 437; ☺ (U+263A) is its glyph of 0x01,
    // which as a key would be a control code.
    KeyDecoder d(true);
    d.feed("\xc5\x82\xe2\x98\xba\xc3\xa9", 0);
    ASSERT_TRUE(d.has_key());
    Key l = d.pop();
    EXPECT_EQ(l, ui::key::UNICODE);
    EXPECT_EQ(l.unicode, U'\u0142');
    EXPECT_EQ(ui::typed_char(l), U'\u0142');
    Key smile = d.pop();
    EXPECT_EQ(smile, ui::key::UNICODE);
    EXPECT_EQ(smile.unicode, U'\u263A');
    EXPECT_EQ(d.pop(), 0x0082);
    EXPECT_FALSE(d.has_key());
    // What each key types.
    EXPECT_EQ(ui::typed_char(0x0082), U'\u00E9');
    EXPECT_EQ(ui::typed_char(ui::char_key('a')), U'a');
    EXPECT_EQ(ui::typed_char(0x00E0), U'\u03B1');                // a typed α
    EXPECT_EQ(ui::typed_char(ui::key::GREY_LEFT), U'\0');        // the key, not α
    for (Key k : {ui::key::ENTER, ui::key::BACKSPACE, ui::key::F1, ui::key::MOUSE}) EXPECT_EQ(ui::typed_char(k), U'\0');
}

TEST(KeyDecoder, LoneEscWaitsForItsDelay)
{
    KeyDecoder d;
    d.feed("\x1b", 100);
    EXPECT_FALSE(d.has_key());
    EXPECT_EQ(d.timeout_ms(110), KeyDecoder::ESC_DELAY_MS - 10);
    d.tick(110);
    EXPECT_FALSE(d.has_key());
    d.tick(100 + KeyDecoder::ESC_DELAY_MS);
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 0x011B);
    EXPECT_EQ(d.timeout_ms(200), -1);
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined)
{
    KeyDecoder d;
    d.feed("\x1b", 0);
    d.feed("[", 5);
    d.feed("1", 8);
    EXPECT_FALSE(d.has_key());
    d.feed("5~", 10);
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 0x3F00);
    EXPECT_FALSE(d.has_key());

    d.feed("\x1b", 20);
    d.feed("x", 30);  // within the delay: Alt-X
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 0x2D00);
}

TEST(KeyDecoder, MetaBitIsAltWhereNoCharacterCanBegin)
{
    // Without UTF-8 every byte with the eighth bit is Alt and the key.
    EXPECT_EQ(decode("\xf8", false), std::vector<Key>{0x2D00});  // 0x80 | 'x'
    EXPECT_EQ(decode("\xe6\xc6", false), (std::vector<Key>{0x2100, 0x2100}));
    // With UTF-8 only a byte that cannot begin a character where it stands.
    const Case cases[] = {
        {"\xf8", {0x2D00}},                  // never a lead byte
        {"\xb1\xb2", {0x7800, 0x7900}},       // Alt-1 Alt-2: continuation bytes alone
        {"\xe6", {0x2100}},                  // a lead byte left alone past the delay
        {"\xe6x", {0x2100, 0x2D78}},          // a lead byte the next key does not continue
        {"\xc8\x1b", {0x2300, 0x011B}},      // Alt-H, then Esc
        {"\xe6\xc3\xa9", {0x2100, 0x0082}},  // Alt-F, then é
        {"\xc3\xa9\xe2\x94\x82", {0x0082, 0x00B3}},  // characters stay characters
        {"\xc3\xb8", {}},                   // ø has no byte of its own: not Alt-X
    };
    for (const Case& c : cases) {
        std::vector<Key> keys = decode(c.bytes);
        std::erase(keys, ui::key::UNICODE);
        EXPECT_EQ(keys, c.keys) << c.bytes;
    }
    // A character's bytes split across reads within the delay stay one.
    KeyDecoder d(true);
    d.feed("\xc3", 0);
    d.tick(KeyDecoder::ESC_DELAY_MS - 5);
    d.feed("\xa9", KeyDecoder::ESC_DELAY_MS - 5);
    d.tick(1000);
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 0x0082);
    EXPECT_FALSE(d.has_key());
}

TEST(Keys, ToAltTurnsLettersOnly)
{
    EXPECT_EQ(ui::toalt(ui::char_key('f')), 0x2100);
    EXPECT_EQ(ui::toalt(ui::char_key('F')), 0x2100);
    EXPECT_EQ(ui::toalt(ui::char_key('1')), ui::char_key('1'));
    EXPECT_EQ(ui::toalt(0x2E03), 0x2E03);
    EXPECT_EQ(ui::toalt(0x3D00), 0x3D00);
}

}  // namespace

namespace {

TEST(Keys, ToAltLeavesNonAsciiCharactersAlone)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) EXPECT_EQ(ui::toalt(static_cast<ui::Key>(byte)), byte) << byte;
}

}  // namespace

namespace {

using ui::MouseButton;
using ui::MouseEvent;
using ui::MouseKind;

// The mouse events of bytes fed at once, in order.
std::vector<MouseEvent> mice(std::string_view bytes)
{
    KeyDecoder d;
    d.feed(bytes, 0);
    d.tick(1000);
    std::vector<MouseEvent> events;
    while (d.has_key())
        if (Key k = d.pop(); k == ui::key::MOUSE) events.push_back(k.mouse);
    return events;
}

TEST(KeyDecoder, MouseReportsInBothFormsBecomeMouseKeys)
{
    struct MouseCase {
        const char* what;
        std::string bytes;
        std::vector<MouseEvent> events;
    };
    const MouseCase cases[] = {
        {"SGR press, release dropped", "\x1b[<0;3;1M\x1b[<0;3;1m", {{0, 2, MouseKind::CLICK}}},
        {"SGR past column 95", "\x1b[<0;120;25M", {{24, 119, MouseKind::CLICK}}},
        {"SGR right button with Ctrl", "\x1b[<18;5;6M", {{5, 4, MouseKind::CLICK, MouseButton::RIGHT, ui::MOD_CTRL}}},
        {"SGR wheel", "\x1b[<64;10;4M\x1b[<65;10;4M",
         {{3, 9, MouseKind::WHEEL_UP}, {3, 9, MouseKind::WHEEL_DOWN}}},
        {"SGR motion is not an event", "\x1b[<32;10;4M", {}},
        {"X10 press and release", std::string("\x1b[M") + char(32) + char(33 + 14) + char(33 + 3) +
                                      "\x1b[M" + char(35) + char(33 + 14) + char(33 + 3),
         {{3, 14, MouseKind::CLICK}}},
        {"X10 middle button", std::string("\x1b[M") + char(33) + char(33) + char(33), {{0, 0, MouseKind::CLICK, MouseButton::MIDDLE}}},
        {"X10 wheel down", std::string("\x1b[M") + char(32 + 65) + char(40) + char(40), {{7, 7, MouseKind::WHEEL_DOWN}}},
    };
    for (const auto& c : cases) EXPECT_EQ(mice(c.bytes), c.events) << c.what;
    // Keys around a report keep their places.
    EXPECT_EQ(decode("a\x1b[<0;1;1Mb"), (std::vector<Key>{0x1E61, ui::key::MOUSE, 0x3062}));
}

TEST(KeyDecoder, TwoQuickClicksOnOneCellAreADoubleClick)
{
    KeyDecoder d;
    auto next = [&](std::string_view bytes, long ms) {
        d.feed(bytes, ms);
        EXPECT_TRUE(d.has_key());
        Key k = d.pop();
        EXPECT_EQ(k, ui::key::MOUSE);
        return k.mouse.kind;
    };
    EXPECT_EQ(next("\x1b[<0;5;5M", 0), MouseKind::CLICK);
    EXPECT_EQ(next("\x1b[<0;5;5M", 300), MouseKind::DOUBLE_CLICK);
    EXPECT_EQ(next("\x1b[<0;5;5M", 350), MouseKind::CLICK);  // a third begins again
    EXPECT_EQ(next("\x1b[<0;6;5M", 400), MouseKind::CLICK);  // another cell
    EXPECT_EQ(next("\x1b[<0;6;5M", 400 + KeyDecoder::DOUBLE_CLICK_MS + 1), MouseKind::CLICK);  // too slow
    EXPECT_EQ(next("\x1b[<2;6;5M", 1000), MouseKind::CLICK);  // the right button
    EXPECT_EQ(next("\x1b[<2;6;5M", 1010), MouseKind::CLICK);
}

TEST(KeyDecoder, EachKeyKeepsItsOwnEventAndCharacter)
{
    // Keys taken first and looked at later still tell their own payload.
    KeyDecoder d;
    d.feed("\x1b[<0;3;2M\xc5\x82\x1b[<64;9;7M\xe2\x98\xba", 0);
    std::vector<Key> keys;
    while (d.has_key()) keys.push_back(d.pop());
    ASSERT_EQ(keys, (std::vector<Key>{ui::key::MOUSE, ui::key::UNICODE, ui::key::MOUSE, ui::key::UNICODE}));
    EXPECT_EQ(keys[0].mouse, (MouseEvent{1, 2, MouseKind::CLICK}));
    EXPECT_EQ(keys[2].mouse, (MouseEvent{6, 8, MouseKind::WHEEL_UP}));
    EXPECT_EQ(ui::typed_char(keys[1]), U'\u0142');
    EXPECT_EQ(ui::typed_char(keys[3]), U'\u263A');
    EXPECT_TRUE(ui::clicked_in(keys[0], 1, 2, 1, 1));
    EXPECT_FALSE(ui::clicked(keys[2]));
    EXPECT_EQ(ui::wheel_turn(keys[2]), -1);
    EXPECT_EQ(ui::wheel_turn(keys[0]), 0);
    // A key that is no mouse event is clicked nowhere.
    EXPECT_FALSE(ui::clicked(ui::key::ENTER));
    EXPECT_FALSE(ui::mouse_in(ui::key::SPACE, 0, 0, 25, 80));
}

TEST(KeyDecoder, SplitOrBrokenMouseReportsNeitherHangNorLeak)
{
    KeyDecoder d;
    d.feed("\x1b[<0;1", 0);
    d.feed("2;7", 5);
    EXPECT_FALSE(d.has_key());
    d.feed("M", 8);
    ASSERT_TRUE(d.has_key());
    Key k = d.pop();
    EXPECT_EQ(k, ui::key::MOUSE);
    EXPECT_EQ(k.mouse, (MouseEvent{6, 11, MouseKind::CLICK}));
    // A report broken by a stray byte is dropped up to it; one cut short
    // gives Esc once its delay is over, then what was typed; one without
    // its cells gives nothing.
    EXPECT_EQ(decode("\x1b[<0;5;5x"), std::vector<Key>{0x2D78});
    EXPECT_EQ(decode("\x1b[<1"), (std::vector<Key>{0x011B, 0x333C, 0x0231}));
    EXPECT_EQ(mice("\x1b[<0;0;0M\x1b[<0M"), std::vector<MouseEvent>{});
}

TEST(KeyDecoder, ShiftAndAltCursorKeysHaveCodesOfTheirOwn)
{
    // xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift and Alt, 5 Ctrl.
    const Case cases[] = {
        {"\x1b[1;2A\x1b[1;2B\x1b[5;2~\x1b[6;2~\x1b[1;2H\x1b[1;2F",
         {ui::key::SHIFT_UP, ui::key::SHIFT_DOWN, ui::key::SHIFT_PGUP, ui::key::SHIFT_PGDN, ui::key::SHIFT_HOME,
          ui::key::SHIFT_END}},
        {"\x1b[1;3A\x1b[1;3B\x1b[3;3~", {ui::key::ALT_UP, ui::key::ALT_DOWN, ui::key::ALT_DEL}},
        {"\x1b[1;4A", {ui::key::ALT_UP}},
        // Esc before a key's sequence is Alt with it where Alt has a code.
        {"\x1b\x1b[A\x1b\x1b[B\x1b\x1b[3~\x1b\x1bOA", {ui::key::ALT_UP, ui::key::ALT_DOWN, ui::key::ALT_DEL, ui::key::ALT_UP}},
        {"\x1b\x1b[C\x1b\x1b[5~", {0x011B, 0x4D00, 0x011B, 0x4900}},
        {"\x1b\x1bx", {0x011B, 0x2D00}},
        // Other modified keys give their plain keys.
        {"\x1b[1;5A\x1b[5;5~\x1b[1;2C\x1b[1;3D\x1b[2;2~", {0x4800, 0x4900, 0x4D00, 0x4B00, 0x5200}},
        {"\x0b", {ui::key::CTRL_K}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
    // An Esc before a sequence that is still coming waits for the rest.
    KeyDecoder d;
    d.feed("\x1b\x1b", 0);
    d.feed("[", 5);
    EXPECT_FALSE(d.has_key());
    d.feed("B", 10);
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), ui::key::ALT_DOWN);
    EXPECT_FALSE(d.has_key());
}

TEST(Keys, ShiftKeysMoveAsTheirPlainKeys)
{
    EXPECT_EQ(ui::unshifted(ui::key::SHIFT_UP), ui::key::UP);
    EXPECT_EQ(ui::unshifted(ui::key::SHIFT_END), ui::key::END);
    EXPECT_EQ(ui::unshifted(ui::key::UP), 0);
    // No new code has a character a list or a menu would take as typed.
    for (ui::Key k : {ui::key::SHIFT_UP, ui::key::SHIFT_DOWN, ui::key::SHIFT_PGUP, ui::key::SHIFT_PGDN,
                      ui::key::SHIFT_HOME, ui::key::SHIFT_END, ui::key::ALT_UP, ui::key::ALT_DOWN, ui::key::ALT_DEL})
        EXPECT_EQ(ui::key_char(k), 0) << k;
}

}  // namespace
