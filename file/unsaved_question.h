// The question asked before a command replaces a table with unsaved edits.
#pragma once

namespace file {

// Nonzero when going ahead loses nothing, or the user agreed to lose the
// unsaved table; 0 to stop.
int are_you_sure_dialog();

}  // namespace file
