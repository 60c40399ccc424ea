// Writing a file so that the previous one is never lost: the new content
// goes to a temporary file in the same directory, is flushed to disk, and is
// renamed over the old one.
#pragma once

#include <string>
#include <string_view>

namespace file {

// Writes content to path. Returns "" on success, else the reason (strerror
// of the step that failed); the old file is then untouched and no temporary
// file is left behind.
std::string atomic_write(const std::string& path, std::string_view content);

}  // namespace file
