// Reordering the channel table: inserting, removing, moving, sorting and
// packing channels, and pasting several records at once. Each works on a
// table alone, gives every record it moves the number of its new channel,
// and says whether it did its work and, when not, why.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "channel/record.h"

namespace channel {

using Table = std::array<std::string, CHANNELS>;

// Channels first to last, both included.
struct Range {
    int first = 0, last = 0;
    int size() const { return last - first + 1; }
    bool operator==(const Range&) const = default;
};

// r lies in the table, its first channel not after its last.
bool in_table(Range r);

// "003" for one channel, "003-005" for more.
std::string range_text(Range r);

// "1 channel", "3 channels".
std::string count_text(int n);

// How many channels of r are in use in t.
int channels_in_use(const Table& t, Range r);

struct Outcome {
    bool done = false;
    std::string why;  // when not done: the reason, worded for "Not moved: " and its like
    explicit operator bool() const { return done; }
};

// The record as channel number's: its number columns rewritten.
std::string renumbered(std::string_view record, int number);

// The channels from the first to the last in use; none in an empty table.
std::optional<Range> in_use_range(const Table& t);

// A blank channel at number; the channels from there on move one down. Refused
// when channel 243 is in use: nothing is pushed off the end.
Outcome insert_channel(Table& t, int number);

// The channels of r go; those below move up and blank channels fill the end.
Outcome remove_channels(Table& t, Range r);

// The channels of r move one place up (by -1) or down (by 1), the neighbour
// they pass going to the other side. Refused at either end of the table.
Outcome move_channels(Table& t, Range r, int by);

// How sort_channels orders the channels in use: by frequency; by frequency,
// then by the tone the channel uses (none first, then the ENC tone of Enc
// mode and the TSQ tone of TSQ mode, lowest first); or not at all, which only
// closes the gaps. Channels that compare equal keep their order.
enum class SortKey { FREQUENCY, FREQUENCY_TONE, KEEP_ORDER };

// Sorts the channels in use in r and puts them from r's first channel on,
// the blank channels after them. Refused when r holds no channel in use.
Outcome sort_channels(Table& t, Range r, SortKey key);

// Puts records on the channels from first on, each under its new number.
// Refused when they would run past channel 243.
Outcome paste_channels(Table& t, int first, std::span<const std::string> records);

}  // namespace channel
