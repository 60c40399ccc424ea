// The question asked before a command replaces a table with unsaved edits.
#pragma once

#include "channel/document.h"

namespace dialogs {

// True when going ahead loses nothing, or the user agreed to lose the
// unsaved table; false to stop.
bool are_you_sure_dialog(const channel::Document& d);

}  // namespace dialogs
