// Write changes... of the Radio menu: the radio read with the READ dialog
// and compared with the table, the differences listed with the question,
// then only the pages that differ written with the WRITE dialog and read
// back, a page that reads back otherwise written once more. The engine's
// job (cloning::WriteChanges) with the screens' front end.
#pragma once

#include <string>

#include "channel/document.h"
#include "clone/write_changes.h"
#include "dialogs/radio_transfers.h"

namespace dialogs {

// How Write changes... ended, and what it found on the way.
struct ChangesResult {
    // DECLINED, DONE or CUT_SHORT for the first transfer's question and its
    // end; sent and part_written are those of the transfer last run.
    TransferResult transfer;
    cloning::ChangesFindings findings;  // findings.end tells how the job ended
    // The phase the job was in when it ended.
    cloning::ChangesPhase phase = cloning::ChangesPhase::READ;
};

// Writes what differs between the radio on COM port com_port, at device,
// and doc into the radio.
ChangesResult write_changes(const channel::Document& doc, int com_port, const std::string& device,
                            const RadioLine& line = {});

// The message line after it: what was written and read back, or why
// nothing was; "" when nothing is to be said (the cloning-mode question
// answered No). device names the radio's port.
std::string changes_message(const ChangesResult& r, const std::string& device);

}  // namespace dialogs
