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

TEST(KeyDecoder, MetaBitIsAltWithoutUtf8)
{
    EXPECT_EQ(decode("\xf8", false), std::vector<Key>{0x2D00});  // 0x80 | 'x'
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
