/*
 * Reads frequency and offset texts, checks them against band and raster, and checks the frequency
 * reached after a shift. Values from text and values in Hz both become Mhz pairs, so they meet in
 * check_frequency and check_offset. The validate functions chain reading, range check and
 * combination check, and give the text back in fixed width, which the record columns rely on.
 */
#include "channel/frequency.h"

#include <cstdio>

namespace channel {

namespace {

// In 100 Hz units 12.5 kHz is 125 and 5 kHz is 50: fractions 0.0125 and 0.0050 pass, 0.0075 does
// not. The fraction alone is enough, as both steps divide a whole megahertz.
bool on_raster(std::uint16_t khz) { return khz % 125 == 0 || khz % 50 == 0; }

bool convert(std::string_view text, Mhz& out, std::uint16_t whole_limit)
{
    out = Mhz{};
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        // Tested before the next digit is taken: with limit 999, 45 may grow to 450, but a further
        // digit after 450 is refused (4500). This also keeps the 16-bit value from overflowing.
        if (out.mhz * 10 > whole_limit) return false;
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out.mhz = static_cast<std::uint16_t>(out.mhz * 10 + (c - '0'));
    }
    if (i < text.size() && text[i] == '.') ++i;
    std::uint16_t weight = 10000;
    for (; i < text.size(); ++i) {
        // The weights run 1000, 100, 10, 1, so .125 gives 1250, and a fifth decimal is refused,
        // even a zero.
        weight = static_cast<std::uint16_t>(weight / 10);
        if (weight == 0) return false;
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out.khz = static_cast<std::uint16_t>(out.khz + (c - '0') * weight);
    }
    return true;
}

Fault check_frequency(Mhz f, bool cut)
{
    if (f.mhz < BAND_EDGE.mhz || f.mhz > BAND_TOP_MHZ || f.khz > 9999) return Fault::out_of_band;
    if (cut || !on_raster(f.khz)) return Fault::off_raster;
    return Fault::none;
}

Fault check_offset(Mhz o, bool cut)
{
    if (o > MAX_OFFSET || (o == MAX_OFFSET && cut)) return Fault::offset_too_large;
    if (cut || !on_raster(o.khz)) return Fault::off_raster;
    return Fault::none;
}

}  // namespace

Fault frequency_fault(Mhz freq) { return check_frequency(freq, false); }

Fault offset_fault(Mhz offset) { return check_offset(offset, false); }

Fault combination_fault(Mhz f, Mhz o, int shift)
{
    if (o.mhz == 0 && o.khz == 0) return Fault::none;
    if (shift == 1) return Fault::none;
    std::uint16_t mhz = f.mhz;
    std::uint16_t khz = f.khz;
    if (shift == 2) {
        // 450.0000 minus 5.0250 borrows: 449 and 10000, then 444 and 9750.
        if (khz < o.khz) {
            mhz = static_cast<std::uint16_t>(mhz - 1);
            khz = static_cast<std::uint16_t>(khz + 10000);
        }
        mhz = static_cast<std::uint16_t>(mhz - o.mhz);
        khz = static_cast<std::uint16_t>(khz - o.khz);
    } else {
        khz = static_cast<std::uint16_t>(khz + o.khz);
        if (khz > 9999) {
            khz = static_cast<std::uint16_t>(khz - 10000);
            mhz = static_cast<std::uint16_t>(mhz + 1);
        }
        mhz = static_cast<std::uint16_t>(mhz + o.mhz);
    }
    // Two values on the raster can add up to one off it: 450.0125 plus 5.0050 gives 455.0175, so
    // band and raster are both checked again.
    return frequency_fault({mhz, khz});
}

Mhz mhz_from_hz(std::uint64_t hz)
{
    std::uint64_t mhz = hz / 1000000;
    // Without the limit 65936 MHz would wrap to 400 in 16 bits and count as in band.
    return {static_cast<std::uint16_t>(mhz > 0xFFFF ? 0xFFFF : mhz), static_cast<std::uint16_t>(hz % 1000000 / 100)};
}

Fault frequency_fault_hz(std::uint64_t hz) { return check_frequency(mhz_from_hz(hz), hz % 100 != 0); }

Fault offset_fault_hz(std::uint64_t hz) { return check_offset(mhz_from_hz(hz), hz % 100 != 0); }

bool convert_frequency(std::string_view freq, Mhz& out) { return convert(freq, out, 999); }

bool convert_offset(std::string_view offset, Mhz& out) { return convert(offset, out, 99); }



base::Result<std::string> validate_frequency(std::string_view freq, std::string_view offset, int shift)
{
    Mhz f, o;
    if (!convert_frequency(freq, f)) return base::fail("Expecting <digit><digit><digit>.<digit><digit><digit><digit>");
    if (frequency_fault(f) != Fault::none) return base::fail("Range: 400.0000-499.9950 in 5/12.5KHz Steps");
    convert_offset(offset, o);
    if (combination_fault(f, o, shift) != Fault::none) return base::fail("Frequency/Offset Combination Invalid");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3.3d.%4.4d", f.mhz, f.khz);
    return std::string(buf);
}

base::Result<std::string> validate_offset(std::string_view freq, std::string_view offset, int shift)
{
    Mhz f, o;
    if (!convert_offset(offset, o)) return base::fail("Expecting <digit><digit>.<digit><digit><digit><digit>");
    if (offset_fault(o) != Fault::none) return base::fail("Bad step");  // beyond MAX_OFFSET is off the raster too
    convert_frequency(freq, f);
    if (combination_fault(f, o, shift) != Fault::none) return base::fail("Frequency/Offset Combination Invalid");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2.2d.%4.4d", o.mhz, o.khz);
    return std::string(buf);
}

}  // namespace channel
