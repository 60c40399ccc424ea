// One wait on several things at once: the serial lines, the keyboard, a
// stop asked for, a socket, a timer. On POSIX a waitable is a descriptor
// and the wait is poll(); on Windows it is a handle that is signalled when
// its object is ready (an event of an overlapped call, the console's input,
// a socket's event), and the wait is WaitForMultipleObjects. The owner of a
// waitable (a port, a terminal) readies it before the wait and looks at its
// object after it: revents says only that the wait ended on it.
#pragma once

#include <cstdint>
#include <span>

namespace os {

using Waitable = std::intptr_t;
constexpr Waitable NO_WAITABLE = -1;

// What an entry waits for and what it got; the numbers are poll()'s.
enum WaitEvents : short {
    WAIT_IN = 0x001,    // something to read
    WAIT_OUT = 0x004,   // room to write
    WAIT_ERR = 0x008,   // an error on it (always reported)
    WAIT_HUP = 0x010,   // the other end hung up (always reported)
    WAIT_NVAL = 0x020,  // not a waitable (always reported)
};

struct WaitEntry {
    Waitable what = NO_WAITABLE;
    short events = 0;
    short revents = 0;
};

// Waits up to timeout_ms (-1: without end) until one of entries is ready,
// setting every entry's revents. Entries of NO_WAITABLE are passed over;
// with none left, it only waits out the time. The count of ready entries,
// 0 when the time ran out, -1 when the wait failed (errno set; EINTR when
// a signal cut it short).
int wait(std::span<WaitEntry> entries, int timeout_ms);

}  // namespace os
