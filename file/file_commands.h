// Helpers of the file commands (the commands themselves are declared in
// app/commands.h).
#pragma once

#include <optional>
#include <string>

namespace file {

// The commands (also declared with the others in app/commands.h).
int open_file(const std::optional<std::string>& name);
void save_file();
void saveas_file();

// 1 when name exists and is a directory, else 0.
int is_directory(const std::string& name);

// Redraws the frame and the title of the main dialog from app::state.filename.
void update_title();

// The file name as the title shows it: shortened when it does not fit.
std::string title_text(const std::string& name);

}  // namespace file
