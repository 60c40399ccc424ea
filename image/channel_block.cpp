/*
 * Converts a channel between its text record and the packed block of the image, and checks blocks
 * before they are turned into text. Selections count from 1 in the record's fields and from 0 in
 * the block. A blank record is written as zeros, and a block whose byte 1 is zero is read as
 * blank. channel_rev_data_read relies on check_channel_block to refuse values that the record
 * could not express.
 */
#include "image/channel_block.h"

#include <new>
#include <string>

#include "channel/frequency.h"
#include "channel/record.h"
#include "os/memory_failure.h"
#include "text/format.h"

namespace image {

namespace {

// The fields of a channel block.
struct ChannelFields {
    // The raw values of the bits. A digit may be as high as 15 until check_channel_block has
    // passed the block.
    std::uint8_t step, freq_mhz_100, shift, freq_select, freq_mhz_1, freq_mhz_10;
    std::uint8_t freq_khz_10, freq_khz_100, tsq, offset_select, offset_mhz_1, offset_mhz_10;
    std::uint8_t offset_khz_10, offset_khz_100, enc, ctcss;
};

// Splits the bytes without judging them. Byte 1 = 0x54 gives hundreds digit 4, shift 1 and
// freq_select 1. The upper five bits of byte 0 are ignored.
ChannelFields unpack(ConstBlock b)
{
    ChannelFields c{};
    c.step = b[0] & 0x07;
    c.freq_mhz_100 = b[1] & 0x0F;
    c.shift = (b[1] >> 4) & 0x03;
    c.freq_select = (b[1] >> 6) & 0x03;
    c.freq_mhz_1 = b[2] & 0x0F;
    c.freq_mhz_10 = b[2] >> 4;
    c.freq_khz_10 = b[3] & 0x0F;
    c.freq_khz_100 = b[3] >> 4;
    c.tsq = b[4] & 0x3F;
    c.offset_select = (b[4] >> 6) & 0x03;
    c.offset_mhz_1 = b[5] & 0x0F;
    c.offset_mhz_10 = b[5] >> 4;
    c.offset_khz_10 = b[6] & 0x0F;
    c.offset_khz_100 = b[6] >> 4;
    c.enc = b[7] & 0x3F;
    c.ctcss = (b[7] >> 6) & 0x03;
    return c;
}

std::uint8_t nibbles(unsigned high, unsigned low)
{
    return static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
}

// The digit value of text[pos], kept to 4 bits; a missing character is 0.
unsigned digit(const std::string& text, std::size_t pos)
{
    if (pos >= text.size()) return 0;
    // The mask also turns a space into 0, as 32 - 48 = -16 has four zero bits at its end.
    return static_cast<unsigned>(text[pos] - '0') & 0x0F;
}

// Maps selections 1 to 4 to 0 to 3.
unsigned two_bits(int selection) { return static_cast<unsigned>(selection - 1) & 0x03; }

// What the select bits add below the 10 kHz digit, in units of 100 Hz: 25 is 2.5 kHz.
constexpr std::uint16_t FINE[4] = {0, 25, 50, 75};

// The second number counts units of 100 Hz. Digits 4, 3, 3, 9, 2 with freq_select 1 give 433 and
// 9000 + 200 + 25 = 9225, that is 433.9225 MHz.
channel::Mhz frequency_of(const ChannelFields& c)
{
    return {static_cast<std::uint16_t>(100 * c.freq_mhz_100 + 10 * c.freq_mhz_10 + c.freq_mhz_1),
            static_cast<std::uint16_t>(1000 * c.freq_khz_100 + 100 * c.freq_khz_10 + FINE[c.freq_select])};
}

channel::Mhz offset_of(const ChannelFields& c)
{
    return {static_cast<std::uint16_t>(10 * c.offset_mhz_10 + c.offset_mhz_1),
            static_cast<std::uint16_t>(1000 * c.offset_khz_100 + 100 * c.offset_khz_10 +
                                       FINE[c.offset_select])};
}

constexpr std::uint8_t NO_TONE_CODE = 31;

}  // namespace

// The codes are rotated against the list: indexes 1 to 7 become 32 to 38, while 8 becomes 0 and 38
// becomes 30. tone_index turns them back, so both must change together.
std::uint8_t tone_code(int index)
{
    int code = index >= 8 ? index - 8 : index + 31;
    return static_cast<std::uint8_t>(code & 0x3F);
}

int tone_index(std::uint8_t code)
{
    code &= 0x3F;
    return code <= 31 ? code + 8 : code - 31;
}

// The digit positions skip the decimal point, at 3 in the frequency and at 2 in the offset.
// "433.92" with freq_select 2 and shift_select 1 gives bytes 1 to 3 as 0x44, 0x33, 0x92.
void channel_send_data_set(const std::string& record, Block block)
{
    // Starts as zeros, which is already the finished block for a blank record.
    std::array<std::uint8_t, PAGE_SIZE> b{};
    if (!channel::is_blank_record(record)) {
        channel::Fields f;
        channel::split_channel(record, f);
        b[0] = static_cast<std::uint8_t>(static_cast<unsigned>(f.step_select - 1) & 0x07);
        b[1] = static_cast<std::uint8_t>((two_bits(f.freq_select) << 6) | (two_bits(f.shift_select) << 4) |
                                         digit(f.freq, 0));
        b[2] = nibbles(digit(f.freq, 1), digit(f.freq, 2));
        b[3] = nibbles(digit(f.freq, 4), digit(f.freq, 5));
        b[4] = static_cast<std::uint8_t>((two_bits(f.offset_select) << 6) | tone_code(f.tsq_select));
        b[5] = nibbles(digit(f.offset, 0), digit(f.offset, 1));
        b[6] = nibbles(digit(f.offset, 3), digit(f.offset, 4));
        b[7] = static_cast<std::uint8_t>((two_bits(f.ctcss_select) << 6) | tone_code(f.enc_select));
    }
    std::copy(b.begin(), b.end(), block.begin());
}

// Returns 0 or the code of the first fault. The digits are tested before the numbers built from
// them, and the combination comes last because it needs a valid frequency, offset and shift.
int check_channel_block(ConstBlock block)
{
    // Such a block counts as blank, whatever its other bytes hold.
    if (block[1] == 0) return 0;
    ChannelFields c = unpack(block);
    if (c.freq_mhz_100 > 9 || c.freq_mhz_10 > 9 || c.freq_mhz_1 > 9 || c.freq_khz_100 > 9 ||
        c.freq_khz_10 > 9)
        return BAD_FREQ_DIGIT;
    channel::Mhz freq = frequency_of(c);
    if (channel::frequency_fault(freq) != channel::Fault::none) return BAD_FREQUENCY;
    if (c.offset_khz_100 > 9 || c.offset_khz_10 > 9) return BAD_OFFSET_KHZ_DIGIT;
    if (c.offset_mhz_10 > 9 || c.offset_mhz_1 > 9) return BAD_OFFSET_MHZ_DIGIT;
    channel::Mhz offset = offset_of(c);
    // Two bits can hold 3, but just the values 0 to 2 are accepted here.
    if (c.shift == 3 || c.ctcss == 3) return BAD_CODE;
    if (c.tsq == NO_TONE_CODE || c.enc == NO_TONE_CODE) return BAD_TONE;
    if (channel::combination_fault(freq, offset, c.shift + 1) != channel::Fault::none) return BAD_COMBINATION;
    return 0;
}

// Fills record and returns 0, or returns the error and leaves record unchanged. number goes into
// the record and plays no part in the check.
int channel_rev_data_read(int number, ConstBlock block, std::string& record)
{
    try {
        if (block[1] == 0) {
            record = channel::blank_record(number);
            return 0;
        }
        // Must come before the formatting: a digit value of 12 would print as two characters and
        // shift all that follow.
        if (int error = check_channel_block(block)) return error;
        ChannelFields c = unpack(block);
        channel::Fields f;
        f.freq = text::format("%1.1d%1.1d%1.1d.%1.1d%1.1d", c.freq_mhz_100, c.freq_mhz_10, c.freq_mhz_1,
                            c.freq_khz_100, c.freq_khz_10);
        f.freq_select = c.freq_select + 1;
        f.offset = text::format("%1.1d%1.1d.%1.1d%1.1d", c.offset_mhz_10, c.offset_mhz_1, c.offset_khz_100,
                              c.offset_khz_10);
        f.offset_select = c.offset_select + 1;
        f.shift_select = c.shift + 1;
        f.ctcss_select = c.ctcss + 1;
        f.tsq_select = tone_index(c.tsq);
        f.enc_select = tone_index(c.enc);
        f.step_select = c.step + 1;
        record = channel::merge_channel(number, f);
        return 0;
    } catch (const std::bad_alloc&) {
        os::memory_failure("EEPROM_S", __FILE__, __LINE__);
    }
}

std::string block_error_text(int number, int error)
{
    return text::format("Invalid Data; Channel %d / error No.%d", number, error);
}

}  // namespace image
