// Writing a file the user named, as every save does: whole or not at all,
// and an existing file first kept in backups/files/ of the state directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "os/atomic_write.h"
#include "os/files.h"

namespace file {

// Why a file could not be written or read: the screens' message, then the
// file's name and the reason.
struct FileError {
    std::string text;  // "Cannot Open File For Output", "Cannot Write File", ...
    std::string name;
    std::string reason;
    explicit operator bool() const { return !text.empty(); }
    // The error panel's text: the message, and the name and reason below it.
    std::string panel_text() const;
    // The line of the commands: "eep: NAME: REASON".
    std::string line() const;
};

// "NAME: REASON", the second line of a file's message.
std::string name_and_reason(const std::string& name, const std::string& reason);

struct Output {
    FileError error;     // empty when the file was written
    std::string backup;  // where the replaced file was kept, "" when none was replaced
    bool opened = true;  // false when the file could not even be created
};

// An output whose new content is on the disk, not yet in place (see
// os::PreparedWrite): a command prepares all its outputs before it commits
// any.
class PendingOutput {
public:
    // Keeps the file it replaces in the backups (see os::PreparedWrite::
    // keep_old): the error, empty when it was kept or none is replaced.
    FileError keep_old();
    Output commit();
    // Why preparing failed (the output then can only fail); empty when it
    // succeeded.
    const FileError& error() const { return failed_.error; }

private:
    friend PendingOutput prepare_output(const std::string&, std::string_view, os::Special, const os::WriteHook&);
    os::PreparedWrite write_;
    std::string path_;
    std::shared_ptr<std::string> backup_ = std::make_shared<std::string>();
    Output failed_;
};

// Prepares the writing of content to path. A regular file that is replaced
// is first kept as a backup; when that cannot be done nothing is written.
// special: what is done with a pipe, FIFO or device (the screens refuse
// them, the commands write them straight). fault: the failures a test makes
// (see os::WriteOptions).
PendingOutput prepare_output(const std::string& path, std::string_view content, os::Special special,
                             const os::WriteHook& fault = {});

// Prepares and commits at once.
Output write_output(const std::string& path, std::string_view content, os::Special special,
                    const os::WriteHook& fault = {});

}  // namespace file
