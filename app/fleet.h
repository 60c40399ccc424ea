// Several radios at once. The serial port, the frame codec, the page list
// and the lock area are the state of one transfer, so each port's transfer
// runs in a process of its own with the single-port engine unchanged; it
// tells its state and messages over a pipe (its standard error, see
// report_to_fleet). The parent's one poll() loop shows a live table, one line
// a port, and collects the results: a port that fails, even by crashing,
// never stops the others.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// What one port's process does: its job with the port's device, the exit
// status its process ends with.
using PortJob = std::function<int(const std::string& device)>;

// Runs job for every device at once and waits for all of them. While they
// run, standard error shows a table of their states, redrawn in place on a
// terminal and as plain lines otherwise, and each message with its device;
// then a summary with each port's outcome. done_text says what a port that
// succeeded did ("written and verified"). Ctrl-C (or SIGTERM) stops every
// transfer with its port closed. 0 only when every job ended with 0.
int run_fleet(const std::vector<std::string>& devices, const PortJob& job, const std::string& done_text);

// What one port came to, as the summary shows it: "done", or "failed: "
// with the reason (its last message, or how its process ended).
std::string port_outcome(int wait_status, const std::string& last_message);

}  // namespace app
