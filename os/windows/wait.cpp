// The one wait on Windows: WaitForMultipleObjects over the entries'
// handles. It tells only which handles are signalled; each entry that is
// gets its events (WAIT_IN when it asked for none) as revents, and its
// owner looks at its object. More handles than one call takes are waited
// on a part at a time, in slices.
#include "os/wait.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace os {

namespace {

constexpr DWORD SLICE_MS = 10;  // a part's turn when the handles are more than one call takes

short ready_events(const WaitEntry& e) { return e.events ? e.events : static_cast<short>(WAIT_IN); }

// Marks every entry of handles[from, to) whose handle is signalled now,
// the first known one (first, or to: none) among them; the count marked.
int mark_ready(std::span<WaitEntry> entries, const std::vector<std::size_t>& index,
               const std::vector<HANDLE>& handles, std::size_t from, std::size_t to, std::size_t first)
{
    int count = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (i != first && ::WaitForSingleObject(handles[i], 0) != WAIT_OBJECT_0) continue;
        entries[index[i]].revents = ready_events(entries[index[i]]);
        ++count;
    }
    return count;
}

// One wait on handles[from, to) for up to ms: the count ready, 0 when none
// was, -1 when the wait failed.
int wait_part(std::span<WaitEntry> entries, const std::vector<std::size_t>& index, const std::vector<HANDLE>& handles,
              std::size_t from, std::size_t to, DWORD ms)
{
    DWORD r = ::WaitForMultipleObjects(static_cast<DWORD>(to - from), handles.data() + from, FALSE, ms);
    if (r == WAIT_TIMEOUT) return 0;
    if (r >= WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + (to - from))
        return mark_ready(entries, index, handles, from, to, from + (r - WAIT_OBJECT_0));
    if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + (to - from))
        return mark_ready(entries, index, handles, from, to, from + (r - WAIT_ABANDONED_0));
    errno = EINVAL;
    return -1;
}

}  // namespace

int wait(std::span<WaitEntry> entries, int timeout_ms)
{
    std::vector<HANDLE> handles;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].revents = 0;
        if (entries[i].what == NO_WAITABLE) continue;
        handles.push_back(reinterpret_cast<HANDLE>(entries[i].what));
        index.push_back(i);
    }
    DWORD ms = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    if (handles.empty()) {
        ::Sleep(ms);
        return 0;
    }
    if (handles.size() <= MAXIMUM_WAIT_OBJECTS) return wait_part(entries, index, handles, 0, handles.size(), ms);

    // Each part in turn, at once and then for a slice, until one is ready
    // or the time is out.
    ULONGLONG end = timeout_ms < 0 ? ~0ULL : ::GetTickCount64() + ms;
    for (std::size_t from = 0;; from = from + MAXIMUM_WAIT_OBJECTS >= handles.size() ? 0 : from + MAXIMUM_WAIT_OBJECTS) {
        int count = 0;
        for (std::size_t p = 0; p < handles.size(); p += MAXIMUM_WAIT_OBJECTS) {
            int r = wait_part(entries, index, handles, p, std::min(handles.size(), p + MAXIMUM_WAIT_OBJECTS), 0);
            if (r < 0) return r;
            count += r;
        }
        if (count > 0) return count;
        ULONGLONG now = ::GetTickCount64();
        if (now >= end) return 0;
        DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(SLICE_MS, end - now));
        std::size_t to = std::min(handles.size(), from + MAXIMUM_WAIT_OBJECTS);
        if (int r = wait_part(entries, index, handles, from, to, slice); r != 0) return r;
    }
}

}  // namespace os
