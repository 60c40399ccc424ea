#include "channel/clip.h"

#include <cstdio>
#include <new>

#include "channel/record.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace channel {

std::vector<std::string> clip_more;

namespace {

// The cut-buffer line's texts and colours.
constexpr int CLIP_LABEL_COL = 3, CLIP_RECORD_COL = 16, CLIP_END_COL = 78;
constexpr std::uint8_t LABEL_ATTR = 0x2F, LABEL_MARKED = 0x27, RECORD_ATTR = 0x20;

// Columns of a record shown before "+ N more": up to and with the bar before
// the ENC tone.
constexpr std::size_t SHOWN_WITH_MORE = COL_ENC - 1;

void put_clip_line()
{
    ui::put_text(CLIP_ROW, CLIP_LABEL_COL, " Cut Buffer: ", LABEL_ATTR, LABEL_MARKED);
    if (clip_more.empty()) {
        ui::put_plain(CLIP_ROW, CLIP_RECORD_COL, channel_clip, RECORD_ATTR);
        return;
    }
    std::string shown = channel_clip.substr(0, SHOWN_WITH_MORE);
    int more_col = CLIP_RECORD_COL + static_cast<int>(shown.size());
    ui::put_area(CLIP_ROW, more_col, 1, CLIP_END_COL + 1 - more_col, ui::AREA_CHARS | ui::AREA_ATTRS, ' ',
                 RECORD_ATTR);
    ui::put_plain(CLIP_ROW, CLIP_RECORD_COL, shown, RECORD_ATTR);
    ui::put_plain(CLIP_ROW, more_col, ui::format(" + %zu more", clip_more.size()), LABEL_ATTR);
}

}  // namespace

void delete_clip()
{
    ui::put_area(CLIP_ROW, 3, 1, 76, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, ui::background_attr());
    clip_full = false;
    clip_more.clear();
}

void copy_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    copy_channels({number, number});
}

void copy_channels(Range r)
{
    if (!in_table(r)) return;
    try {
        channel_clip = channel_list[static_cast<std::size_t>(r.first)];
        clip_more.assign(channel_list.begin() + r.first + 1, channel_list.begin() + r.last + 1);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    clip_full = true;
    put_clip_line();
}

std::vector<std::string> clip_records()
{
    if (!clip_full) return {};
    std::vector<std::string> records{channel_clip};
    records.insert(records.end(), clip_more.begin(), clip_more.end());
    return records;
}

void paste_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    if (!clip_full) {
        ui::bell();
        return;
    }
    try {
        channel_list[static_cast<std::size_t>(number)] = renumbered(channel_clip, number);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    program::state.is_saved = 0;
}

void blank_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    if (is_blank_record(channel_list[static_cast<std::size_t>(number)])) return;
    if (!ui::confirmation_panel(8, "Blank Channel?")) return;
    try {
        channel_list[static_cast<std::size_t>(number)] = blank_record(number);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    program::state.is_saved = 0;
}

bool blank_channels(Range r)
{
    if (!in_table(r) || channels_in_use(channel_list, r) == 0) return false;
    std::string question = ui::format("Blank %d Channels?", r.size());
    if (!ui::confirmation_panel(8, question, "CONFIRM%Blank N Channels?")) return false;
    try {
        for (int n = r.first; n <= r.last; ++n) channel_list[static_cast<std::size_t>(n)] = blank_record(n);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    program::state.is_saved = 0;
    return true;
}

}  // namespace channel
