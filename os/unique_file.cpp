#include "os/unique_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "os/atomic_write.h"

namespace os {

namespace {

constexpr int MAX_TRIES = 10000;

// Gives the complete temporary file tmp the name path unless that exists:
// 0, or the errno of the failure (EEXIST when the name is taken).
int name_without_replacing(const std::string& tmp, const std::string& path)
{
    if (::link(tmp.c_str(), path.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return 0;
    }
    int err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS) return err;
    // A file system without hard links: take the name with O_EXCL, then put
    // the content in place over the empty file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(path.c_str());
        return err;
    }
    return 0;
}

}  // namespace

std::string create_unique(const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason)
{
    // Each file has a name of its own, so a killed creation's temporary
    // file would stay for good: the next creation in dir removes it.
    remove_stale_temporaries(dir, "");
    std::string first = dir + stem + ext, tmp;
    Fd fd = create_temporary(first, tmp, reason);
    if (!fd) return {};
    WriteStep step = WriteStep::none;
    bool written = write_and_flush(fd.get(), content, step, reason);
    if (written && ::close(fd.release()) != 0) {
        reason = std::strerror(errno);
        written = false;
    }
    if (!written) {
        ::unlink(tmp.c_str());
        return {};
    }
    for (int n = 1; n <= MAX_TRIES; ++n) {
        std::string path = n == 1 ? first : dir + stem + "-" + std::to_string(n) + ext;
        int err = name_without_replacing(tmp, path);
        if (err == 0) return path;
        if (err != EEXIST) {
            reason = std::strerror(err);
            break;
        }
        if (n == MAX_TRIES) reason = std::strerror(EEXIST);
    }
    ::unlink(tmp.c_str());
    return {};
}

}  // namespace os
