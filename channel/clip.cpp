#include "channel/clip.h"

#include <new>

#include "channel/record.h"
#include "os/memory_failure.h"

namespace channel {

bool copy_channels(const Table& t, Range r, Clip& clip)
{
    if (!in_table(r)) return false;
    try {
        clip.records.assign(t.begin() + r.first, t.begin() + r.last + 1);
    } catch (const std::bad_alloc&) {
        os::memory_failure("CHANNEL", __FILE__, __LINE__);
    }
    return true;
}

bool paste_channel(Document& d, const Clip& clip, int number)
{
    if (number < 0 || number >= CHANNELS || !clip.full()) return false;
    try {
        d.channels[static_cast<std::size_t>(number)] = renumbered(clip.records.front(), number);
    } catch (const std::bad_alloc&) {
        os::memory_failure("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = false;
    return true;
}

bool blank_channel(Document& d, int number)
{
    if (number < 0 || number >= CHANNELS) return false;
    if (is_blank_record(d.channels[static_cast<std::size_t>(number)])) return false;
    try {
        d.channels[static_cast<std::size_t>(number)] = blank_record(number);
    } catch (const std::bad_alloc&) {
        os::memory_failure("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = false;
    return true;
}

bool blank_channels(Document& d, Range r)
{
    if (!in_table(r) || channels_in_use(d.channels, r) == 0) return false;
    try {
        for (int n = r.first; n <= r.last; ++n) d.channels[static_cast<std::size_t>(n)] = blank_record(n);
    } catch (const std::bad_alloc&) {
        os::memory_failure("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = false;
    return true;
}

void new_channel_list(Document& d, Clip& clip)
{
    clip.records.clear();
    try {
        d.channels = blank_table();
    } catch (const std::bad_alloc&) {
        os::memory_failure("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = true;
}

}  // namespace channel
