/*
 * Moves channel records from the table into the cut buffer and back, and blanks channels singly,
 * by range or all at once. Copying fills the buffer and paints its line on the main screen, while
 * pasting takes only the buffer's first record. Edits to the table clear is_saved; the reset to a
 * blank table sets it instead.
 */
#include "channel/clip.h"

#include <cstdio>
#include <new>

#include "channel/record.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace channel {

namespace {

// The cut-buffer line's texts and colours.
constexpr int CLIP_LABEL_COL = 3, CLIP_RECORD_COL = 16, CLIP_END_COL = 78;
constexpr std::uint8_t LABEL_ATTR = 0x2F, LABEL_MARKED = 0x27, RECORD_ATTR = 0x20;

// Columns of a record shown before "+ N more": up to and with the bar before
// the ENC tone.
constexpr std::size_t SHOWN_WITH_MORE = COL_ENC - 1;

// Needs at least one record, since front() has nothing to return on an empty buffer and size() - 1
// would wrap.
void put_clip_line(const Clip& clip)
{
    const std::string& first = clip.records.front();
    std::size_t more = clip.records.size() - 1;
    ui::put_text(CLIP_ROW, CLIP_LABEL_COL, " Cut Buffer: ", LABEL_ATTR, LABEL_MARKED);
    if (more == 0) {
        ui::put_plain(CLIP_ROW, CLIP_RECORD_COL, first, RECORD_ATTR);
        return;
    }
    std::string shown = first.substr(0, SHOWN_WITH_MORE);
    int more_col = CLIP_RECORD_COL + static_cast<int>(shown.size());
    // Clears from the end of the shortened record through CLIP_END_COL, so the tail of a longer
    // record painted earlier can't remain beside the count. With 40 characters shown, more_col is
    // 56 and the width 23.
    ui::put_area(CLIP_ROW, more_col, 1, CLIP_END_COL + 1 - more_col, ui::AREA_CHARS | ui::AREA_ATTRS, ' ',
                 RECORD_ATTR);
    ui::put_plain(CLIP_ROW, CLIP_RECORD_COL, shown, RECORD_ATTR);
    ui::put_plain(CLIP_ROW, more_col, ui::format(" + %zu more", more), LABEL_ATTR);
}

}  // namespace

void delete_clip(Clip& clip)
{
    // Columns 3 to 78, the same span put_clip_line paints.
    ui::put_area(CLIP_ROW, 3, 1, 76, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, ui::background_attr());
    clip.records.clear();
}

void copy_channel(const Table& t, int number, Clip& clip)
{
    if (number < 0 || number >= CHANNELS) return;
    copy_channels(t, {number, number}, clip);
}

void copy_channels(const Table& t, Range r, Clip& clip)
{
    if (!in_table(r)) return;
    try {
        // r.last is inclusive, hence the + 1: channels 3 to 5 give three records.
        clip.records.assign(t.begin() + r.first, t.begin() + r.last + 1);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    put_clip_line(clip);
}

void paste_channel(Document& d, const Clip& clip, int number)
{
    if (number < 0 || number >= CHANNELS) return;
    if (!clip.full()) {
        ui::bell();
        return;
    }
    try {
        // The copied record still carries its source channel's number, so it is renumbered for its
        // new place.
        d.channels[static_cast<std::size_t>(number)] = renumbered(clip.records.front(), number);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = 0;
}

void blank_channel(Document& d, int number)
{
    if (number < 0 || number >= CHANNELS) return;
    // Returning here also leaves is_saved alone, as nothing changes.
    if (is_blank_record(d.channels[static_cast<std::size_t>(number)])) return;
    if (!ui::confirmation_panel(8, "Blank Channel?")) return;
    try {
        d.channels[static_cast<std::size_t>(number)] = blank_record(number);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = 0;
}

bool blank_channels(Document& d, Range r)
{
    if (!in_table(r) || channels_in_use(d.channels, r) == 0) return false;
    std::string question = ui::format("Blank %d Channels?", r.size());
    if (!ui::confirmation_panel(8, question, "CONFIRM%Blank N Channels?")) return false;
    try {
        for (int n = r.first; n <= r.last; ++n) d.channels[static_cast<std::size_t>(n)] = blank_record(n);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = 0;
    return true;
}

// Settings, filename and radio_image keep their values; only the channels, the buffer and is_saved
// are reset.
void new_channel_list(Document& d, Clip& clip)
{
    delete_clip(clip);
    try {
        d.channels = blank_table();
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = 1;
}

}  // namespace channel
