// The factory block and the user block of the image and their conversion to
// and from the radio settings.
#pragma once

#include "image/layout.h"

namespace image {

// Writes factory_block at place[0..7] and user_block at place[40..47] from
// the settings; the lock area between is not touched.
void system_information_data_set(SettingsPlace place);

// Reads both blocks into the settings. An IF frequency that is neither
// 21.7 nor 30.85 MHz shows "bad IF frequency" and keeps ifreq; every other
// setting is still read.
void system_information_rev_data_read(ConstSettingsPlace place);

}  // namespace image
