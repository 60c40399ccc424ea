// The simulator's end of the cable on Linux: a pseudo-terminal whose slave
// side the tool opens as its serial device, or a serial device of its own
// (--port), raw at 9600 8N2. SIGINT, SIGTERM and SIGHUP are blocked but
// for the wait on the line, which they end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "os/printable.h"
#include "sim/cable.h"

namespace sim {

namespace {

volatile std::sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

termios raw_9600_8n2()
{
    termios raw{};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    return raw;
}

}  // namespace

struct Cable::System {
    int fd = -1;      // the end the radio reads and writes
    int slave = -1;   // a pseudo-terminal's other side, kept open so that the tool's closing is no hang-up
    bool tty = false; // a serial device of --port, whose settings are put back at the end
    termios before{};
    std::string name;
    std::string link;
    sigset_t unblocked{};  // the signal mask of the wait

    ~System()
    {
        if (tty) ::tcsetattr(fd, TCSANOW, &before);
        if (fd >= 0) ::close(fd);
        if (slave >= 0) ::close(slave);
        if (!link.empty()) ::unlink(link.c_str());
    }

    std::string open_pty()
    {
        termios raw = raw_9600_8n2();
        char path[256] = {};
        if (::openpty(&fd, &slave, path, &raw, nullptr) != 0)
            return std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        // openpty's settings may not reach every field: set them again.
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
        name = path;
        return "";
    }

    std::string open_device(const std::string& path)
    {
        name = path;
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return "cannot open " + os::printable(path) + ": " + std::strerror(errno);
        if (!::isatty(fd) || ::tcgetattr(fd, &before) != 0)
            return "cannot serve " + os::printable(path) + ": it is not a serial device";
        tty = true;
        termios raw = raw_9600_8n2();
        if (::tcsetattr(fd, TCSANOW, &raw) != 0)
            return "cannot set " + os::printable(path) + " to 9600 8N2: " + std::strerror(errno);
        ::tcflush(fd, TCIOFLUSH);
        return "";
    }
};

Cable::Cable() : system_(std::make_unique<System>()) {}
Cable::~Cable() = default;

std::string Cable::open(const Options& opt)
{
    System& s = *system_;
    if (std::string why = opt.port.empty() ? s.open_pty() : s.open_device(opt.port); !why.empty()) return why;
    if (!opt.link.empty()) {
        ::unlink(opt.link.c_str());
        if (::symlink(s.name.c_str(), opt.link.c_str()) != 0)
            return "cannot link " + os::printable(opt.link) + ": " + std::strerror(errno);
        s.link = opt.link;
    }
    sigset_t block{};
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&block, sig);
        std::signal(sig, on_signal);
    }
    sigprocmask(SIG_BLOCK, &block, &s.unblocked);
    return "";
}

void Cable::close() { system_ = std::make_unique<System>(); }

const std::string& Cable::name() const { return system_->name; }

bool Cable::stop_asked() const { return stop != 0; }

long Cable::read(std::uint8_t* buf, std::size_t size, std::string& why)
{
    System& s = *system_;
    pollfd pfd{s.fd, POLLIN, 0};
    if (::ppoll(&pfd, 1, nullptr, &s.unblocked) < 0) return 0;
    ssize_t n = ::read(s.fd, buf, size);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    if (s.tty) {
        why = os::printable(s.name) + ": " + (n == 0 ? "the line hung up" : std::strerror(errno));
        return -1;
    }
    // No program holds the pseudo-terminal (the master reports a hang-up,
    // and its reads fail): look again a little later rather than spin.
    const timespec later{0, 20 * 1000000};
    ::ppoll(nullptr, 0, &later, &s.unblocked);
    return 0;
}

bool Cable::write(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(system_->fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd pfd{system_->fd, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            continue;
        }
        return false;
    }
    return true;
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

}  // namespace sim
