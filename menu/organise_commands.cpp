/*
 * Applies the editing commands to the channel table, over the marked range or else the selected
 * channel. The view counts channels from 1, with a mark below 1 for none, while ranges and table
 * operations count from 0, so commands convert on the way in and again when they move the
 * selection. Insert, remove, move, sort and the larger pastes share one helper that performs the
 * operation as a named step and reports the outcome; mark and selection follow only after success.
 */
#include "menu/organise_commands.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "channel/clip.h"
#include "channel/record.h"
#include "dialogs/clip_line.h"
#include "dialogs/sort_panel.h"
#include "menu/history.h"
#include "menu/session.h"
#include "text/format.h"
#include "ui/message_line.h"
#include "ui/panels.h"

namespace menu {

namespace {

using channel::Outcome;
using channel::Range;

int selected(const Session& s) { return s.view.channel_select - 1; }

// The marked channels, else the selected one.
Range selection(const Session& s) { return marked_range(s).value_or(Range{selected(s), selected(s)}); }

std::string channels_text(Range r)
{
    return (r.size() == 1 ? "channel " : "channels ") + channel::range_text(r);
}

// Runs a table operation on the channel table as one step named name; the
// message line gets done_text when it did its work, else refused and why.
bool organise(Session& s, const std::string& name, const std::function<Outcome(channel::Table&)>& op,
              const std::string& done_text, const std::string& refused)
{
    Outcome o;
    as_step(s, name, [&] {
        // op edits the table in place, so only a copy taken first can show whether a successful
        // operation changed anything.
        channel::Table before = s.doc.channels;
        o = op(s.doc.channels);
        // Blank channels moved past blank ones leave the table as it was,
        // and as the file holds it.
        if (o && s.doc.channels != before) s.doc.is_saved = false;
    });
    ui::show_message(o ? done_text : refused + ": " + o.why);
    return o.done;
}

}  // namespace

std::optional<Range> marked_range(const Session& s)
{
    int mark = s.view.channel_mark, select = s.view.channel_select;
    // A mark on the selected channel itself counts as none, so a range given here spans at least
    // two channels.
    if (mark < 1 || mark > channel::CHANNELS || mark == select) return std::nullopt;
    // The mark may lie on either side of the selection: mark 8 with selection 5 gives 4 to 7.
    return Range{std::min(mark, select) - 1, std::max(mark, select) - 1};
}

void copy_selection(Session& s)
{
    std::optional<Range> r = marked_range(s);
    if (!r) {
        dialogs::copy_channel(s.doc.channels, selected(s), s.clip);
        return;
    }
    dialogs::copy_channels(s.doc.channels, *r, s.clip);
    ui::show_message("Copied " + channels_text(*r) + " to the cut buffer");
}

void paste_selection(Session& s)
{
    std::optional<Range> mark = marked_range(s);
    // Copied, so that changes to this list leave the cut buffer alone.
    std::vector<std::string> records = s.clip.records;
    if (records.size() <= 1 && !mark) {
        as_step(s, "Paste", [&] { dialogs::paste_channel(s.doc, s.clip, selected(s)); });
        return;
    }
    if (records.empty()) {
        dialogs::paste_channel(s.doc, s.clip, selected(s));  // the bell of an empty cut buffer
        return;
    }
    Range to = selection(s);
    if (records.size() == 1) {
        // One channel onto every marked one.
        records.assign(static_cast<std::size_t>(to.size()), records.front());
        organise(s, "Paste onto " + channel::range_text(to),
                 [&](channel::Table& t) { return channel::paste_channels(t, to.first, records); },
                 "Pasted onto " + channels_text(to), "Not pasted");
        return;
    }
    int n = static_cast<int>(records.size());
    // The record count sets the end, not the mark: 5 records from index 10 cover 10 to 14.
    Range pasted{to.first, to.first + n - 1};
    organise(s, text::format("Paste %d channels at %s", n, channel::range_text({to.first, to.first}).c_str()),
             [&](channel::Table& t) { return channel::paste_channels(t, to.first, records); },
             "Pasted " + channel::count_text(n) + " at " + channel::range_text(pasted), "Not pasted");
}

void blank_selection(Session& s)
{
    std::optional<Range> r = marked_range(s);
    if (!r) {
        // The step name shows the index from 0: channel_select 8 reads "Blank channel 007".
        int n = selected(s);
        as_step(s, text::format("Blank channel %3.3d", n), [&s, n] { dialogs::blank_channel(s.doc, n); });
        return;
    }
    bool blanked = false;
    as_step(s, "Blank " + channels_text(*r), [&] { blanked = dialogs::blank_channels(s.doc, *r); });
    if (blanked) ui::show_message("Blanked " + channels_text(*r));
}

void insert_here(Session& s)
{
    int n = selected(s);
    // A refused insertion keeps the mark; after a successful one the marked position may hold
    // another channel, so the mark is dropped.
    if (organise(s, text::format("Insert at %3.3d", n), [n](channel::Table& t) { return channel::insert_channel(t, n); },
                 text::format("Inserted a blank channel at %3.3d", n), "Not inserted"))
        s.view.channel_mark = 0;
}

void remove_selection(Session& s)
{
    Range r = selection(s);
    if (organise(s, "Remove " + channel::range_text(r), [r](channel::Table& t) { return channel::remove_channels(t, r); },
                 "Removed " + channels_text(r), "Not removed")) {
        s.view.channel_mark = 0;
        // The selection lands where the range began: removing 4 to 7 sets it to 5.
        s.view.channel_select = r.first + 1;
    }
}

void move_selection(Session& s, int by)
{
    Range r = selection(s);
    // This goes into the success text before the move is tried: 4 to 7 with by at 1 gives 5 to 8.
    Range to{r.first + by, r.last + by};
    if (!organise(s, "Move " + channel::range_text(r) + (by < 0 ? " up" : " down"),
                  [r, by](channel::Table& t) { return channel::move_channels(t, r, by); },
                  "Moved " + channels_text(r) + " to " + channel::range_text(to), "Not moved"))
        return;
    s.view.channel_select += by;
    // A mark of 0 must stay as it is; moving it by 1 would mark channel 1 unasked.
    if (s.view.channel_mark >= 1) s.view.channel_mark += by;
}

void sort_selection(Session& s)
{
    std::optional<Range> all = channel::in_use_range(s.doc.channels);
    if (!all) {
        ui::show_message("Not sorted: no channel is in use");
        return;
    }
    std::optional<dialogs::SortChoice> c = dialogs::sort_panel(*all, marked_range(s));
    if (!c) return;
    Range r = c->range;
    // An empty text stands for the remaining sort key, and the messages below then speak of
    // closing gaps.
    std::string what = c->key == channel::SortKey::FREQUENCY        ? "by frequency"
                       : c->key == channel::SortKey::FREQUENCY_TONE ? "by frequency and tone"
                                                                    : "";
    int n = channel::channels_in_use(s.doc.channels, r);
    // With 3 channels in use in 10 to 19 this is 10 to 12; with none, n counts as 1 so that the
    // end does not fall before the start.
    Range filled{r.first, r.first + (n > 0 ? n : 1) - 1};
    std::string name = what.empty() ? "Close the gaps in " + channel::range_text(r)
                                    : "Sort " + channel::range_text(r) + " " + what;
    std::string done = what.empty() ? "Closed the gaps: " + channel::count_text(n) + " in " + channel::range_text(filled)
                                    : "Sorted " + channel::count_text(n) + " " + what + " into " + channel::range_text(filled);
    organise(s, name, [&](channel::Table& t) { return channel::sort_channels(t, r, c->key); }, done, "Not sorted");
}

}  // namespace menu
