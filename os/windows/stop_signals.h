// The console's control handler of os::StopSignals, reachable from the
// Windows tests, which have no console whose events they could raise.
#pragma once

namespace os::windows {

// How long closing the window, logging off or shutting down waits for the
// command to close its ports and tell its summary (the system ends a
// process about 5 s after it asked), and how long, once the guard has
// gone, for the process to end by itself with its own exit status.
constexpr unsigned long CLOSE_GRACE_MS = 4000;
constexpr unsigned long CLOSE_EXIT_MS = 1000;

// What the console's handler does with the event type (CTRL_C_EVENT, ...):
// nonzero when the event was taken (a stop the guard turns into its
// signal), 0 when it is left to the handlers before (no guard lives, or an
// event of no stop).
int on_console_event(unsigned long type);

}  // namespace os::windows
