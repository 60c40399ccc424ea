// Frequency and offset rules: band, raster, text conversions and the checks
// the edit dialog runs when the user leaves a field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace channel {

// Whole megahertz and the fraction of a megahertz in 100 Hz units (0..9999).
struct Mhz {
    std::uint16_t mhz = 0;
    std::uint16_t khz = 0;
    bool operator==(const Mhz&) const = default;
};

// In the band 400.0000..499.9950 and on the 5 kHz or 12.5 kHz raster.
int is_valid_frequency(std::uint16_t mhz, std::uint16_t khz);

// Reads a frequency text ("450.125"); 0 when it cannot be read. On failure
// out holds the values reached so far.
int convert_frequency(std::string_view freq, Mhz& out);
// The same for an offset text, whose whole part is at most 99.
int convert_offset(std::string_view offset, Mhz& out);

// 1 when the frequency reached by applying the offset in the direction of
// shift (1 none, 2 minus, 3 plus) is itself valid.
int validate_both(Mhz freq, Mhz offset, int shift);

// The field checks of the edit dialog. On success formatted holds the
// normalised text ("450.1250", "05.0000"); on failure the error panel has
// been shown and the result is 0.
int validate_frequency(std::string_view freq, std::string_view offset, int shift,
                       std::string& formatted);
int validate_offset(std::string_view freq, std::string_view offset, int shift,
                    std::string& formatted);

}  // namespace channel
