// Writing a file so that the previous one is never lost: the new content
// goes to a temporary file in the same directory, is flushed to disk, and is
// renamed over the old one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "os/files.h"

namespace os {

// The steps of a write, in the order they run; keep runs before_replace.
enum class WriteStep { none, create, write, flush, close, keep, rename };

struct WriteError {
    WriteStep step = WriteStep::none;  // none: the write succeeded
    std::string reason;                // strerror of the failing step
    explicit operator bool() const { return step != WriteStep::none; }
};

// For tests: runs before each step of a write, with the step and the bytes
// written so far; a result other than 0 makes that step fail with it as
// errno without running it.
using WriteHook = std::function<int(WriteStep step, std::size_t written)>;

struct WriteOptions {
    // A name that is not a regular file or a directory: written straight,
    // refused, or replaced by the new file.
    Special special = Special::through;
    // Runs once the new content is safe on the disk, right before it
    // replaces an existing regular file (the one named, with its links
    // followed); a reason other than "" stops the write with the old file
    // in place.
    std::function<std::string(const std::string& replaced)> before_replace;
    // The steps' failures a test makes (none when empty).
    WriteHook fault = {};
};

// Writes content to path. On failure the old file is untouched and no
// temporary file is left behind. A path that names a directory, or an
// existing file that the user may not write, fails at the create step. A
// symbolic link is followed (the file it names is replaced and the link
// stays) unless options.special is Special::replace.
//
// The temporary file is named after the file and the process
// (.NAME.eep-PID-XXXXXX): one that a killed write left behind is removed by
// the next write of the same name.
WriteError write_file(const std::string& path, std::string_view content, const WriteOptions& options = {});

// A write in two steps: prepared (the new content whole on the disk in a
// temporary file beside the old one) and committed (renamed into place).
// Several outputs of one command are all prepared before any is committed,
// so that a full disk changes none of them. A prepared write that is never
// committed leaves nothing behind.
class PreparedWrite {
public:
    PreparedWrite() = default;
    ~PreparedWrite();
    PreparedWrite(PreparedWrite&& o) noexcept;
    PreparedWrite& operator=(PreparedWrite&& o) noexcept;
    PreparedWrite(const PreparedWrite&) = delete;
    PreparedWrite& operator=(const PreparedWrite&) = delete;

    // Why the preparation failed; empty when it succeeded.
    WriteError error;
    // Runs before_replace on the file that commit will replace (nothing
    // when it replaces none): the error, empty on success; on failure the
    // write is given up. A command with several outputs keeps the old file
    // of each before it replaces any. Once only; commit runs it when it has
    // not run.
    WriteError keep_old();
    // Puts the new content in place (runs keep_old first): the error of that
    // step, empty on success. Once only.
    WriteError commit();

private:
    friend PreparedWrite prepare_write(const std::string&, std::string_view, const WriteOptions&);
    void discard();
    std::string path_;     // what is replaced
    std::string tmp_;      // the temporary file, "" when none
    std::string through_;  // the content of a pipe or device, written by commit
    bool straight_ = false;
    bool replacing_ = false;  // path_ is an existing regular file
    bool kept_ = false;       // keep_old has run
    std::size_t size_ = 0;
    std::function<std::string(const std::string&)> before_replace_;
    WriteHook fault_;
};

PreparedWrite prepare_write(const std::string& path, std::string_view content, const WriteOptions& options = {});

// The same, returning "" on success, else the reason.
std::string atomic_write(const std::string& path, std::string_view content, const WriteOptions& options = {});

// Removes from dir the temporary files that writes of this user left when
// they were killed (their process has ended): those of writes of base, or of
// any name when base is "".
void remove_stale_temporaries(const std::string& dir, const std::string& base);

// "" when write_file could create path (nothing is written), else the reason.
std::string check_writable(const std::string& path, Special special = Special::through);

// The content goes to the disk in blocks of this size, one write each.
constexpr std::size_t WRITE_BLOCK = 4096;

// Creates a new temporary file for a write of path in the directory of
// path; the descriptor, with tmp set to its name, or an empty one with
// reason set.
Fd create_temporary(const std::string& path, std::string& tmp, std::string& reason);

// Writes all of content to fd and flushes it to the disk; false with reason
// and step set when it could not (or fault made it fail).
bool write_and_flush(int fd, std::string_view content, WriteStep& step, std::string& reason,
                     const WriteHook& fault = {});

}  // namespace os
