// The cut buffer and blanking of channels.
#pragma once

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

}  // namespace channel
