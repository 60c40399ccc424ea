// The factory block and the user block of the image and their conversion to
// and from the radio settings.
#pragma once

#include "image/layout.h"
#include "program/state.h"

namespace image {

// Writes factory_block at place[0..7] and user_block at place[40..47] from
// the settings; the lock area between is not touched. An IF frequency that
// is no code of its list (one the radio's bytes did not give) is written as
// the radio had it when its image is given.
void system_information_data_set(const program::Settings& s, SettingsPlace place,
                                 const Image* radio = nullptr);

// Reads both blocks into s. An IF frequency that is neither 21.7 nor 30.85
// MHz gives false and leaves ifreq 0, no code of its list; every other
// setting is still read.
bool system_information_rev_data_read(ConstSettingsPlace place, program::Settings& s);

// The text an IF frequency that could not be read is reported with.
extern const char* const BAD_IF_FREQUENCY;

}  // namespace image
