// Reading a CSV channel list by its name, as the full screen's import does.
#pragma once

#include <string>

#include "base/result.h"

namespace file {

// The message of a list that is not taken at all.
inline constexpr const char* CSV_NOT_IMPORTED = "CSV File Not Imported";

// The text of the CSV list name (a pipe, FIFO or device refused without
// waiting), no larger than a channel list can be (see check_csv_size). The
// error is the error panel's text: the message ("File Not Found or Cannot
// Open File", "Cannot Read File", "CSV File Not Imported"), then the file's
// name and the reason; its code the errno where there is one.
base::Result<std::string> read_csv_file(const std::string& name);

}  // namespace file
