/*
 * Checks how program::Settings becomes the two 8-byte settings blocks of an image and how it is
 * read back. The fixture keeps one image and one settings object: encode writes the settings into
 * the image, decode reads the image over the settings, and a test fills one side and compares the
 * other. Both sides keep their contents between calls, so tests reset or spoil a side where stale
 * values could pass for results. Exact bytes are pinned first, because the closing round trip
 * alone would miss an encoder and a decoder that are wrong in the same way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "image/layout.h"
#include "image/settings_block.h"
#include "program/state.h"

using namespace image;

namespace {

using Bytes = std::array<std::uint8_t, PAGE_SIZE>;

struct SettingsBlockTest : ::testing::Test {
    Image img{};
    program::Settings settings;
    bool if_read = true;

    // The radio argument is an image read earlier, from which an IF frequency without a code gets
    // its bytes; without it the settings are the only source.
    void encode(const Image* radio = nullptr) { system_information_data_set(settings, settings_place(img), radio); }
    // The result goes to if_read and tells only whether the IF frequency was known; the other
    // settings are read either way.
    void decode() { if_read = system_information_rev_data_read(settings_place(std::as_const(img)), settings); }
    Bytes factory() const { return block_at(FACTORY_BLOCK); }
    Bytes user() const { return block_at(USER_BLOCK); }
    Bytes block_at(std::size_t at) const
    {
        Bytes b;
        std::copy_n(img.begin() + static_cast<std::ptrdiff_t>(at), PAGE_SIZE, b.begin());
        return b;
    }
    void set_factory(const Bytes& b) { std::copy(b.begin(), b.end(), img.begin() + FACTORY_BLOCK); }
    void set_user(const Bytes& b) { std::copy(b.begin(), b.end(), img.begin() + USER_BLOCK); }
};

TEST_F(SettingsBlockTest, StartValuesGiveTheDefaultBlocks)
{
    // A filler that neither block contains makes a stray write visible, and also a block byte that
    // was skipped.
    img.fill(0xEE);
    encode();
    EXPECT_EQ(factory(), (Bytes{0x00, 0x21, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(user(), Bytes{});
    // Only the two blocks are written: the lock area between and the bytes
    // around stay as they were.
    for (std::size_t i = 0; i < IMAGE_SIZE; ++i) {
        bool in_block = (i >= FACTORY_BLOCK && i < FACTORY_BLOCK + 8) || (i >= USER_BLOCK && i < USER_BLOCK + 8);
        if (!in_block) {
            ASSERT_EQ(img[i], 0xEE) << i;
        }
    }
}

TEST_F(SettingsBlockTest, TheSecondIfFrequencyAndTheByteSettings)
{
    settings.ifreq = 2;
    settings.hetero = 2;
    settings.expansion = 0x80;
    settings.lcd_display = 2;
    settings.disp_mode = 3;
    settings.last_mem = 244;
    settings.apo = 5;
    encode();
    // Numbered settings count from 1 and are stored less one: expansion 0x80 gives 0x7F, last_mem
    // 244 gives 0xF3 (243), apo 5 gives 4. The display choice is an exception, with 0xAA for 2.
    EXPECT_EQ(factory(), (Bytes{0x00, 0x30, 0x85, 0x00, 0x01, 0x7F, 0x00, 0x00}));
    EXPECT_EQ(user(), (Bytes{0xAA, 0x02, 0xF3, 0x04, 0x00, 0x00, 0x00, 0x00}));
}

// Byte 5 of the user block, one switch changed from its start value at a time.
TEST_F(SettingsBlockTest, SwitchBits)
{
    using Member = std::int16_t program::Settings::*;
    struct Case {
        const char* name;
        Member member;
        std::int16_t value;
        std::uint8_t byte5;
    };
    // The polarity differs: funclock and bell set their bit for value 1, the other six for value
    // 2. With start values the whole byte is 0.
    const std::vector<Case> cases = {
        {"key lock on", &program::Settings::funclock, 1, 0x80},
        {"bs 2", &program::Settings::bs, 2, 0x40},
        {"beep off", &program::Settings::beep, 2, 0x20},
        {"lamp hold", &program::Settings::lamp, 2, 0x10},
        {"bell on", &program::Settings::bell, 1, 0x08},
        {"power low", &program::Settings::power, 2, 0x04},
        {"tone burst key", &program::Settings::calltbst, 2, 0x02},
        {"courtesy beep off", &program::Settings::endp, 2, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        settings.*c.member = c.value;
        encode();
        EXPECT_EQ(user()[5], c.byte5);

        // Back to the start values, so that the changed switch can only come from the image.
        settings = {};
        decode();
        program::Settings expect;
        expect.*c.member = c.value;
        EXPECT_EQ(settings, expect);
    }
}

TEST_F(SettingsBlockTest, DisplayByteReadsAnyNonZeroValueAsChannel)
{
    for (int v : {0x00, 0x01, 0xAA, 0xFF}) {
        Bytes u{};
        u[0] = static_cast<std::uint8_t>(v);
        set_factory({0x00, 0x21, 0x70, 0x00});
        set_user(u);
        decode();
        EXPECT_EQ(settings.lcd_display, v == 0 ? 1 : 2) << v;
    }
}

TEST_F(SettingsBlockTest, ToneBurstCodes)
{
    struct Case {
        std::int16_t tbst;
        std::uint8_t code;
    };
    // Within the list the code is (tbst + 1) % 4, so 3 gives 0 and 4 gives 1. The 9 set before
    // each decode shows that the field is really overwritten.
    for (Case c : {Case{1, 2}, Case{2, 3}, Case{3, 0}, Case{4, 1}}) {
        settings.tbst = c.tbst;
        encode();
        EXPECT_EQ(user()[4], c.code) << c.tbst;
        settings.tbst = 9;
        decode();
        EXPECT_EQ(settings.tbst, c.tbst);
    }
    // Values outside the list.
    settings.tbst = 0;
    // The formula for valid settings does not extend to 0: it is written as 3, the code of setting
    // 2, and the byte 7 below reads back as 2 as well.
    encode();
    EXPECT_EQ(user()[4], 3);
    set_user({0, 0, 0, 0, 0x07, 0, 0, 0});
    decode();
    EXPECT_EQ(settings.tbst, 2);
}

// An IF frequency the decoder does not know never comes back as the value
// the settings held before: it is no code at all, and a write of it gives the
// radio its own bytes back.
TEST_F(SettingsBlockTest, AnUnknownIfFrequencyIsNoCodeButReadsTheRest)
{
    for (std::int16_t before : {1, 2}) {
        settings = {};
        settings.ifreq = before;
        // Only the fourth byte differs from the known 00 30 85 00, so all four bytes have to be
        // compared for a match.
        set_factory({0x00, 0x30, 0x85, 0x01, 0x01, 0x05, 0x00, 0x00});
        set_user({0xAA, 0x01, 0x10, 0x02, 0x01, 0xFF, 0x00, 0x00});
        decode();
        EXPECT_FALSE(if_read);
        EXPECT_EQ(settings.ifreq, 0);
        EXPECT_EQ(settings.hetero, 2);
        EXPECT_EQ(settings.expansion, 6);
        EXPECT_EQ(settings.lcd_display, 2);
        EXPECT_EQ(settings.disp_mode, 2);
        EXPECT_EQ(settings.last_mem, 17);
        EXPECT_EQ(settings.apo, 3);
        EXPECT_EQ(settings.tbst, 4);
        EXPECT_EQ(settings.funclock, 1);
        EXPECT_EQ(settings.endp, 2);

        // A copy, because img is cleared next and encode must not read its source from the image
        // it is writing.
        const Image radio = img;
        img.fill(0);
        encode(&radio);
        // With ifreq 0 and img cleared, the first four bytes can only come from the radio copy.
        // Bytes 4 and 5 agree with hetero 2 and expansion 6 as decoded.
        EXPECT_EQ(factory(), (Bytes{0x00, 0x30, 0x85, 0x01, 0x01, 0x05, 0x00, 0x00}));
    }
    // The two known values.
    set_factory({0x00, 0x30, 0x85, 0x00});
    decode();
    EXPECT_TRUE(if_read);
    EXPECT_EQ(settings.ifreq, 2);
    set_factory({0x00, 0x21, 0x70, 0x00});
    decode();
    EXPECT_TRUE(if_read);
    EXPECT_EQ(settings.ifreq, 1);
}

// Writing the blocks and reading them back returns every setting unchanged:
// each setting over its whole range, while the others step through theirs.
TEST_F(SettingsBlockTest, EverySettingSurvivesWriteAndRead)
{
    using Member = std::int16_t program::Settings::*;
    struct Range {
        Member member;
        std::int16_t last;
    };
    // Each setting runs from 1 to last. The order matters only for the index used in the mixing
    // below.
    const std::vector<Range> ranges = {
        {&program::Settings::lcd_display, 2}, {&program::Settings::disp_mode, 3}, {&program::Settings::bs, 2},
        {&program::Settings::apo, 5},         {&program::Settings::funclock, 2},  {&program::Settings::tbst, 4},
        {&program::Settings::beep, 2},        {&program::Settings::lamp, 2},      {&program::Settings::bell, 2},
        {&program::Settings::power, 2},       {&program::Settings::calltbst, 2},  {&program::Settings::endp, 2},
        {&program::Settings::last_mem, 244},  {&program::Settings::ifreq, 2},     {&program::Settings::hetero, 2},
        {&program::Settings::expansion, 256},
    };
    int step = 0;
    for (const Range& swept : ranges)
        for (std::int16_t v = 1; v <= swept.last; ++v) {
            ++step;
            program::Settings s;
            // The other settings get values from 1 to their own last, shifted by their index. At
            // step 1, last_mem has index 12 and gets 1 + (7 + 12) % 244 = 20. As 7 shares no
            // factor with any last value, each setting passes through its whole range as step
            // grows.
            for (const Range& other : ranges)
                s.*other.member = static_cast<std::int16_t>(1 + (step * 7 + (&other - ranges.data())) % other.last);
            // Set after the loop, which also gave the swept setting a mixed value.
            s.*swept.member = v;
            settings = s;
            encode();
            // Start values again, so a setting that decode does not fill in shows up as a
            // difference.
            settings = program::Settings{};
            decode();
            ASSERT_EQ(settings, s) << "step " << step;
        }
    // This sees the last decode only; at earlier steps an unknown IF frequency would have come
    // back as ifreq 0 and failed the comparison.
    EXPECT_TRUE(if_read);
}

}  // namespace
