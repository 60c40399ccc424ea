#include "os/unique_file.h"

#include <cerrno>
#include <cstring>

#include "os/atomic_write.h"
#include "os/file_seam.h"

namespace os {

namespace {

constexpr int MAX_TRIES = 10000;

}  // namespace

std::string create_unique(const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason, bool clear_stale)
{
    // Each file has a name of its own, so a killed creation's temporary
    // file would stay for good: the next creation in dir removes it.
    if (clear_stale) remove_stale_temporaries(dir, "");
    std::string first = dir + stem + ext, tmp;
    Fd fd = create_temporary(first, tmp, reason);
    if (!fd) return {};
    WriteStep step = WriteStep::none;
    bool written = write_and_flush(fd.get(), content, step, reason);
    if (written) {
        if (int err = seam::close_fd(fd.release()); err != 0) {
            reason = std::strerror(err);
            written = false;
        }
    }
    if (!written) {
        seam::remove_name(tmp);
        return {};
    }
    for (int n = 1; n <= MAX_TRIES; ++n) {
        std::string path = n == 1 ? first : dir + stem + "-" + std::to_string(n) + ext;
        int err = seam::name_without_replacing(tmp, path);
        if (err == 0) return path;
        if (err != EEXIST) {
            reason = std::strerror(err);
            break;
        }
        if (n == MAX_TRIES) reason = std::strerror(EEXIST);
    }
    seam::remove_name(tmp);
    return {};
}

}  // namespace os
