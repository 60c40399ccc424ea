/*
 * Puts the user's side of the cut buffer, its screen line, bell and questions, in front of the
 * channel functions that change the data. A copy fills the buffer and then draws its first record.
 * Deleting, or starting a new list, paints the background pattern over that line. Paste and blank
 * change the document and leave the line alone. The line is drawn only by these calls, so a buffer
 * changed elsewhere would not show.
 */
#include "dialogs/clip_line.h"

#include <string>

#include "channel/record.h"
#include "text/format.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace dialogs {

namespace {

// The cut-buffer line's texts and colours.
constexpr int CLIP_LABEL_COL = 3, CLIP_RECORD_COL = 16, CLIP_END_COL = 78;
constexpr std::uint8_t LABEL_ATTR = 0x2F, LABEL_MARKED = 0x27, RECORD_ATTR = 0x20;

// Columns of a record shown before "+ N more": up to and with the bar before
// the ENC tone.
constexpr std::size_t SHOWN_WITH_MORE = channel::COL_ENC - 1;

// The buffer must hold at least one record: front() needs one, and size() - 1 would wrap round on
// an empty buffer.
void put_clip_line(const channel::Clip& clip)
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
    // Clears from the end of the shortened record through column 78, so no tail of a longer,
    // earlier line stays. With 40 characters shown, more_col is 56 and 23 cells are cleared.
    ui::put_area(CLIP_ROW, more_col, 1, CLIP_END_COL + 1 - more_col, ui::AREA_CHARS | ui::AREA_ATTRS, ' ',
                 RECORD_ATTR);
    ui::put_plain(CLIP_ROW, CLIP_RECORD_COL, shown, RECORD_ATTR);
    ui::put_plain(CLIP_ROW, more_col, text::format(" + %zu more", more), LABEL_ATTR);
}

// 76 cells from column 3 end at column 78, the same span the label and record use.
void put_background_line() { ui::put_area(CLIP_ROW, 3, 1, 76, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, ui::background_attr()); }

}  // namespace

void delete_clip(channel::Clip& clip)
{
    put_background_line();
    clip.records.clear();
}

void copy_channel(const channel::Table& t, int number, channel::Clip& clip)
{
    if (number < 0 || number >= channel::CHANNELS) return;
    dialogs::copy_channels(t, channel::Range{number, number}, clip);
}

void copy_channels(const channel::Table& t, channel::Range r, channel::Clip& clip)
{
    // A copy that reports failure leaves the line as it was.
    if (channel::copy_channels(t, r, clip)) put_clip_line(clip);
}

void paste_channel(channel::Document& d, const channel::Clip& clip, int number)
{
    if (number < 0 || number >= channel::CHANNELS) return;
    if (!clip.full()) {
        ui::bell();
        return;
    }
    channel::paste_channel(d, clip, number);
}

void blank_channel(channel::Document& d, int number)
{
    if (number < 0 || number >= channel::CHANNELS) return;
    if (channel::is_blank_record(d.channels[static_cast<std::size_t>(number)])) return;
    if (!ui::confirmation_panel(8, "Blank Channel?")) return;
    channel::blank_channel(d, number);
}

bool blank_channels(channel::Document& d, channel::Range r)
{
    // The range is tested first, so the count only runs on channels inside the table.
    if (!channel::in_table(r) || channel::channels_in_use(d.channels, r) == 0) return false;
    std::string question = text::format("Blank %d Channels?", r.size());
    if (!ui::confirmation_panel(8, question, "CONFIRM%Blank N Channels?")) return false;
    return channel::blank_channels(d, r);
}

void new_channel_list(channel::Document& d, channel::Clip& clip)
{
    put_background_line();
    channel::new_channel_list(d, clip);
}

}  // namespace dialogs
