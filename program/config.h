// EEP.CFG: its first line keeps the COM port between runs, exactly as the
// DOS program wrote it; the lines after it may remember the device of each
// COM ("COM1 Device : /dev/ttyUSB0"), which a reader of the first line alone
// never sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "program/com_devices.h"

namespace program {

// Path of EEP.CFG.
std::string config_path();

// The COM port that the first line of EEP.CFG names: 2 for "Default Com
// Port : COM2", 1 for any other line that has the prefix, current for a line
// without it.
std::int16_t com_port_from_line(std::string_view line, std::int16_t current);

// The device a further line remembers for port (1 or 2), or "" when the
// line is no device line of that port.
std::string device_from_line(std::string_view line, int port);

// Whether a device path can be kept in EEP.CFG; the error says why not:
// one that is empty or holds a line end or a NUL.
base::Status check_device_path(std::string_view device);

// Reads EEP.CFG: the COM port into com_port and the remembered devices into
// devices. A missing file is no failure. One that cannot be read (a
// directory, a FIFO, no permission) is taken as a missing one, the port
// keeping its value and no device remembered; the error says why, naming
// the file ("cannot read PATH: REASON"), for a caller that wants to tell.
base::Status read_config(std::int16_t& com_port, ComDevices& devices);
// The same from the file's bytes.
void read_config_text(std::string_view text, std::int16_t& com_port, ComDevices& devices);
// The bytes save_config writes for com_port and the remembered devices.
std::string config_text(std::int16_t com_port, const ComDevices& devices);

// Writes EEP.CFG ("Default Com Port : COM1" CR LF, then a line for each
// remembered device), creating its directory when missing; the error names
// the file or the directory and the reason.
base::Status save_config(std::int16_t com_port, const ComDevices& devices);
// The same, silent: true when the file was written.
bool write_config(std::int16_t com_port, const ComDevices& devices);

}  // namespace program
