// The cut buffer and blanking of channels.
#pragma once

#include <string>
#include <vector>

#include "channel/organise.h"

namespace channel {

// Row of the main screen where the cut buffer is shown.
constexpr int CLIP_ROW = 14;

// Copies channel number's record into the cut buffer and shows it.
void copy_channel(int number);
// Replaces channel number's record by the cut buffer's under its own number;
// rings the bell when the buffer is empty.
void paste_channel(int number);
// Empties the cut buffer and repaints its line with the background pattern.
void delete_clip();
// Blanks channel number after the user confirms; a blank channel asks nothing.
void blank_channel(int number);

// After a copy of several channels, the records after the first (which
// channel_clip holds); empty when the cut buffer holds one record or none.
extern std::vector<std::string> clip_more;
// Copies the channels of r into the cut buffer and shows the first of them
// and how many more there are.
void copy_channels(Range r);
// The records of the cut buffer in their order; none when it is empty.
std::vector<std::string> clip_records();
// Blanks the channels of r after one question naming how many they are; a
// range of blank channels asks nothing. True when they were blanked.
bool blank_channels(Range r);

}  // namespace channel
