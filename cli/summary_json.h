// The one summary of eep read and eep write as JSON, whether they ran on one
// port, on several at once or with --repeat on one radio after another:
// what the command was, a list of radios (each with its port, outcome, stage,
// the pages written of the pages to write, its backup and its message), the
// counts of each outcome, and how the run ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cli {

// What the command line asked for.
struct SummaryRun {
    std::string command;          // "read" or "write"
    std::string file;             // the table written, or the file or directory read into; "-" for standard input or output
    bool repeat = false;
    bool verify = false;
    bool diff = false;
    bool keep_settings = false;
    std::map<std::string, std::string> files{};  // a read's: the file each port's radio goes into
};

// What one radio came to.
enum class Outcome { READ, WRITTEN, VERIFIED, UNCHANGED, NOT_WRITTEN, FAILED };

struct RadioSummary {
    std::string port;             // the device or the URL
    int number = 0;               // its number in a repeat (from 1), else 0
    std::string file;             // the file a read went into, else ""
    Outcome outcome = Outcome::FAILED;
    std::string stage;            // "done", "cut", ... (stage_name)
    int pages_written = 0;        // pages the radio took from the write
    int pages = 0;                // of the pages the write had to send; 0 when no write began
    int pages_read = 0;           // pages read from the radio (a read, a verify, a comparison)
    bool partial = false;         // the radio holds part of the new table
    std::string backup;           // its image backup, "" when none was kept
    std::string message;          // why it failed, "" when it did not
};

// How the run ended: "done" (every radio had its turn), "interrupted"
// (Ctrl-C, SIGTERM, SIGHUP), "end_of_input", "quit" (q to a repeat).
std::string summary_json(const SummaryRun& run, const std::vector<RadioSummary>& radios, const std::string& ended);

// The outcome as its token: "read", "written", "verified", "unchanged",
// "not_written", "failed".
const char* outcome_token(Outcome outcome);

}  // namespace cli
