/*
 * Moves descriptors between owners and reads one to its end through the seam's calls, with no
 * system call of its own.
 */
#include "os/files.h"

#include <cerrno>
#include <cstring>

#include "os/file_seam.h"

namespace os {

Fd& Fd::operator=(Fd&& o) noexcept
{
    // Without this test a move onto itself would close the descriptor it is to keep.
    if (this != &o) {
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
    if (fd_ >= 0) seam::close_fd(fd_);
    fd_ = -1;
}

bool read_all(int fd, std::string& out, std::size_t limit, bool& more, std::string& reason)
{
    more = false;
    char buf[65536];
    for (;;) {
        // What out holds already counts: with limit 10 and 8 bytes held, room is 3, and an 11th
        // byte sets more and is cut off again.
        std::size_t room = limit + 1 - out.size();  // one byte past the limit tells that there is more
        long n = seam::read_some(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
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

std::string directory_part(const std::string& path) { return path.substr(0, path.size() - base_name(path).size()); }

}  // namespace os
