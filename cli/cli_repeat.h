// eep write --repeat: one cable and many radios. The table goes into one
// radio, then the user swaps the radio and presses Enter (a script gives a
// line), and the next is written, with a running tally, until q or the end
// of the input; a radio that fails is counted and the run goes on. A
// summary names each radio by its number in the run, and the image
// backups of each carry that number ("radio3").
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_transfer.h"
#include "cli/fleet_stage.h"
#include "channel/document.h"

namespace cli {

// How long a repeat waits for a radio that sends nothing when --timeout is
// not given: long enough for any radio that answers at all, so that a radio
// not in its cloning mode fails and the run goes on.
constexpr int REPEAT_TIMEOUT_S = 10;

// Whether --repeat goes with the rest of the command line (path: the table's
// file); false after the usage message.
bool repeat_usable(const CliArgs& args, bool fleet, const std::string& path);

// What became of one radio of a repeat.
struct RepeatRadio {
    int number = 0;            // 1 for the first of the run
    bool written = false;      // every page to send went in
    bool verified = false;     // and read back the same (--verify)
    bool unchanged = false;    // it held the table already (--diff)
    bool declined = false;     // the user said no to the write (--diff)
    std::string reason;        // why it failed; "" when it did not
    std::string backup;        // the image backup of its write, else of its read ("" when none)
    PortStage stage{};         // how far it got
    int pages_written = 0, pages = 0, pages_read = 0;  // as page_counts gives them
    bool failed() const { return !reason.empty(); }
    // As the summary names it: "written and verified", "failed: REASON".
    std::string outcome(bool verify) const;
};

// How many of the radios so far came to each end.
struct RepeatTally {
    long written = 0, verified = 0, unchanged = 0, declined = 0, failed = 0;
};
RepeatTally repeat_tally(const std::vector<RepeatRadio>& radios);

// The tally as the lines give it: "2 written, 2 verified, 1 failed" (verified
// with verify only, unchanged and not written with diff only).
std::string tally_text(const RepeatTally& tally, bool verify, bool diff);

// Writes doc (the table of source) into one radio after another on port, as
// eep write --repeat; each radio gets what eep write of it alone sends (with
// --diff or --keep-settings as write_changes does). The exit status: 1 when
// any radio failed.
int write_repeat(const CliArgs& args, const channel::Document& doc, const std::string& source, const JobPort& port,
                 int timeout_s);

}  // namespace cli
