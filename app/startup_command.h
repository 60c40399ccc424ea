// The command that runs once as the full screen starts, when the user asks
// for one.
#pragma once

namespace app {

// Runs EEP_STARTUP_COMMAND through the system's shell (/bin/sh -c; on
// Windows cmd.exe /c), its standard input, output and error on the null
// device, and waits for it; what it does and how it ends are its own.
// Without the variable, or with it empty, nothing runs.
void run_startup_command();

}  // namespace app
