/*
 * Opens a channel table by name, has read_eep parse it, and returns table or messages in one
 * Loaded.
 */
#include "file/load_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file/output_file.h"
#include "os/files.h"

namespace file {

Loaded load_file(const std::string& name, os::Special special)
{
    std::string reason;
    os::Fd fd = os::open_for_reading(name, special, reason);
    std::FILE* fp = fd ? ::fdopen(fd.get(), "rb") : nullptr;
    if (!fp) {
        Loaded r;
        if (reason.empty()) reason = std::strerror(errno);
        r.errors.push_back({"File Not Found or Cannot Open File", 0, name_and_reason(name, reason)});
        return r;
    }
    // The stream now owns the descriptor and fclose closes it; without the release it would be
    // closed twice.
    fd.release();
    LineReader in(fp);
    Loaded r = read_eep(in);
    std::fclose(fp);
    // A refused file leaves the document without a name.
    if (r.ok()) r.document.filename = name;
    for (Message& m : r.errors)
        if (!m.detail.empty()) m.detail = name_and_reason(name, m.detail);
    return r;
}

bool is_directory(const std::string& name) { return os::is_folder(name); }

}  // namespace file
