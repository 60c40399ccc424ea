/*
 * Reads a CSV list in three steps: open, read up to the size limit, check the size. Each failure
 * returns at once with finished panel text, so a caller gets either the whole text or a message to
 * show.
 */
#include "file/csv_file.h"

#include <cerrno>
#include <cstring>

#include "file/csv.h"
#include "file/output_file.h"
#include "os/files.h"

namespace file {

base::Result<std::string> read_csv_file(const std::string& name)
{
    std::string reason;
    errno = 0;  // a file of the wrong kind is refused without one
    os::Fd fd = os::open_for_reading(name, os::Special::refuse, reason);
    if (!fd) {
        // errno is copied at once because later library calls may change it; the copy serves both
        // the reason and the returned code.
        int code = errno;
        if (reason.empty()) reason = std::strerror(code);
        return base::fail(FileError{"File Not Found or Cannot Open File", name, reason}.panel_text(), code);
    }
    std::string text;
    bool more = false;
    if (!os::read_all(fd.get(), text, CSV_BYTES_MAX, more, reason))
        return base::fail(FileError{"Cannot Read File", name, reason}.panel_text(), errno);
    if (base::Status size = check_csv_size(text, more); !size)
        return base::fail(FileError{CSV_NOT_IMPORTED, name, size.error().text + "; nothing was imported"}.panel_text(),
                          size.error().code);
    return text;
}

}  // namespace file
