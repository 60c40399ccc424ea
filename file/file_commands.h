// The file commands: open, save, save as, and their helpers.
#pragma once

#include <optional>
#include <string>

#include "file/eep_file.h"
#include "os/files.h"

namespace file {

// Opens a channel-table file (name, or one chosen in the file panel): 1
// when it was read; tried, when given, is set to the name of the file read
// or tried. Saves under the current name; saves under a name chosen in the
// panel: 1 when the file was written.
int open_file(const std::optional<std::string>& name, std::string* tried = nullptr);
int save_file();
int saveas_file();

// Reads the channel-table file name; nothing outside the result changes. A
// file that cannot be opened gives the one message for that, with the name
// and the reason. special: what is done with a pipe, FIFO or device (the
// full screen refuses them without waiting; the commands read them).
Loaded load_file(const std::string& name, os::Special special);

// 1 when name exists and is a directory, else 0.
int is_directory(const std::string& name);

// Redraws the frame and the title of the main dialog from program::state.filename.
void update_title();

// The file name as the title shows it: shortened when it does not fit.
std::string title_text(const std::string& name);

}  // namespace file
