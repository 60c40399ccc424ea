#include "os/wake_timer.h"

#include <windows.h>

namespace os {

namespace {

HANDLE handle_of(Waitable w) { return reinterpret_cast<HANDLE>(w); }

// A due time from now, in the 100 ns steps of a waitable timer (negative:
// relative), at least one step.
LARGE_INTEGER due_in(std::chrono::nanoseconds t)
{
    LARGE_INTEGER due;
    long long steps = t.count() / 100;
    due.QuadPart = -(steps > 0 ? steps : 1);
    return due;
}

}  // namespace

// Manual reset: once due, the timer stays signalled until it is set again,
// as a timerfd stays readable until it is read.
WakeTimer::WakeTimer()
{
    if (HANDLE h = ::CreateWaitableTimerW(nullptr, TRUE, nullptr)) what_ = reinterpret_cast<Waitable>(h);
}

WakeTimer::~WakeTimer()
{
    if (what_ != NO_WAITABLE) ::CloseHandle(handle_of(what_));
}

void WakeTimer::arm(std::chrono::nanoseconds after, std::chrono::nanoseconds period)
{
    if (what_ == NO_WAITABLE) return;
    // The period counts whole milliseconds: a shorter one is one.
    long long ms = std::chrono::ceil<std::chrono::milliseconds>(period).count();
    LONG every = period.count() <= 0 ? 0 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(ms);
    LARGE_INTEGER due = due_in(after);
    ::SetWaitableTimer(handle_of(what_), &due, every, nullptr, nullptr, FALSE);
}

void WakeTimer::disarm()
{
    if (what_ == NO_WAITABLE) return;
    // Setting a timer makes it unsignalled; cancelling it alone would not.
    LARGE_INTEGER later = due_in(std::chrono::hours(24 * 365));
    ::SetWaitableTimer(handle_of(what_), &later, 0, nullptr, nullptr, FALSE);
    ::CancelWaitableTimer(handle_of(what_));
}

}  // namespace os
