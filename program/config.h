// EEP.CFG: the one line that keeps the COM port between runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace program {

// Path of EEP.CFG.
std::string config_path();

// The COM port that the first line of EEP.CFG names: 2 for "Default Com
// Port : COM2", 1 for any other line that has the prefix, current for a line
// without it.
std::int16_t com_port_from_line(std::string_view line, std::int16_t current);

// Reads the COM port from EEP.CFG into settings.com_port; silent on any
// failure (the port keeps its value).
void read_config();

// Writes the COM port to EEP.CFG ("Default Com Port : COM1" CR LF); silent
// on failure. Returns true when the file was written.
bool write_config();

}  // namespace program
