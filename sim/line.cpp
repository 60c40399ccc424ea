#include "sim/line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {

std::string open_pty(Pty& pty)
{
    termios raw{};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (::openpty(&pty.master, &pty.slave, name, &raw, nullptr) != 0) return std::strerror(errno);
    // openpty's settings may not reach every field: set them again.
    ::tcsetattr(pty.slave, TCSANOW, &raw);
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    ::fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    ::fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
    pty.path = name;
    return "";
}

std::int64_t now_ns()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleep_until_ns(std::int64_t t)
{
    timespec ts{static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

std::int64_t Line::arrived(std::int64_t read_at)
{
    if (!paced) return read_at;
    in_free = std::max(read_at, in_free) + byte_ns;
    return in_free;
}

namespace {

bool write_all(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            continue;
        }
        return false;
    }
    return true;
}

// Hands each byte over alone, the first step_ns after from and each next
// one step_ns after the one before it.
bool send_bytewise(int fd, std::string_view bytes, std::int64_t from, std::int64_t step_ns)
{
    for (char c : bytes) {
        from += step_ns;
        sleep_until_ns(from);
        if (!write_all(fd, &c, 1)) return false;
    }
    return true;
}

}  // namespace

bool Line::send(std::string_view bytes, std::int64_t start)
{
    start += turnaround_ns;
    if (!paced) {
        if (turnaround_ns > 0) sleep_until_ns(start);
        return write_all(fd, bytes.data(), bytes.size());
    }
    // Byte i has arrived when its last bit has: byte_ns after byte i - 1.
    std::int64_t t = std::max(start, now_ns());
    if (latency_ns <= 0) return send_bytewise(fd, bytes, t, byte_ns);
    std::int64_t tick = t + latency_ns;  // the adapter's timer runs from the first byte
    std::size_t handed = 0;              // bytes handed over so far
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        t += byte_ns;
        for (; tick < t; tick += latency_ns) {
            if (handed == i) continue;  // nothing had come by this tick
            sleep_until_ns(tick);
            if (!write_all(fd, bytes.data() + handed, i - handed)) return false;
            handed = i;
        }
    }
    sleep_until_ns(t);
    return write_all(fd, bytes.data() + handed, bytes.size() - handed);
}

bool Line::send_spaced(std::string_view bytes, int gap_ms)
{
    return send_bytewise(fd, bytes, now_ns(), std::int64_t{gap_ms} * 1000000);
}

}  // namespace sim
