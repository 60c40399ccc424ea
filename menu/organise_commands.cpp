#include "menu/organise_commands.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "channel/clip.h"
#include "channel/record.h"
#include "channel/sort_panel.h"
#include "menu/history.h"
#include "program/state.h"
#include "ui/message_line.h"
#include "ui/panels.h"

namespace menu {

namespace {

using channel::Outcome;
using channel::Range;

int selected() { return program::state.channel_select - 1; }

// The marked channels, else the selected one.
Range selection() { return marked_range().value_or(Range{selected(), selected()}); }

std::string channels_text(Range r)
{
    return (r.size() == 1 ? "channel " : "channels ") + channel::range_text(r);
}

// Runs a table operation on the channel table as one step named name; the
// message line gets done_text when it did its work, else refused and why.
bool organise(const std::string& name, const std::function<Outcome(channel::Table&)>& op,
              const std::string& done_text, const std::string& refused)
{
    Outcome o;
    as_step(name, [&] {
        channel::Table before = channel::channel_list;
        o = op(channel::channel_list);
        // Blank channels moved past blank ones leave the table as it was,
        // and as the file holds it.
        if (o && channel::channel_list != before) program::state.is_saved = 0;
    });
    ui::show_message(o ? done_text : refused + ": " + o.why);
    return o.done;
}

}  // namespace

std::optional<Range> marked_range()
{
    int mark = program::state.channel_mark, select = program::state.channel_select;
    if (mark < 1 || mark > channel::CHANNELS || mark == select) return std::nullopt;
    return Range{std::min(mark, select) - 1, std::max(mark, select) - 1};
}

void copy_selection()
{
    std::optional<Range> r = marked_range();
    if (!r) {
        channel::copy_channel(selected());
        return;
    }
    channel::copy_channels(*r);
    ui::show_message("Copied " + channels_text(*r) + " to the cut buffer");
}

void paste_selection()
{
    std::optional<Range> mark = marked_range();
    std::vector<std::string> records = channel::clip_records();
    if (records.size() <= 1 && !mark) {
        as_step("Paste", [] { channel::paste_channel(selected()); });
        return;
    }
    if (records.empty()) {
        channel::paste_channel(selected());  // the bell of an empty cut buffer
        return;
    }
    Range to = selection();
    if (records.size() == 1) {
        // One channel onto every marked one.
        records.assign(static_cast<std::size_t>(to.size()), records.front());
        organise("Paste onto " + channel::range_text(to),
                 [&](channel::Table& t) { return channel::paste_channels(t, to.first, records); },
                 "Pasted onto " + channels_text(to), "Not pasted");
        return;
    }
    int n = static_cast<int>(records.size());
    Range pasted{to.first, to.first + n - 1};
    organise(ui::format("Paste %d channels at %s", n, channel::range_text({to.first, to.first}).c_str()),
             [&](channel::Table& t) { return channel::paste_channels(t, to.first, records); },
             "Pasted " + channel::count_text(n) + " at " + channel::range_text(pasted), "Not pasted");
}

void blank_selection()
{
    std::optional<Range> r = marked_range();
    if (!r) {
        int n = selected();
        as_step(ui::format("Blank channel %3.3d", n), [n] { channel::blank_channel(n); });
        return;
    }
    bool blanked = false;
    as_step("Blank " + channels_text(*r), [&] { blanked = channel::blank_channels(*r); });
    if (blanked) ui::show_message("Blanked " + channels_text(*r));
}

void insert_here()
{
    int n = selected();
    if (organise(ui::format("Insert at %3.3d", n), [n](channel::Table& t) { return channel::insert_channel(t, n); },
                 ui::format("Inserted a blank channel at %3.3d", n), "Not inserted"))
        program::state.channel_mark = 0;
}

void remove_selection()
{
    Range r = selection();
    if (organise("Remove " + channel::range_text(r), [r](channel::Table& t) { return channel::remove_channels(t, r); },
                 "Removed " + channels_text(r), "Not removed")) {
        program::state.channel_mark = 0;
        program::state.channel_select = r.first + 1;
    }
}

void move_selection(int by)
{
    Range r = selection();
    Range to{r.first + by, r.last + by};
    if (!organise("Move " + channel::range_text(r) + (by < 0 ? " up" : " down"),
                  [r, by](channel::Table& t) { return channel::move_channels(t, r, by); },
                  "Moved " + channels_text(r) + " to " + channel::range_text(to), "Not moved"))
        return;
    program::state.channel_select += by;
    if (program::state.channel_mark >= 1) program::state.channel_mark += by;
}

void sort_selection()
{
    std::optional<Range> all = channel::in_use_range(channel::channel_list);
    if (!all) {
        ui::show_message("Not sorted: no channel is in use");
        return;
    }
    std::optional<channel::SortChoice> c = channel::sort_panel(*all, marked_range());
    if (!c) return;
    Range r = c->range;
    std::string what = c->key == channel::SortKey::FREQUENCY        ? "by frequency"
                       : c->key == channel::SortKey::FREQUENCY_TONE ? "by frequency and tone"
                                                                    : "";
    int n = channel::channels_in_use(channel::channel_list, r);
    Range filled{r.first, r.first + (n > 0 ? n : 1) - 1};
    std::string name = what.empty() ? "Close the gaps in " + channel::range_text(r)
                                    : "Sort " + channel::range_text(r) + " " + what;
    std::string done = what.empty() ? "Closed the gaps: " + channel::count_text(n) + " in " + channel::range_text(filled)
                                    : "Sorted " + channel::count_text(n) + " " + what + " into " + channel::range_text(filled);
    organise(name, [&](channel::Table& t) { return channel::sort_channels(t, r, c->key); }, done, "Not sorted");
}

}  // namespace menu
