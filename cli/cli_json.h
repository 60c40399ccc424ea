// The channel tables of eep show and eep diff as JSON values: a channel by
// its fields, the settings by the names of their lines in the file.
#pragma once

#include <string>

#include "cli/json.h"
#include "program/state.h"

namespace cli {

// {"number": 5, "in_use": true, "frequency": 439.7250, "shift": "-",
// "offset": 5.0000, "ctcss": "TSQ", "tsq": 88.5, "enc": 88.5, "step": 25.0};
// a blank channel is {"number": 5, "in_use": false}.
json::Value channel_json(int number, const std::string& record);

// {"LCD Display": "Frequency", ..., "Starting memory number": "0 ch"}.
json::Value settings_json(const program::Settings& settings);

}  // namespace cli
