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

void delete_clip()
{
    ui::put_area(CLIP_ROW, 3, 1, 76, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, ui::background_attr());
    clip_full = false;
}

void copy_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    try {
        channel_clip = channel_list[static_cast<std::size_t>(number)];
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    clip_full = true;
    ui::put_text(CLIP_ROW, 3, " Cut Buffer: ", 0x2F, 0x27);
    ui::put_plain(CLIP_ROW, 16, channel_clip, 0x20);
}

void paste_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    if (!clip_full) {
        ui::bell();
        return;
    }
    try {
        char head[16];
        std::snprintf(head, sizeof head, " %3.3d ch ", number);
        std::string rec = head;
        if (channel_clip.size() > 8) rec += channel_clip.substr(8);
        channel_list[static_cast<std::size_t>(number)] = rec;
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

}  // namespace channel
