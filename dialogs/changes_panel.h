// The question of Write changes...: how the radio differs from the table,
// in a scrolling list, and whether to write the pages that differ.
#pragma once

#include <string>
#include <vector>

namespace dialogs {

// "Write 2 changed pages?"
std::string changes_question(int pages);

// Shows lines (the differences as eep diff words them, in CP437) in a
// scrolling list under the question for pages; true for Yes (Enter on the
// list or on Yes, Y), false for No (N, Esc, Enter on No). F1 shows the help
// of WRITE_CHANGES.
bool changes_panel(const std::vector<std::string>& lines, int pages);

}  // namespace dialogs
