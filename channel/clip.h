// The cut buffer and blanking of channels.
#pragma once

#include <string>
#include <vector>

#include "channel/document.h"
#include "channel/organise.h"

namespace channel {

// The cut buffer: the records copied, in their order; none when it is
// empty.
struct Clip {
    std::vector<std::string> records;
    bool full() const { return !records.empty(); }
    bool operator==(const Clip&) const = default;
};

// Copies the channels of r into the cut buffer; false when r is not in the
// table (the buffer is kept then).
bool copy_channels(const Table& t, Range r, Clip& clip);
// Replaces channel number's record by the cut buffer's under its own
// number; false, nothing changed, when the buffer is empty or number is no
// channel.
bool paste_channel(Document& d, const Clip& clip, int number);
// Blanks channel number; false, nothing changed, when it is blank already
// or no channel.
bool blank_channel(Document& d, int number);
// Blanks the channels of r; false when r holds no channel in use.
bool blank_channels(Document& d, Range r);
// Resets the table to 244 blank records, empties the cut buffer and marks
// the table saved.
void new_channel_list(Document& d, Clip& clip);

}  // namespace channel
