/*
 * Reorders channels inside a table held by the caller. Each command checks its arguments before
 * the first write, so a refused one leaves the table as it was. A record carries its own channel
 * number, so whatever moves a record must also pass it through renumbered. Insert, remove and move
 * rotate the array in place, while sorting works on copies of the records in use.
 */
#include "channel/organise.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/format.h"

namespace channel {

namespace {

std::string number_text(int n)
{
    char s[8];
    std::snprintf(s, sizeof s, "%3.3d", n);
    return s;
}

// Gives the records of channels first..last the numbers of their places.
void renumber(Table& t, int first, int last)
{
    for (int n = first; n <= last; ++n) t[static_cast<std::size_t>(n)] = renumbered(t[static_cast<std::size_t>(n)], n);
}

auto at(Table& t, int n) { return t.begin() + n; }

// What a channel sorts by: its frequency text (fixed width, so the texts
// compare as the numbers do), then the tone in use as a tone index, 0 for
// none.
struct SortValue {
    std::string freq;
    int tone = 0;
};

// The tone index sorts as the tone itself does, because tone_list ascends. rec must be in use:
// substr throws on a record that ends before COL_FREQ.
SortValue sort_value(const std::string& rec)
{
    Fields f;
    split_channel(rec, f);
    int tone = f.ctcss_select == 2 ? f.enc_select : f.ctcss_select == 3 ? f.tsq_select : 0;
    return {rec.substr(COL_FREQ, 8), tone};
}

}  // namespace

bool in_table(Range r) { return r.first >= 0 && r.first <= r.last && r.last < CHANNELS; }

std::string range_text(Range r)
{
    return r.size() == 1 ? number_text(r.first) : number_text(r.first) + "-" + number_text(r.last);
}

std::string count_text(int n) { return text::counted(static_cast<std::size_t>(n), "channel", "channels"); }

int channels_in_use(const Table& t, Range r)
{
    int n = 0;
    for (int i = r.first; i <= r.last; ++i) n += is_blank_record(t[static_cast<std::size_t>(i)]) ? 0 : 1;
    return n;
}

std::string renumbered(std::string_view record, int number)
{
    // The new prefix is as long as the old, eight characters, so the rest is copied from there; a
    // shorter record becomes the prefix alone. The result is a new string, so record may view the
    // entry it replaces.
    std::string rec = " " + number_text(number) + " ch ";
    if (record.size() > rec.size()) rec += record.substr(rec.size());
    return rec;
}

std::optional<Range> in_use_range(const Table& t)
{
    std::optional<Range> r;
    for (int n = 0; n < CHANNELS; ++n) {
        if (is_blank_record(t[static_cast<std::size_t>(n)])) continue;
        if (!r) r = Range{n, n};
        r->last = n;
    }
    return r;
}

Outcome insert_channel(Table& t, int number)
{
    if (number < 0 || number >= CHANNELS) return {false, "there is no channel " + std::to_string(number)};
    if (!is_blank_record(t[CHANNELS - 1])) return {false, "channel 243 is in use"};
    // The last record, known to be blank here, comes to number and the others shift one down:
    // inserting at 5 puts the old channel 5 at 6.
    std::rotate(at(t, number), at(t, CHANNELS - 1), t.end());
    renumber(t, number, CHANNELS - 1);
    return {true, ""};
}

Outcome remove_channels(Table& t, Range r)
{
    if (!in_table(r)) return {false, "there are no such channels"};
    // The removed records land at the end, where the loop blanks them: taking out 3 to 5 brings 6
    // to 3 and leaves 241 to 243 to blank.
    std::rotate(at(t, r.first), at(t, r.last + 1), t.end());
    for (int n = CHANNELS - r.size(); n < CHANNELS; ++n) t[static_cast<std::size_t>(n)] = blank_record(n);
    renumber(t, r.first, CHANNELS - 1);
    return {true, ""};
}

Outcome move_channels(Table& t, Range r, int by)
{
    if (!in_table(r) || (by != -1 && by != 1)) return {false, "there are no such channels"};
    if (by < 0 && r.first == 0) return {false, "channel 000 is the first"};
    if (by > 0 && r.last == CHANNELS - 1) return {false, "channel 243 is the last"};
    // The neighbour crosses the whole block: moving 3 to 5 up puts the old 2 at 5. The refusals
    // above keep these iterators inside the table.
    if (by < 0) std::rotate(at(t, r.first - 1), at(t, r.first), at(t, r.last + 1));
    else std::rotate(at(t, r.first), at(t, r.last + 1), at(t, r.last + 2));
    // The neighbour needs its new number too, so the span is one wider than r: 2 to 5 when 3 to 5
    // move up, 3 to 6 when they move down.
    renumber(t, std::min(r.first, r.first + by), std::max(r.last, r.last + by));
    return {true, ""};
}

Outcome sort_channels(Table& t, Range r, SortKey key)
{
    if (!in_table(r)) return {false, "there are no such channels"};
    std::vector<std::string> filled;
    for (int n = r.first; n <= r.last; ++n)
        if (!is_blank_record(t[static_cast<std::size_t>(n)])) filled.push_back(t[static_cast<std::size_t>(n)]);
    if (filled.empty())
        return {false, r.first == 0 && r.last == CHANNELS - 1 ? "no channel is in use"
                                                              : range_text(r) + " holds no channel in use"};
    if (key != SortKey::KEEP_ORDER) {
        std::vector<std::pair<SortValue, std::string>> keyed;
        // std::move only casts, so rec is still whole when sort_value reads it, in whatever order
        // the arguments are evaluated.
        for (std::string& rec : filled) keyed.emplace_back(sort_value(rec), std::move(rec));
        std::stable_sort(keyed.begin(), keyed.end(), [key](const auto& a, const auto& b) {
            if (a.first.freq != b.first.freq) return a.first.freq < b.first.freq;
            return key == SortKey::FREQUENCY_TONE && a.first.tone < b.first.tone;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) filled[i] = std::move(keyed[i].second);
    }
    // With two of the channels 10 to 14 in use, they go to 10 and 11, and 12 to 14 become blank.
    for (int n = r.first; n <= r.last; ++n) {
        std::size_t i = static_cast<std::size_t>(n - r.first);
        t[static_cast<std::size_t>(n)] = renumbered(i < filled.size() ? filled[i] : blank_record(n), n);
    }
    return {true, ""};
}


Outcome paste_channels(Table& t, int first, std::span<const std::string> records)
{
    if (records.empty()) return {false, "the cut buffer is empty"};
    int count = static_cast<int>(records.size());
    if (first < 0 || first >= CHANNELS) return {false, "there is no channel " + std::to_string(first)};
    if (first + count > CHANNELS)
        return {false, std::to_string(count) + " channels from " + number_text(first) + " would run past 243"};
    // The copy runs upwards one by one, so records must not view places in t that this loop
    // overwrites before it reads them.
    for (int i = 0; i < count; ++i)
        t[static_cast<std::size_t>(first + i)] = renumbered(records[static_cast<std::size_t>(i)], first + i);
    return {true, ""};
}

}  // namespace channel
