/*
 * Runs tables of inputs through the frequency and offset rules: text to value, value to fault,
 * frequency with offset and shift, and values in Hz. An Mhz holds whole megahertz and a fraction
 * counted in 100 Hz, so 450.0125 is {450, 125}. The first tests call the rules directly.
 * FieldCheck then gives texts to the channel validators, which only return a reason, and to the
 * dialogs' checks, which also show it in a panel; both have to arrive at the same text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "channel/frequency.h"
#include "dialogs/edit_panel.h"
#include "support/fixture.h"
#include "support/frequency_rules.h"

using channel::Mhz;

namespace {

constexpr const char* EXPECT_FREQ = "Expecting <digit><digit><digit>.<digit><digit><digit><digit>";
constexpr const char* EXPECT_OFFSET = "Expecting <digit><digit>.<digit><digit><digit><digit>";
constexpr const char* RANGE = "Range: 400.0000-499.9950 in 5/12.5KHz Steps";
constexpr const char* COMBINATION = "Frequency/Offset Combination Invalid";
constexpr const char* BAD_STEP = "Bad step";

// A fraction is on the raster when it is a multiple of 50 or of 125, that is 5 or 12.5 kHz: 375 is
// 3 x 125, while 75 is neither. A whole megahertz is 10000 units and divides by both, so only the
// fraction matters. A fraction of 10000 or more is refused, not carried.
TEST(FrequencyRule, BandAndRaster)
{
    struct Case {
        std::uint16_t mhz, khz;
        bool valid;
    } cases[] = {
        {450, 125, 1},  {450, 50, 1},    {450, 375, 1},  {450, 75, 0},  {450, 25, 0},
        {499, 9950, 1}, {499, 9975, 0},  {500, 0, 0},    {399, 9950, 0}, {400, 0, 1},
        {499, 9999, 0}, {450, 10000, 0}, {450, 10250, 0}, {0, 0, 0},    {65535, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::is_valid_frequency(c.mhz, c.khz), c.valid) << c.mhz << "." << c.khz;
}

// Decimals fill from the left, so .125 is 1250. The whole part is limited by value, not by digits:
// 0450 passes, while 1000 stops at 100 because the next digit would exceed 999. A failed
// conversion still leaves what was read up to the bad character, as 45 for 45x.
TEST(FrequencyRule, ConversionsOfFrequencyAndOffsetTexts)
{
    struct Case {
        const char* text;
        bool offset;  // read as an offset (whole part at most 99)
        int ok;
        Mhz value;    // also the values reached when the conversion fails
    } cases[] = {
        {"450", false, 1, {450, 0}},
        {"450.", false, 1, {450, 0}},
        {"450.1", false, 1, {450, 1000}},
        {"450.125", false, 1, {450, 1250}},
        {"450.0125", false, 1, {450, 125}},
        {"0450.0000", false, 1, {450, 0}},
        {"", false, 1, {0, 0}},
        {".5", false, 1, {0, 5000}},
        {"999.9999", false, 1, {999, 9999}},
        {"450.12500", false, 0, {450, 1250}},  // a fifth decimal
        {"1000.0", false, 0, {100, 0}},        // whole part above 999
        {"45x.0000", false, 0, {45, 0}},
        {"450.1.2", false, 0, {450, 1000}},    // a second point
        {"450.12a", false, 0, {450, 1200}},
        {"5.0000", true, 1, {5, 0}},
        {"05.0125", true, 1, {5, 125}},
        {"99.9999", true, 1, {99, 9999}},
        {"100.0000", true, 0, {10, 0}},        // whole part above 99
        {"099.0", true, 1, {99, 0}},
        {"-5.0000", true, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from a value that no case expects shows that the conversion writes its result
        // even for an empty text, which gives {0, 0}.
        Mhz got{1, 1};
        int ok = c.offset ? channel::convert_offset(c.text, got) : channel::convert_frequency(c.text, got);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(got, c.value) << '"' << c.text << "\" gives " << got.mhz << "." << got.khz;
    }
}

// A pair is at fault as the frequency it reaches.
TEST(FrequencyRule, CombinationWithBorrowAndCarry)
{
    using channel::Fault;
    constexpr Fault OK = Fault::none, BAND = Fault::out_of_band, RASTER = Fault::off_raster;
    // Shift 2 subtracts the offset, 3 adds it and 1 ignores it. Borrow: 450.0000 - 5.0125 leaves
    // 10000 - 125 = 9875 and one megahertz less, so 444.9875. Carry: 9875 + 250 = 10125 gives one
    // more megahertz and 125, so 451.0125. The frequency reached has to be on the raster as well:
    // 125 + 50 = 175 is a multiple of neither step.
    struct Case {
        Mhz freq, offset;
        int shift;
        Fault fault;
    } cases[] = {
        {{499, 9950}, {0, 50}, 3, BAND},   // 500.0000
        {{499, 9950}, {0, 50}, 2, OK},
        {{499, 9950}, {0, 50}, 1, OK},
        {{499, 9950}, {0, 0}, 3, OK},      // no offset: any shift
        {{499, 9950}, {0, 0}, 2, OK},
        {{400, 0}, {0, 50}, 2, BAND},      // 399.9950
        {{450, 0}, {5, 125}, 2, OK},       // borrow: 444.9875
        {{450, 0}, {0, 50}, 2, OK},        // borrow: 449.9950
        {{450, 0}, {50, 0}, 2, OK},        // 400.0000
        {{450, 0}, {50, 50}, 2, BAND},     // 399.9950
        {{450, 9875}, {0, 250}, 3, OK},    // carry: 451.0125
        {{449, 9950}, {49, 50}, 3, OK},    // carry: 499.0000
        {{450, 9950}, {49, 50}, 3, BAND},  // carry: 500.0000
        {{450, 0}, {99, 0}, 3, BAND},      // 549.0000
        {{450, 0}, {99, 0}, 1, OK},
        {{450, 125}, {0, 50}, 3, RASTER},  // 450.0175 is off the raster
        {{450, 125}, {0, 50}, 1, OK},
    };
    for (const Case& c : cases) {
        std::ostringstream what;
        what << c.freq.mhz << "." << c.freq.khz << " shift " << c.shift << " offset " << c.offset.mhz << "."
             << c.offset.khz;
        EXPECT_EQ(test::validate_both(c.freq, c.offset, c.shift), c.fault == OK) << what.str();
        EXPECT_EQ(channel::combination_fault(c.freq, c.offset, c.shift), c.fault) << what.str();
    }
}

// The reason a frequency or an offset is refused; the callers word it their
// own way.
TEST(FrequencyRule, FaultsSayWhy)
{
    using channel::Fault;
    // Limits come before the raster: {5, 75} as a frequency is out of band although its fraction
    // is off the raster too. An offset is too large from 99.9976 on, so 99.9975 is still reported
    // as off the raster. Zero is a valid offset but not a valid frequency.
    struct Case {
        Mhz value;
        Fault as_frequency, as_offset;
    } cases[] = {
        {{450, 125}, Fault::none, Fault::offset_too_large},
        {{400, 0}, Fault::none, Fault::offset_too_large},
        {{399, 9950}, Fault::out_of_band, Fault::offset_too_large},
        {{500, 0}, Fault::out_of_band, Fault::offset_too_large},
        {{450, 10000}, Fault::out_of_band, Fault::offset_too_large},
        {{450, 75}, Fault::off_raster, Fault::offset_too_large},
        {{499, 9975}, Fault::off_raster, Fault::offset_too_large},
        {{0, 0}, Fault::out_of_band, Fault::none},
        {{5, 125}, Fault::out_of_band, Fault::none},
        {{5, 75}, Fault::out_of_band, Fault::off_raster},
        {{99, 9950}, Fault::out_of_band, Fault::none},
        {{99, 9975}, Fault::out_of_band, Fault::off_raster},  // the largest an offset column holds
        {{99, 9976}, Fault::out_of_band, Fault::offset_too_large},
        {{100, 0}, Fault::out_of_band, Fault::offset_too_large},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(channel::frequency_fault(c.value), c.as_frequency) << c.value.mhz << "." << c.value.khz;
        EXPECT_EQ(channel::offset_fault(c.value), c.as_offset) << c.value.mhz << "." << c.value.khz;
    }
}

// Values in Hz: digits below 100 Hz are dropped from the value but not from
// the rules.
TEST(FrequencyRule, ValuesInHz)
{
    using channel::Fault;
    struct Case {
        // 64 bits, because 65986000000 does not fit in 32. It is 65986 MHz, and 65986 - 65536 =
        // 450 is what 16 bits would be left with, so the conversion has to hold at 65535.
        std::uint64_t hz;
        Mhz value;
        Fault as_frequency, as_offset;
    } cases[] = {
        {450012500, {450, 125}, Fault::none, Fault::offset_too_large},
        {450000010, {450, 0}, Fault::off_raster, Fault::offset_too_large},
        {450000099, {450, 0}, Fault::off_raster, Fault::offset_too_large},
        {499995000, {499, 9950}, Fault::none, Fault::offset_too_large},
        {499997500, {499, 9975}, Fault::off_raster, Fault::offset_too_large},
        {500000000, {500, 0}, Fault::out_of_band, Fault::offset_too_large},
        {399999999, {399, 9999}, Fault::out_of_band, Fault::offset_too_large},
        {65986000000ull, {65535, 0}, Fault::out_of_band, Fault::offset_too_large},  // not 450 MHz wrapped round
        {0, {0, 0}, Fault::out_of_band, Fault::none},
        {5000000, {5, 0}, Fault::out_of_band, Fault::none},
        {5002500, {5, 25}, Fault::out_of_band, Fault::off_raster},
        {99995000, {99, 9950}, Fault::out_of_band, Fault::none},
        {99995010, {99, 9950}, Fault::out_of_band, Fault::off_raster},
        {99997500, {99, 9975}, Fault::out_of_band, Fault::off_raster},
        {99997510, {99, 9975}, Fault::out_of_band, Fault::offset_too_large},
        {99998000, {99, 9980}, Fault::out_of_band, Fault::offset_too_large},
    };
    for (const Case& c : cases) {
        // The converted value is not enough to judge by: 450000010 Hz also gives {450, 0}, which
        // is valid, and only the Hz form still sees the 10 Hz that put it off the raster. In the
        // same way 99997510 exceeds the offset limit while {99, 9975} does not.
        EXPECT_EQ(channel::mhz_from_hz(c.hz), c.value) << c.hz;
        EXPECT_EQ(channel::frequency_fault_hz(c.hz), c.as_frequency) << c.hz;
        EXPECT_EQ(channel::offset_fault_hz(c.hz), c.as_offset) << c.hz;
    }
}

// The field checks, with the message each failure shows: the rules give
// the reason, the dialog's checks show it.
struct FieldCheck : test::ScreenTest {
    struct Case {
        const char* freq;
        const char* offset;
        int shift;
        const char* result;  // the normalised text, or the message of the failure
    };

    void check(bool offset_field, const Case& c)
    {
        // Normalised values begin with a digit and messages with a letter. The position must be 0,
        // as RANGE also contains digits, but later in the text.
        bool failure = std::string(c.result).find_first_of("0123456789") != 0;
        // One test runs many cases on the same terminal, and the panels are counted for this case
        // alone.
        term.waits.clear();
        // The rule itself only says why.
        base::Result<std::string> rule = offset_field ? channel::validate_offset(c.freq, c.offset, c.shift)
                                                      : channel::validate_frequency(c.freq, c.offset, c.shift);
        EXPECT_TRUE(term.waits.empty()) << "the rule showed a panel";
        EXPECT_EQ(rule.ok() ? *rule : rule.error().text, c.result);
        EXPECT_EQ(rule.ok(), !failure);
        if (failure) term.push(ui::key::ENTER);  // dismisses the error panel
        std::optional<std::string> checked = offset_field ? dialogs::checked_offset(c.freq, c.offset, c.shift)
                                                          : dialogs::checked_frequency(c.freq, c.offset, c.shift);
        int ok = checked.has_value();
        std::string formatted = checked.value_or("unchanged");
        std::string what = std::string(c.freq) + " / " + c.offset + " shift " + std::to_string(c.shift);
        if (failure) {
            EXPECT_EQ(ok, 0) << what;
            EXPECT_EQ(formatted, "unchanged") << what;
            // A failed ASSERT leaves only this function, so the caller's loop goes on with the
            // next case.
            ASSERT_EQ(term.waits.size(), 1u) << what;
            EXPECT_TRUE(term.saw(c.result)) << what << " should show " << c.result;
            EXPECT_TRUE(term.saw("ERROR")) << what;
        } else {
            EXPECT_EQ(ok, 1) << what;
            EXPECT_EQ(formatted, c.result) << what;
            EXPECT_TRUE(term.waits.empty()) << what << " showed a panel";
        }
        EXPECT_TRUE(term.script_empty()) << what;
    }
};

// A text of the wrong form gets its own message even when the number is also out of range, as
// 1000.0 does; band and raster share RANGE. An empty text reads as 0.0000, so it fails on range,
// not on form. 450 + 99 = 549 is refused with shift 3 but passes with 1, which ignores the offset.
TEST_F(FieldCheck, Frequency)
{
    const Case cases[] = {
        {"450", "00.0000", 1, "450.0000"},
        {"450.", "00.0000", 1, "450.0000"},
        {"450.125", "00.0000", 1, "450.1250"},
        {"0450.0000", "00.0000", 1, "450.0000"},
        {"499.9950", "00.0000", 1, "499.9950"},
        {"400", "00.0000", 1, "400.0000"},
        {"450.12500", "00.0000", 1, EXPECT_FREQ},
        {"1000.0", "00.0000", 1, EXPECT_FREQ},
        {"450,0000", "00.0000", 1, EXPECT_FREQ},
        {"499.9975", "00.0000", 1, RANGE},
        {"500.0000", "00.0000", 1, RANGE},
        {"399.9950", "00.0000", 1, RANGE},
        {"450.0075", "00.0000", 1, RANGE},
        {"", "00.0000", 1, RANGE},
        {"499.9950", "00.0050", 3, COMBINATION},
        {"499.9950", "00.0050", 2, "499.9950"},
        {"499.9950", "00.0000", 3, "499.9950"},
        {"400.0000", "00.0050", 2, COMBINATION},
        {"450.0000", "05.0125", 2, "450.0000"},
        {"450.0000", "99.0000", 3, COMBINATION},
        {"450.0000", "99.0000", 1, "450.0000"},
    };
    for (const Case& c : cases) check(false, c);
}

// The offset comes back with two whole digits and four decimals, and an empty one counts as zero.
// A bad step is reported ahead of a bad pair: 450 + 5.0075 is off the raster as well, yet the
// message is BAD_STEP. Subtracting 50.0050 reaches 399.9950, just under the band.
TEST_F(FieldCheck, Offset)
{
    const Case cases[] = {
        {"450.0000", "5.0000", 1, "05.0000"},
        {"450.0000", "5", 3, "05.0000"},
        {"450.0000", "05.0125", 2, "05.0125"},
        {"450.0000", "00.0050", 3, "00.0050"},
        {"450.0000", "", 1, "00.0000"},
        {"450.0000", "100.0000", 1, EXPECT_OFFSET},
        {"450.0000", "05.00001", 1, EXPECT_OFFSET},
        {"450.0000", "5 MHz", 1, EXPECT_OFFSET},
        {"450.0000", "05.0075", 1, BAD_STEP},
        {"450.0000", "05.0075", 3, BAD_STEP},
        {"499.9950", "00.0050", 3, COMBINATION},
        {"499.9950", "00.0050", 2, "00.0050"},
        {"400.0000", "00.0050", 2, COMBINATION},
        {"450.0000", "99.0000", 3, COMBINATION},
        {"450.0000", "50.0050", 2, COMBINATION},
    };
    for (const Case& c : cases) check(true, c);
}

}  // namespace
