/*
 * Drives one timerfd on the monotonic clock, so setting the wall clock does not move a wake.
 * Arming and disarming both read off the expirations counted so far before they set the new time.
 * Without a descriptor both do nothing.
 */
#include "os/wake_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace os {

namespace {

// Splits t so that tv_nsec stays below a second, as the kernel demands: 1500000000 ns becomes 1 s
// and 500000000 ns.
timespec timespec_of(std::chrono::nanoseconds t)
{
    timespec s{};
    s.tv_sec = static_cast<time_t>(t.count() / 1000000000);
    s.tv_nsec = static_cast<long>(t.count() % 1000000000);
    return s;
}

}  // namespace

WakeTimer::WakeTimer() : what_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

WakeTimer::~WakeTimer()
{
    if (what_ >= 0) ::close(static_cast<int>(what_));
}

void WakeTimer::arm(std::chrono::nanoseconds after, std::chrono::nanoseconds period)
{
    if (what_ < 0) return;
    int fd = static_cast<int>(what_);
    std::uint64_t expired;
    // The descriptor is non-blocking, so the read fails and ends the loop once no expiration is
    // left.
    while (::read(fd, &expired, sizeof expired) > 0) {
    }
    itimerspec t{};
    // A time of 0 disarms a timerfd: at once is the shortest time there is.
    t.it_value = after.count() > 0 ? timespec_of(after) : timespec{0, 1};
    if (period.count() > 0) t.it_interval = timespec_of(period);
    ::timerfd_settime(fd, 0, &t, nullptr);
}

void WakeTimer::disarm()
{
    if (what_ < 0) return;
    int fd = static_cast<int>(what_);
    std::uint64_t expired;
    while (::read(fd, &expired, sizeof expired) > 0) {
    }
    itimerspec t{};
    ::timerfd_settime(fd, 0, &t, nullptr);
}

}  // namespace os
