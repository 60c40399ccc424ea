// Help on F1: the toolkit's dialogs and panels ask for help by a context
// text ("FILE_PROMPT", "CONFIRM%Blank Channel?"), and the program says once,
// at start-up, what shows it. The handler is the one process-wide setting
// of the toolkit, as its help file is in a CUA toolkit: the panels that ask
// open at any depth below code that knows nothing of help, so it cannot be
// handed down to them.
#pragma once

#include <functional>
#include <string_view>

namespace ui {

using HelpHandler = std::function<void(std::string_view context)>;

// What help_system runs from now on; none (the start value) shows nothing.
void set_help_handler(HelpHandler handler);

// Shows the help for a context and returns when the user leaves it, the
// screen put back as it was.
void help_system(std::string_view context);

}  // namespace ui
