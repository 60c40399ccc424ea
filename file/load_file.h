// Reading a channel-table file by its name.
#pragma once

#include <string>

#include "file/eep_file.h"
#include "os/files.h"

namespace file {

// Reads the channel-table file name; nothing outside the result changes. A
// file that cannot be opened gives the one message for that, with the name
// and the reason. special: what is done with a pipe, FIFO or device (the
// full screen refuses them without waiting; the commands read them).
Loaded load_file(const std::string& name, os::Special special);

// True when name exists and is a directory.
bool is_directory(const std::string& name);

}  // namespace file
