// Writing a file so that the previous one is never lost: the new content
// goes to a temporary file in the same directory, is flushed to disk, and is
// renamed over the old one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace os {

// The steps of a write, in the order they run.
enum class WriteStep { none, create, write, flush, close, rename };

struct WriteError {
    WriteStep step = WriteStep::none;  // none: the write succeeded
    std::string reason;                // strerror of the failing step
    explicit operator bool() const { return step != WriteStep::none; }
};

// Writes content to path. On failure the old file is untouched and no
// temporary file is left behind. A path that names a directory, or an
// existing file that the user may not write, fails at the create step.
WriteError write_file(const std::string& path, std::string_view content);

// The same, returning "" on success, else the reason.
std::string atomic_write(const std::string& path, std::string_view content);

// "" when write_file could create path (nothing is written), else the reason.
std::string check_writable(const std::string& path);

// The content goes to the disk in blocks of this size, one write each.
constexpr std::size_t WRITE_BLOCK = 4096;

// For tests: hook runs before each step of every following write, with the
// step and the bytes written so far; a result other than 0 makes that step
// fail with it as errno without running it. An empty hook turns it off.
using WriteHook = std::function<int(WriteStep step, std::size_t written)>;
void set_write_hook(WriteHook hook);

// For tests: makes the given step of every following write fail with err,
// as a full disk would; WriteStep::none turns it off.
void inject_write_failure(WriteStep step, int err);

}  // namespace os
