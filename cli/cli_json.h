// The channel tables of eep show and eep diff as JSON values: a channel by
// its fields, the settings by typed keys (numbers with their unit in the
// name, on and off as true and false, the choices as lower-case tokens).
#pragma once

#include <string>
#include <utility>

#include "cli/json.h"
#include "file/eep_file.h"
#include "program/com_devices.h"
#include "program/state.h"

namespace cli {

// {"number": 5, "in_use": true, "frequency_mhz": 439.7250, "shift": "minus",
// "offset_mhz": 5.0000, "ctcss": "tsq", "tsq_hz": 88.5, "enc_hz": 88.5,
// "step_khz": 25.0}; a blank channel is {"number": 5, "in_use": false}.
json::Value channel_json(int number, const std::string& record);

// One setting as its key and value: {"lcd_display", "frequency"},
// {"tone_burst_hz", 1750}, {"beep", true}, {"auto_power_off_min", null}
// (off), {"starting_memory_channel", 0}.
std::pair<std::string, json::Value> setting_json(const file::SettingText& setting);

// {"lcd_display": "frequency", ..., "starting_memory_channel": 0}.
json::Value settings_json(const program::Settings& settings);

// Where a table came from: {"file": PATH, "standard_input": false, "port":
// null}; standard input is {"file": null, "standard_input": true, ...}, a
// radio read first {"file": null, ..., "port": DEVICE}.
json::Value origin_json(const std::string& path, const std::string& port = "");

// A device's source as a token: "option", "environment", "config", "default".
const char* source_token(program::DeviceSource source);

}  // namespace cli
