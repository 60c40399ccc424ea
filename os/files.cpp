/*
 * Opens files for reading, reads descriptors to their end, and compares or splits paths.
 * open_for_reading checks what kind of file it has by name and again by descriptor, and hands back
 * an Fd that owns the result. The raw number from that Fd then goes to read_all or regular_size,
 * which leave closing it to the owner.
 */
#include "os/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

Fd& Fd::operator=(Fd&& o) noexcept
{
    if (this != &o) {
        // The old descriptor is closed before its number is overwritten. Without the test above, a
        // self-move would close the file it should keep.
        close();
        fd_ = o.release();
    }
    return *this;
}

int Fd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::close()
{
    if (fd_ >= 0) ::close(fd_);
    // Marking it empty makes a second close, or the destructor after it, harmless: the system may
    // have given the old number to another file by then.
    fd_ = -1;
}

namespace {

// "" when st may be read under special, else the reason.
std::string kind_reason(const struct stat& st, Special special)
{
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode) && special != Special::through) return NOT_REGULAR;
    return {};
}

}  // namespace

Fd open_for_reading(const std::string& path, Special special, std::string& reason)
{
    reason.clear();
    struct stat st;
    bool careful = special != Special::through;
    // Looking first keeps a device from being opened at all; the look
    // through the descriptor catches a name that changed in between.
    if (careful) {
        if (::stat(path.c_str(), &st) != 0) {
            reason = std::strerror(errno);
            return {};
        }
        if (reason = kind_reason(st, special); !reason.empty()) return {};
    }
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, should one have taken
    // the name since the stat above.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (careful ? O_NONBLOCK : 0);
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = std::strerror(errno);
        return {};
    }
    // Owned from here on, so the early returns below close it.
    Fd f(fd);
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        return {};
    }
    if (reason = kind_reason(st, special); !reason.empty()) return {};
    // Only the open needed O_NONBLOCK; the caller gets a descriptor that blocks as usual.
    if (careful) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return f;
}

bool read_all(int fd, std::string& out, std::size_t limit, bool& more, std::string& reason)
{
    more = false;
    char buf[65536];
    for (;;) {
        // Bytes already in out count towards limit, so it must not come in longer than that. With
        // limit 10 and 8 bytes held, room is 3; reading all 3 makes 11, which is cut back to 10
        // with more set.
        std::size_t room = limit + 1 - out.size();  // one byte past the limit tells that there is more
        ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > limit) {
            out.resize(limit);
            more = true;
            return true;
        }
    }
}

long long regular_size(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    // Inode numbers repeat between file systems, so the device must match too.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/etc" gives "/", not an empty string; "a/b/" gives "a/b", and base_name gives "" for it.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace os
