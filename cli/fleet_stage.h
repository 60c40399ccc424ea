// How far each radio of a fleet got, as the summary names it: written and
// verified; written, verify cut short; cut at page k of n (the radio holds
// part of the new table); not started.
#pragma once

#include <string>
#include <vector>

namespace cli {

// One transfer of a port, as it ended.
struct TransferMark {
    bool write = false;       // a write; else a read (the port's own, or a write's verify)
    bool complete = false;    // every page moved
    bool answered = false;    // the radio answered at least once
    int moved = 0;            // pages moved: replies a read took, pages a write had "OK" for
    int pages = 0;            // the pages of its list
    bool pages_known = true;  // whether the list was final (a read's is once the lock area is in)
};

enum class Stage { DONE, NOT_STARTED, CUT, VERIFY_CUT_SHORT, VERIFY_FAILED, NOT_SAVED };

struct PortStage {
    Stage stage = Stage::NOT_STARTED;
    std::string text;      // "cut at page 4 of 10 (the radio holds part of the new table)"
    int page = 0;          // where a transfer was cut: the page under way (from 1), else 0
    int pages = 0;         // of how many (0 when a read did not know yet), else 0
    bool partial = false;  // the radio holds part of the new table
};

// The stage of a port from its transfers in the order they ran, and its
// job's exit status; done_text says what a port that succeeded did
// ("written and verified", "read").
PortStage port_stage(const std::vector<TransferMark>& ran, int status, const std::string& done_text);

// The pages a port's transfers moved: those its last write stored of the
// pages that write had to send, and those every read took (its own read, a
// verify, a comparison).
struct PageCounts {
    bool wrote = false;  // a write began
    int written = 0;
    int pages = 0;
    int read = 0;
};
PageCounts page_counts(const std::vector<TransferMark>& ran);

// A stage's name in the JSON summary: "done", "not_started", "cut",
// "verify_cut_short", "verify_failed", "not_saved".
const char* stage_name(Stage stage);

}  // namespace cli
