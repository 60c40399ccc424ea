// The cut buffer on the main screen: its line on row 14, and the copy,
// paste and blank commands with their bell and questions.
#pragma once

#include "channel/clip.h"

namespace dialogs {

// Row of the main screen where the cut buffer is shown.
constexpr int CLIP_ROW = 14;

// Copies channel number's record into the cut buffer and shows it.
void copy_channel(const channel::Table& t, int number, channel::Clip& clip);
// Copies the channels of r into the cut buffer and shows the first of them
// and how many more there are.
void copy_channels(const channel::Table& t, channel::Range r, channel::Clip& clip);
// Replaces channel number's record by the cut buffer's under its own number;
// rings the bell when the buffer is empty.
void paste_channel(channel::Document& d, const channel::Clip& clip, int number);
// Empties the cut buffer and repaints its line with the background pattern.
void delete_clip(channel::Clip& clip);
// Blanks channel number after the user confirms; a blank channel asks nothing.
void blank_channel(channel::Document& d, int number);
// Blanks the channels of r after one question naming how many they are; a
// range of blank channels asks nothing. True when they were blanked.
bool blank_channels(channel::Document& d, channel::Range r);
// Resets the table to 244 blank records, empties the cut buffer (repainting
// its line) and marks the table saved.
void new_channel_list(channel::Document& d, channel::Clip& clip);

}  // namespace dialogs
