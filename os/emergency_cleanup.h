// What is undone when the program is killed or crashes: each part that
// changed the machine's state (the serial port's modes, the terminal's)
// registers a function that puts it back with only async-signal-safe calls.
#pragma once

namespace os {

void add_emergency_cleanup(void (*f)());
void remove_emergency_cleanup(void (*f)());
// Runs each registered cleanup once, the newest first, with only
// async-signal-safe work (what a signal does before the terminal itself is
// put back).
void run_emergency_cleanups();

}  // namespace os
