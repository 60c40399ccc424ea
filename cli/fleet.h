// Several radios at once, in one process: each port has a job of its own
// (its transfers, each with its own serial link and page list), and one
// loop waits on every port's line and on the stop (Ctrl-C and the like) at
// once, turning each transfer whose line stirred. Standard error shows a
// live table, one line a port, and the results: a port that fails never
// stops the others.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_transfer.h"
#include "cli/fleet_stage.h"
#include "cli/summary_json.h"

namespace cli {

// The job of one port: made for its device, telling what happens through
// voice, stopped by guard's signals.
using JobFor = std::function<std::unique_ptr<PortJob>(const std::string& device, const InterruptGuard& guard,
                                                      Voice voice)>;

// Runs the jobs of every device at once and waits for all of them. While
// they run, standard error shows a table of their states, redrawn in place
// on a terminal and as plain lines otherwise, and each message with its
// device; then a summary with the stage each port's radio reached. done_text
// says what a port that succeeded did ("written and verified"). Ctrl-C,
// SIGTERM or SIGHUP stops every transfer with its port closed, and the
// summary still comes. With json the summary is also one JSON document on
// standard output (summary_json, of the run json tells). 0 only when every
// job ended with 0.
int run_fleet(const std::vector<std::string>& devices, const JobFor& job, const std::string& done_text,
              const std::optional<SummaryRun>& json);

// What the summaries keep of a transfer that ended.
TransferMark mark_of(const cloning::Transfer& t);

// What one port came to, as the summary shows it: the stage its radio
// reached, and for one that failed the reason (its last message).
std::string port_outcome(const PortStage& stage, const std::string& reason);

}  // namespace cli
