// A timer whose waitable turns ready at a time from now, and again every
// period after it: a wait on it among others wakes then. On POSIX a
// timerfd, on Windows a waitable timer.
#pragma once

#include <chrono>

#include "os/wait.h"

namespace os {

class WakeTimer {
public:
    WakeTimer();
    ~WakeTimer();
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Not ready now; ready once after has passed (at once for none), and
    // then again every period (none: once only). A ready timer stays ready
    // until it is armed or disarmed again.
    void arm(std::chrono::nanoseconds after, std::chrono::nanoseconds period = {});
    // Not ready, and not to turn ready.
    void disarm();
    // NO_WAITABLE when the system gave no timer: a wait then never wakes
    // for it.
    Waitable waitable() const { return what_; }

private:
    Waitable what_ = NO_WAITABLE;
};

}  // namespace os
