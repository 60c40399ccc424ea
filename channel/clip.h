// The cut buffer and blanking of channels.
#pragma once

#include <string>
#include <vector>

#include "channel/document.h"
#include "channel/organise.h"

namespace channel {

// Row of the main screen where the cut buffer is shown.
constexpr int CLIP_ROW = 14;

// The cut buffer: the records copied, in their order; none when it is
// empty. Its line shows the first and how many more there are.
struct Clip {
    std::vector<std::string> records;
    bool full() const { return !records.empty(); }
    bool operator==(const Clip&) const = default;
};

// Copies channel number's record into the cut buffer and shows it.
void copy_channel(const Table& t, int number, Clip& clip);
// Copies the channels of r into the cut buffer and shows the first of them
// and how many more there are.
void copy_channels(const Table& t, Range r, Clip& clip);
// Replaces channel number's record by the cut buffer's under its own number;
// rings the bell when the buffer is empty.
void paste_channel(Document& d, const Clip& clip, int number);
// Empties the cut buffer and repaints its line with the background pattern.
void delete_clip(Clip& clip);
// Blanks channel number after the user confirms; a blank channel asks nothing.
void blank_channel(Document& d, int number);
// Blanks the channels of r after one question naming how many they are; a
// range of blank channels asks nothing. True when they were blanked.
bool blank_channels(Document& d, Range r);

// Resets the table to 244 blank records, empties the cut buffer (repainting
// its line) and marks the table saved.
void new_channel_list(Document& d, Clip& clip);

}  // namespace channel
