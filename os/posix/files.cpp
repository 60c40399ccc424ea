/*
 * Answers questions about names and descriptors with stat and fstat, and opens files for reading.
 * The calls that move bytes start again when a signal cuts them short, so their callers see only
 * real failures. Opening checks the kind of file by its name and again by its descriptor, with one
 * shared test for both looks. Nothing is kept between calls, so an answer about a name holds only
 * for the moment it was asked.
 */
#include "os/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/file_seam.h"

namespace os {

long seam::read_some(int fd, char* buf, std::size_t size)
{
    ssize_t n;
    // EINTR means that nothing was read yet, so starting again loses no bytes.
    do n = ::read(fd, buf, size);
    while (n < 0 && errno == EINTR);
    return n;
}

long seam::write_some(int fd, const char* buf, std::size_t size)
{
    ssize_t n;
    // May write fewer bytes than size; the count returned tells the caller where to go on.
    do n = ::write(fd, buf, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// Not made again after EINTR: Linux has let the descriptor go by then, and its number may already
// be another file's.
int seam::close_fd(int fd) { return ::close(fd) == 0 ? 0 : errno; }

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
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging, should the name have
    // become one since the look; O_NOCTTY keeps a terminal from becoming the controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (careful ? O_NONBLOCK : 0);
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = std::strerror(errno);
        return {};
    }
    // From here each early return closes the descriptor.
    Fd f(fd);
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        return {};
    }
    if (reason = kind_reason(st, special); !reason.empty()) return {};
    // The flag was wanted for the open alone; the caller gets a descriptor with ordinary blocking
    // reads.
    if (careful) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return f;
}

long long regular_size(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

long long regular_size_of(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    // An inode number is unique only within its device, so both must agree.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", since cutting at the slash would leave nothing; "a/b" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    // A path that ends in a slash has an empty name: "a/" gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace os
