// EEP.CFG: the one line that keeps the COM port between runs.
#pragma once

#include <string>

namespace app {

// Path of EEP.CFG.
std::string config_path();

// Reads the COM port from EEP.CFG into settings.com_port; silent on any
// failure (the port keeps its value).
void read_config();

// Writes the COM port to EEP.CFG ("Default Com Port : COM1" CR LF); silent
// on failure. Returns true when the file was written.
bool write_config();

}  // namespace app
