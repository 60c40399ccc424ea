// Frequency and offset rules: band, raster, text conversions and the checks
// the edit dialog runs when the user leaves a field. Every part of the
// program that checks a frequency or an offset asks these rules, which say
// why a value is refused; each caller words the reason its own way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace channel {

// Whole megahertz and the fraction of a megahertz in 100 Hz units (0..9999).
struct Mhz {
    std::uint16_t mhz = 0;
    std::uint16_t khz = 0;
    bool operator==(const Mhz&) const = default;
    auto operator<=>(const Mhz&) const = default;
};

// Why a frequency, an offset or a frequency with its offset is refused.
enum class Fault {
    none,
    out_of_band,       // outside 400.0000..499.9950 MHz
    off_raster,        // not on the 5 kHz or 12.5 kHz raster
    offset_too_large,  // an offset above MAX_OFFSET
};

// The lower edge of the band: the radio's steps count from it.
constexpr Mhz BAND_EDGE{400, 0};
// The highest whole megahertz of the band.
constexpr std::uint16_t BAND_TOP_MHZ = 499;

// The largest offset a record's offset column holds: 99.99 and the fine
// digits 75.
constexpr Mhz MAX_OFFSET{99, 9975};

// The band first, then the raster.
Fault frequency_fault(Mhz freq);
// MAX_OFFSET first, then the raster.
Fault offset_fault(Mhz offset);
// The fault of the frequency reached by applying the offset in the direction
// of shift (1 none, 2 minus, 3 plus), in unsigned 16-bit arithmetic with a
// borrow or carry of one megahertz. A zero offset or no shift is never at
// fault.
Fault combination_fault(Mhz freq, Mhz offset, int shift);

// A value given in Hz (as exchange files give it) in the units of the rules:
// digits below 100 Hz are dropped, whole megahertz beyond 65535 are held as
// 65535, outside every range.
Mhz mhz_from_hz(std::uint64_t hz);
// The same rules on values in Hz. A non-zero digit below 100 Hz is off the
// raster, and lifts an offset of exactly MAX_OFFSET above it.
Fault frequency_fault_hz(std::uint64_t hz);
Fault offset_fault_hz(std::uint64_t hz);

// Reads a frequency text ("450.125"); false when it cannot be read. On failure
// out holds the values reached so far.
bool convert_frequency(std::string_view freq, Mhz& out);
// The same for an offset text, whose whole part is at most 99.
bool convert_offset(std::string_view offset, Mhz& out);

// The field checks of the edit dialog: the normalised form of a text that
// is taken ("450.1250", "05.0000"); else the reason it is refused, as the
// dialog shows it.
base::Result<std::string> validate_frequency(std::string_view freq, std::string_view offset, int shift);
base::Result<std::string> validate_offset(std::string_view freq, std::string_view offset, int shift);

}  // namespace channel
