// The command that runs once as the full screen starts, when the user asks
// for one.
#pragma once

namespace app {

// Runs EEP_STARTUP_COMMAND through /bin/sh, its standard input, output and
// error on /dev/null, and waits for it; what it does and how it ends are its
// own. Without the variable, or with it empty, nothing runs.
void run_startup_command();

}  // namespace app
