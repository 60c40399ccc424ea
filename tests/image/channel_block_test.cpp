/*
 * Checks the codec that turns a channel's record, a string, into its eight-byte block of a radio
 * image and back. The fixture owns a table that starts blank for each test: put() fills a record
 * from fields, encode() makes its bytes, and decode() writes into the same table. Since decoding
 * overwrites the record, tests copy out the expected text first. One fixed example block is
 * compared byte for byte, then altered to provoke each error number, and RoundTrip carries the
 * same steps over wide ranges of frequencies, offsets, tones and steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "channel/frequency.h"
#include "channel/record.h"
#include "channel/document.h"
#include "image/channel_block.h"
#include "image/decode.h"
#include "image/layout.h"
#include "support/frequency_rules.h"

using namespace image;

namespace {

using Bytes = std::array<std::uint8_t, PAGE_SIZE>;

// 450.1250 MHz, plus shift, offset 05.0000, TSQ, TSQ 88.5, ENC 100.0, step 12.5.
channel::Fields example()
{
    channel::Fields f;
    f.freq = "450.1250";
    // The selects count from 1. This one stands for the last two digits of the frequency, 00, 25,
    // 50 or 75, so it must agree with the text above: .1250 ends in 50, which is 3.
    f.freq_select = 3;
    f.offset = "05.0000";
    f.offset_select = 1;
    f.shift_select = 3;
    f.ctcss_select = 3;
    f.tsq_select = 8;
    f.enc_select = 12;
    f.step_select = 3;
    return f;
}

// Byte 0 is the step select less one. Byte 1, 0xA4, packs three values: freq_select less one (2)
// in the top two bits, shift_select less one (2) in the next two, and the hundreds of MHz (4) in
// the low digit. Bytes 2 and 3 carry the digits 50 and 12. Byte 4 has offset_select less one above
// the six-bit TSQ tone code, bytes 5 and 6 the offset's digits 05 and 00, and byte 7 ctcss_select
// less one (2) above the ENC tone code (4).
constexpr Bytes EXAMPLE = {0x02, 0xA4, 0x50, 0x12, 0x00, 0x05, 0x00, 0x84};

struct ChannelBlockTest : ::testing::Test {
    channel::Table table = channel::blank_table();
    // Hands out a reference into the table, so put() and decode() change what write_pages() builds
    // its image from.
    std::string& record(int n) { return table[static_cast<std::size_t>(n)]; }
    void put(int n, const channel::Fields& f) { record(n) = channel::merge_channel(n, f); }
    Bytes encode(int n)
    {
        Bytes b;
        // No expected block holds 0xEE throughout, so a byte left unwritten shows up in the
        // comparison instead of passing as a zero.
        b.fill(0xEE);  // the encoder writes every byte
        channel_send_data_set(record(n), Block(b));
        return b;
    }
    // 0 when the record was set, else the error number.
    int decode(int n, const Bytes& b) { return channel_rev_data_read(n, ConstBlock(b), record(n)); }
    // The page list of a write of the table.
    PageList write_pages()
    {
        channel::Document doc;
        doc.channels = table;
        PageList pages;
        // The list is derived from the finished image, so lock bits and page addresses are tested
        // together with the encoder.
        pages.list_write_pages(build_write_image(doc));
        return pages;
    }
};

TEST_F(ChannelBlockTest, TheExampleChannelEncodesToItsBlockAndBack)
{
    put(12, example());
    EXPECT_EQ(encode(12), EXAMPLE);
    PageList pages = write_pages();
    EXPECT_TRUE(pages.lock_bit(12));
    // Six fixed pages come first, so one channel in use makes seven, and its page stands at index
    // 6.
    EXPECT_EQ(pages.write_last, 7);
    EXPECT_EQ(pages.ACCESS_ADDRESS[6], channel_offset(12));

    const std::string expect = record(12);
    // Blanked first, so that the match below can only come from decoding.
    record(12) = channel::blank_record(12);
    EXPECT_EQ(decode(12, EXAMPLE), 0);
    EXPECT_EQ(record(12), expect);
}

TEST_F(ChannelBlockTest, ABlankChannelIsEightZeroBytesBothWays)
{
    EXPECT_EQ(encode(9), Bytes{});
    PageList pages = write_pages();
    EXPECT_FALSE(pages.lock_bit(9));
    EXPECT_EQ(pages.write_last, WRITE_FIXED_PAGES);

    // Byte 1 alone decides: a block with only byte 1 zero is still empty.
    put(9, example());
    Bytes b = EXAMPLE;
    // A channel in the band has 4 as its hundreds digit, so byte 1 is never zero for a valid
    // channel and can serve as the mark of an empty one.
    b[1] = 0;
    EXPECT_EQ(decode(9, b), 0);
    EXPECT_EQ(record(9), channel::blank_record(9));
}

TEST_F(ChannelBlockTest, ChannelsInUseAreListedInAscendingOrder)
{
    put(200, example());
    put(5, example());
    PageList pages = write_pages();
    EXPECT_EQ(pages.write_last, 8);
    // Channel pages start at 96 and are 8 bytes apart: 96 + 8 * 5 = 136 and 96 + 8 * 200 = 1696.
    // Channel 200 was filled first, yet comes second.
    EXPECT_EQ(pages.ACCESS_ADDRESS[6], 136);
    EXPECT_EQ(pages.ACCESS_ADDRESS[7], 1696);
}

TEST_F(ChannelBlockTest, ToneCodes)
{
    struct Case {
        int index;
        std::uint8_t code;
    };
    // The code is the index less 8, wrapped round at 39: index 12 gives 4, and index 1 gives -7 +
    // 39 = 32.
    for (Case c : {Case{8, 0}, Case{1, 32}, Case{38, 30}, Case{7, 38}, Case{12, 4}}) {
        EXPECT_EQ(tone_code(c.index), c.code) << c.index;
        EXPECT_EQ(tone_index(c.code), c.index) << int(c.code);
    }
    // Six bits reach up to 63, so codes from 39 on are a second spelling of code less 39: 40 reads
    // as 1, index 9, and 63 as 24, index 32.
    EXPECT_EQ(tone_index(40), 9);
    EXPECT_EQ(tone_index(63), 32);
    EXPECT_EQ(tone_index(31), 39);  // names no tone
    for (int i = 1; i <= 38; ++i) EXPECT_EQ(tone_index(tone_code(i)), i) << i;
}

// Each block is the example with some bytes changed.
struct Rejected {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    int error;
};

const std::vector<Rejected> REJECTED = {
    {"hundreds of MHz 0xA", {{1, 0x0A}}, 1},
    {"tens of MHz 0xA", {{1, 0x04}, {2, 0xA0}}, 1},
    {"units of MHz 0xF", {{2, 0x5F}}, 1},
    {"100 kHz digit 0xA", {{3, 0xA2}}, 1},
    {"10 kHz digit 0xB", {{3, 0x1B}}, 1},
    {"a bad digit and a bad shift: the digit counts", {{1, 0x3A}}, 1},
    {"400.0025, off the raster", {{1, 0x44}, {2, 0x00}, {3, 0x00}}, 2},
    {"500.0000, above the band", {{1, 0x05}, {2, 0x00}, {3, 0x00}}, 2},
    {"399.9900, below the band", {{1, 0x03}, {2, 0x99}, {3, 0x99}}, 2},
    {"offset 100 kHz digit 0xA", {{6, 0xA0}}, 3},
    {"offset 10 kHz digit 0xC", {{6, 0x0C}}, 3},
    {"offset tens of MHz 0xA", {{5, 0xA0}}, 4},
    {"offset units of MHz 0xF", {{5, 0x0F}}, 4},
    {"shift code 3", {{1, 0xB4}}, 5},
    {"CTCSS code 3", {{7, 0xC4}}, 5},
    {"TSQ tone code 31", {{4, 0x1F}}, 6},
    {"ENC tone code 31", {{7, 0x9F}}, 6},
    {"499.9950 plus 00.0050", {{1, 0xA4}, {2, 0x99}, {3, 0x99}, {4, 0x80}, {5, 0x00}, {6, 0x00}}, 7},
    {"400.0000 minus 00.0050", {{1, 0x14}, {2, 0x00}, {3, 0x00}, {4, 0x80}, {5, 0x00}, {6, 0x00}}, 7},
};

TEST_F(ChannelBlockTest, InvalidBlocksAreRejectedWithTheirNumber)
{
    int channel = 0;
    for (const Rejected& r : REJECTED) {
        SCOPED_TRACE(r.what);
        channel = (channel * 7 + 5) % CHANNEL_COUNT;  // 5, 40, 45, ...
        Bytes b = EXAMPLE;
        for (auto [at, value] : r.bytes) b[at] = value;
        // The check alone and the decoder below must give the same number.
        EXPECT_EQ(check_channel_block(ConstBlock(b)), r.error);

        put(channel, example());
        const std::string before = record(channel);
        EXPECT_EQ(decode(channel, b), r.error);
        EXPECT_EQ(record(channel), before);  // the codec leaves the caller's record alone
    }
}

TEST_F(ChannelBlockTest, TheMessageNamesTheChannelInPlainDecimal)
{
    // Both ends of the table and a single digit show that the number is not padded with zeros.
    for (int n : {5, 0, 243})
        EXPECT_EQ(block_error_text(n, 5), "Invalid Data; Channel " + std::to_string(n) + " / error No.5");
}

// A whole image: a refused block arrives blank (never as what the table held
// before), with its message in channel order, and is not counted as taken.
TEST_F(ChannelBlockTest, ARefusedBlockOfAnImageArrivesBlankWithItsMessage)
{
    put(3, example());
    put(4, example());
    put(6, example());
    channel::Document doc;
    doc.channels = table;
    Image img = build_write_image(doc);
    // Changed after the image was built, so the lock bits of channels 4 and 6 stay set and the
    // decoder still meets both as channels in use.
    channel_block(img, 4)[1] = 0xB4;  // shift code 3
    channel_block(img, 6)[4] = 0x1F;  // tone code 31
    Decoded d = decode_image(img);
    EXPECT_EQ(d.document.channels[3], record(3));
    EXPECT_EQ(d.document.channels[4], channel::blank_record(4));
    EXPECT_EQ(d.document.channels[6], channel::blank_record(6));
    EXPECT_EQ(d.taken, 1);
    const std::vector<Finding> want = {{4, 5, "Invalid Data; Channel 4 / error No.5", true},
                                       {6, 6, "Invalid Data; Channel 6 / error No.6", true}};
    EXPECT_EQ(d.findings, want);
}

// Encoding then decoding returns every record unchanged, and the block of the
// decoded record is the block encoded.
struct RoundTrip : ChannelBlockTest {
    int checked = 0;
    void check(int n, const channel::Fields& f)
    {
        put(n, f);
        const std::string rec = record(n);
        Bytes b = encode(n);
        ASSERT_EQ(check_channel_block(ConstBlock(b)), 0) << rec;
        // Without this, a decoder that did nothing would pass, as the record would still hold the
        // text put there.
        record(n) = channel::blank_record(n);
        ASSERT_EQ(decode(n, b), 0) << rec;
        ASSERT_EQ(record(n), rec);
        ASSERT_EQ(encode(n), b) << rec;
        // Reached only when every assertion above held, so the totals in the tests count completed
        // round trips.
        ++checked;
    }
};

// The precision in the format pads with zeros. The fraction counts units of 100 Hz: 450 and 1250
// give "450.1250", and a fraction of 0 still gives four digits.
std::string text4(const char* fmt, int whole, int fraction)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, fmt, whole, fraction);
    return buf;
}

TEST_F(RoundTrip, EveryValidFrequencyWithVaryingFields)
{
    int i = 0;
    for (int mhz = 400; mhz <= 499; ++mhz)
        for (int khz = 0; khz <= 9975; khz += 25) {
            // Steps of 2.5 kHz include points off the radio's raster; of the 400 in each MHz, 240
            // remain.
            if (!test::is_valid_frequency(static_cast<std::uint16_t>(mhz), static_cast<std::uint16_t>(khz)))
                continue;
            ++i;
            channel::Fields f;
            f.freq = text4("%3.3d.%4.4d", mhz, khz);
            f.freq_select = 1 + khz % 100 / 25;
            // 37 shares no factor with 400, so any 400 successive values of i go through every
            // offset fraction once.
            int omhz = i % 100, okhz = (i * 37) % 400 * 25;
            f.offset = text4("%2.2d.%4.4d", omhz, okhz);
            f.offset_select = 1 + okhz % 100 / 25;
            f.shift_select = 1 + i % 3;
            channel::Mhz fm{static_cast<std::uint16_t>(mhz), static_cast<std::uint16_t>(khz)};
            channel::Mhz om{static_cast<std::uint16_t>(omhz), static_cast<std::uint16_t>(okhz)};
            // An offset that would carry the shifted frequency out of the band is kept, but
            // without a shift, so the raster point is still tested.
            if (!test::validate_both(fm, om, f.shift_select)) f.shift_select = 1;
            f.ctcss_select = 1 + i / 3 % 3;
            f.tsq_select = 1 + i % 38;
            f.enc_select = 1 + i * 7 % 38;
            f.step_select = 1 + i / 5 % 8;
            check(i % CHANNEL_COUNT, f);
            // An ASSERT in check() returns from check() only; the loops have to be stopped here.
            if (HasFatalFailure()) return;
        }
    EXPECT_EQ(checked, 24000);  // 100 MHz of 240 raster points each
}

TEST_F(RoundTrip, EveryOffsetInEveryDirection)
{
    for (int omhz = 0; omhz <= 99; ++omhz)
        for (int okhz = 0; okhz <= 9975; okhz += 25)
            for (int shift = 1; shift <= 3; ++shift) {
                channel::Fields f;
                // Minus starts from the top of the band and plus from the bottom, which leaves
                // each direction the most room for large offsets.
                f.freq = shift == 2 ? "499.9950" : "400.0000";
                f.freq_select = shift == 2 ? 3 : 1;
                f.offset = text4("%2.2d.%4.4d", omhz, okhz);
                f.offset_select = 1 + okhz % 100 / 25;
                f.shift_select = shift;
                channel::Mhz fm{static_cast<std::uint16_t>(shift == 2 ? 499 : 400),
                                static_cast<std::uint16_t>(shift == 2 ? 9950 : 0)};
                channel::Mhz om{static_cast<std::uint16_t>(omhz), static_cast<std::uint16_t>(okhz)};
                if (!test::validate_both(fm, om, shift)) continue;
                check(omhz, f);
                if (HasFatalFailure()) return;
            }
    // One direction has at most 100 * 400 = 40000 offsets, so a larger count proves that more than
    // one was tested.
    EXPECT_GT(checked, 40000);
}

TEST_F(RoundTrip, EveryToneModeAndStep)
{
    for (int ctcss = 1; ctcss <= 3; ++ctcss)
        for (int tsq = 1; tsq <= 38; ++tsq)
            for (int enc = 1; enc <= 38; ++enc)
                for (int step = 1; step <= 8; ++step) {
                    channel::Fields f = example();
                    f.ctcss_select = ctcss;
                    f.tsq_select = tsq;
                    f.enc_select = enc;
                    f.step_select = step;
                    // Sums run from 2 to 76, all of them channels of the table.
                    check(enc + tsq, f);
                    if (HasFatalFailure()) return;
                }
    EXPECT_EQ(checked, 3 * 38 * 38 * 8);
}

// Every value of every byte, the rest as in the example: a block either
// decodes to a record that encodes to the same block (up to the bits the
// reader ignores and the second spelling of the tone codes), or is rejected
// with its error number and leaves the record alone.
TEST_F(ChannelBlockTest, EveryByteValueEitherDecodesFaithfullyOrIsRejected)
{
    put(1, example());
    const std::string keep = record(1);
    for (std::size_t at = 0; at < PAGE_SIZE; ++at)
        for (int v = 0; v < 256; ++v) {
            Bytes b = EXAMPLE;
            b[at] = static_cast<std::uint8_t>(v);
            int error = check_channel_block(ConstBlock(b));
            if (error) {
                // No restoring is needed after a refusal, since the record must be unchanged; the
                // two accepted paths below put it back themselves.
                ASSERT_EQ(decode(1, b), error);
                ASSERT_EQ(record(1), keep);
                continue;
            }
            ASSERT_EQ(decode(1, b), 0) << at << " " << v;
            if (b[1] == 0) {
                ASSERT_EQ(record(1), channel::blank_record(1));
                record(1) = keep;
                continue;
            }
            Bytes expect = b;
            // The reader takes only the low three bits of byte 0, the step, so the others come
            // back as zero.
            expect[0] &= 0x07;
            // Tone codes from 39 on are written back in their first spelling. The six low bits are
            // at least 39 here, so the subtraction never borrows from the two bits above: 0xA8
            // (code 40) becomes 0x81 (code 1).
            for (std::size_t t : {4u, 7u})
                if ((expect[t] & 0x3F) >= 39) expect[t] = static_cast<std::uint8_t>(expect[t] - 39);
            ASSERT_EQ(encode(1), expect) << at << " " << v;
            record(1) = keep;
        }
}

}  // namespace
