// What the file calls of os/ (os/files.h, os/atomic_write.h,
// os/unique_file.h) ask of the system: each system's side (os/posix/,
// os/windows/) has them, and the code shared by both sides is declared here
// as well.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "os/atomic_write.h"

namespace os::seam {

// True when a test has made this step fail; the step is then not run.
inline bool injected(const WriteHook& fault, WriteStep step, int& err, std::size_t written = 0)
{
    if (!fault) return false;
    err = fault(step, written);
    return err != 0;
}

inline WriteError error_at(WriteStep step, int err) { return WriteError{step, std::strerror(err)}; }

// The descriptor calls: the bytes moved (a call cut short by a signal is
// made again), or -1 with errno set.
long read_some(int fd, char* buf, std::size_t size);
long write_some(int fd, const char* buf, std::size_t size);

// Closes a descriptor: 0, or the errno of the failure.
int close_fd(int fd);
// Puts what was written to a descriptor on the disk: 0, or the errno of
// the failure.
int flush_fd(int fd);

// Writes all of content to fd, a block at a time; false with err set when
// it could not (or fault made it fail).
bool write_all(int fd, std::string_view content, int& err, const WriteHook& fault);

// The start of the names of the temporary files of writes of base: a name
// cut short when it is long, so that the temporary name still fits.
std::string temporary_prefix(const std::string& base);

// The process that made name, when it is the temporary file of a write of
// base (.NAME.eep-PID-XXXXXX; of any name when base is ""); else 0.
long temporary_owner(std::string_view name, const std::string& base);

// Prepares the replacement of path: the temporary file tmp written, flushed
// and closed; replacing tells whether path is an existing regular file.
WriteError prepare_replacing(const std::string& path, std::string_view content, const WriteOptions& options,
                             std::string& tmp, bool& replacing);

// Gives the new file fd, which is to replace path, its rights; replacing
// tells whether path is an existing regular file. 0, or the errno of the
// failure.
int give_rights(int fd, const std::string& path, bool& replacing);

// Writes content straight to a device or a pipe, which no new file can replace.
WriteError write_through(const std::string& path, std::string_view content, const WriteHook& fault);

// Puts the complete file tmp in the place of path, replacing what is there:
// 0, or the errno of the failure.
int replace_with(const std::string& tmp, const std::string& path);

// Removes the file path, when it can.
void remove_name(const std::string& path);

// Gives the complete temporary file tmp the name path unless that exists:
// 0, or the errno of the failure (EEXIST when the name is taken).
int name_without_replacing(const std::string& tmp, const std::string& path);

}  // namespace os::seam
