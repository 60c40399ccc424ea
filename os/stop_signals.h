// The stops a command's user or system asks for while it talks to radios:
// Ctrl-C, a hang-up (a closed terminal or window, a dropped ssh) and a
// polite stop. While a StopSignals lives none of them ends the program at
// once: each turns the guard's waitable ready, so that the command's wait
// ends, its ports are closed and it tells what it did, and is kept as the
// signal number its exit status carries (128 + it, as a shell tells which
// signal ended a program). On POSIX these are SIGINT, SIGHUP and SIGTERM;
// on Windows the console's events: Ctrl-C and Ctrl-Break are an interrupt
// (2), closing the window, logging off and shutting down a hang-up (1).
// The earlier handling comes back when the guard goes.
#pragma once

#include "os/wait.h"

namespace os {

// The signal numbers a stop is kept as.
constexpr int STOP_HANGUP = 1;
constexpr int STOP_INTERRUPT = 2;
constexpr int STOP_TERMINATE = 15;

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Ready to read (WAIT_IN) from the first stop on, for as long as the
    // guard lives; NO_WAITABLE when the system gave none (then only
    // interrupted() tells).
    Waitable waitable() const;
    bool interrupted() const;
};

// The signal the last guard caught (STOP_INTERRUPT, STOP_TERMINATE,
// STOP_HANGUP), 0 when none came.
int stopping_signal();

}  // namespace os
