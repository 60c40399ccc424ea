// The question asked before a command replaces a table with unsaved edits.
#pragma once

#include "channel/document.h"

namespace dialogs {

// Nonzero when going ahead loses nothing, or the user agreed to lose the
// unsaved table; 0 to stop.
int are_you_sure_dialog(const channel::Document& d);

}  // namespace dialogs
