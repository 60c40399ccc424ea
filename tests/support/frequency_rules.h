// The frequency rules as yes-or-no answers, for tests that pick valid
// frequencies or check the answers.
#pragma once

#include <cstdint>

#include "channel/frequency.h"

namespace test {

// In the band 400.0000..499.9950 and on the 5 kHz or 12.5 kHz raster.
inline bool is_valid_frequency(std::uint16_t mhz, std::uint16_t khz)
{
    return channel::frequency_fault({mhz, khz}) == channel::Fault::none;
}

// True when the frequency reached by applying the offset in the direction of
// shift (1 none, 2 minus, 3 plus) is itself valid.
inline bool validate_both(channel::Mhz freq, channel::Mhz offset, int shift)
{
    return channel::combination_fault(freq, offset, shift) == channel::Fault::none;
}

}  // namespace test
