#include "serial/posix/termios_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "serial/port_finder.h"
#include "serial/posix/device_access.h"
#include "serial/posix/own_terminal.h"
#include "os/emergency_cleanup.h"

namespace serial {

namespace {

// What the emergency cleanup needs to put the devices back when the program
// is killed during transfers: only plain values, read with async-signal-safe
// calls. A slot a port holds while it is open; a fleet has one per radio.
struct Emergency {
    volatile std::sig_atomic_t fd = -1;
    volatile std::sig_atomic_t low_latency = 0;
    termios settings{};
};
constexpr std::size_t EMERGENCY_SLOTS = 64;
std::array<Emergency, EMERGENCY_SLOTS> emergency;
int emergency_users = 0;  // slots in use (the cleanup is registered while any is)

// Turns the driver's low latency off again (plain ioctls: safe in a signal
// handler too).
void clear_low_latency(int fd)
{
    serial_struct ss{};
    if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) return;
    ss.flags &= ~ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &ss);
}

void emergency_restore()
{
    for (Emergency& e : emergency) {
        int fd = e.fd;
        if (fd < 0) continue;
        ::tcflush(fd, TCIOFLUSH);
        if (e.low_latency) clear_low_latency(fd);
        ::tcsetattr(fd, TCSANOW, &e.settings);
        ::ioctl(fd, TIOCNXCL);
    }
}

// Takes a slot for fd with the settings to put back; -1 when every slot is
// taken (the device is then only put back by a close).
int take_emergency_slot(int fd, const termios& settings)
{
    for (std::size_t i = 0; i < emergency.size(); ++i) {
        if (emergency[i].fd >= 0) continue;
        emergency[i].settings = settings;
        emergency[i].low_latency = 0;
        emergency[i].fd = fd;
        if (emergency_users++ == 0) os::add_emergency_cleanup(emergency_restore);
        return static_cast<int>(i);
    }
    return -1;
}

void give_back_emergency_slot(int slot)
{
    if (slot < 0) return;
    emergency[static_cast<std::size_t>(slot)].fd = -1;
    emergency[static_cast<std::size_t>(slot)].low_latency = 0;
    if (--emergency_users == 0) os::remove_emergency_cleanup(emergency_restore);
}

// The reason a device could not be opened, told as the user reads it.
std::string open_text(int err, const std::string& device)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "no such device. " + ports_hint();
    case EACCES:
    case EPERM:
        // Only a character device gets here (anything else is no serial port).
    {
        std::string advice = access_advice(device);
        return advice.empty() ? "permission denied." : "permission denied. " + advice;
    }
    case EBUSY:
    case EWOULDBLOCK:
    {
        std::string holder = held_by(device);
        return holder.empty() ? "the port is in use by another program."
                              : "the port is in use by another program. " + holder + " has it open.";
    }
    case ENOTTY:
        return "it is not a serial port.";
    default:
        return std::string(std::strerror(err)) + ".";
    }
}

base::Error open_reason(int err, const std::string& device) { return base::fail(open_text(err, device), err); }

// Why the line was lost. A pty or a USB cable that goes away gives EIO or a
// hang-up event, whichever the loop sees first: both are the same hang-up to
// the user.
std::string lost_reason(int err)
{
    if (err == EIO) return "hang-up";
    return std::strerror(err);
}

speed_t speed_code(unsigned long bps)
{
    switch (bps) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// DTR on, RTS off. A pseudo-terminal has no modem lines: that is no error.
void set_modem_lines(int fd)
{
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &dtr);
    ::ioctl(fd, TIOCMBIC, &rts);
}

// The settings that matter for the clone line, as the device reports them.
bool same_line(const termios& a, const termios& b)
{
    constexpr tcflag_t CFLAGS = CSIZE | CSTOPB | PARENB | CLOCAL | CREAD | CRTSCTS;
    constexpr tcflag_t IFLAGS = INPCK | PARMRK | IGNPAR | ISTRIP | IXON | IXOFF;
    return (a.c_cflag & CFLAGS) == (b.c_cflag & CFLAGS) && (a.c_iflag & IFLAGS) == (b.c_iflag & IFLAGS) &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME] &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace

termios clone_line_settings(const termios& current)
{
    termios t = current;
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IGNPAR | IXON | IXOFF | IXANY | ISTRIP);
    t.c_iflag |= INPCK | PARMRK;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
    t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    return t;
}

TermiosPort::~TermiosPort() { close(); }

base::Status TermiosPort::open(const std::string& device)
{
    close();
    // Only a character device can be a serial port: anything else (a
    // regular file, a FIFO, a directory) is named as such, and is not opened.
    // The user's own terminal is refused before anything is sent to it or
    // changed on it; a link to it is seen through, and the descriptor is
    // looked at again in case the name changed meanwhile.
    struct stat st;
    if (::stat(device.c_str(), &st) == 0) {
        if (!S_ISCHR(st.st_mode)) return open_reason(ENOTTY, device);
        if (is_own_terminal(st.st_rdev)) return base::fail(OWN_TERMINAL);
    }
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return open_reason(errno, device);
    auto fail = [fd, &device](int err) {
        ::close(fd);
        return open_reason(err, device);
    };
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return fail(ENOTTY);
    if (is_own_terminal(st.st_rdev)) {
        ::close(fd);
        return base::fail(OWN_TERMINAL);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno);
    termios old{};
    if (::tcgetattr(fd, &old) != 0) return fail(errno);
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(errno);

    termios want = clone_line_settings(old);
    set_modem_lines(fd);
    if (::tcsetattr(fd, TCSANOW, &want) != 0) {
        int err = errno;
        ::ioctl(fd, TIOCNXCL);
        return fail(err);
    }
    // Some drivers reset the modem lines when the settings change.
    set_modem_lines(fd);
    termios got{};
    if (::tcgetattr(fd, &got) != 0 || !same_line(want, got)) {
        ::tcsetattr(fd, TCSANOW, &old);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return base::fail("the device does not take the line settings (9600 bit/s, 8 data bits, 2 stop bits).");
    }
    // Whatever waited on the line (a late reply to a transfer that was cut
    // short) is not an answer to anything this transfer asks.
    ::tcflush(fd, TCIFLUSH);
    fd_ = fd;
    old_ = old;
    emergency_slot_ = take_emergency_slot(fd, old);
    return {};
}

os::WaitEntry TermiosPort::wait_entry(bool writing)
{
    if (fd_ < 0) return {};
    return os::WaitEntry{fd_, static_cast<short>(os::WAIT_IN | (writing ? os::WAIT_OUT : 0)), 0};
}

void TermiosPort::close()
{
    if (fd_ < 0) return;
    give_back_emergency_slot(emergency_slot_);
    emergency_slot_ = -1;
    // Drop what is unsent so that closing never waits on a dead line.
    ::tcflush(fd_, TCIOFLUSH);
    if (low_latency_set_) clear_low_latency(fd_);
    low_latency_set_ = false;
    ::tcsetattr(fd_, TCSANOW, &old_);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool TermiosPort::set_speed(unsigned long bps)
{
    speed_t code = speed_code(bps);
    termios t{};
    if (fd_ < 0 || code == B0 || ::tcgetattr(fd_, &t) != 0) return false;
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    set_modem_lines(fd_);
    return true;
}

long TermiosPort::read(std::span<std::uint8_t> buf, std::string& reason)
{
    for (;;) {
        ssize_t n = ::read(fd_, buf.data(), buf.size());
        if (n > 0) return static_cast<long>(n);
        if (n == 0) {
            // With VMIN 1 a read of nothing means the line hung up.
            reason = "hang-up";
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        reason = lost_reason(errno);
        return -1;
    }
}

long TermiosPort::write(std::span<const std::uint8_t> bytes, std::string& reason)
{
    for (;;) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        reason = lost_reason(errno);
        return -1;
    }
}

bool TermiosPort::set_low_latency()
{
    serial_struct ss{};
    if (fd_ < 0 || ::ioctl(fd_, TIOCGSERIAL, &ss) != 0) return false;
    if (ss.flags & ASYNC_LOW_LATENCY) return true;  // already so: nothing to undo
    ss.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd_, TIOCSSERIAL, &ss) != 0) return false;
    low_latency_set_ = true;
    if (emergency_slot_ >= 0) emergency[static_cast<std::size_t>(emergency_slot_)].low_latency = 1;
    return true;
}

bool TermiosPort::counters(LineCounters& c)
{
    serial_icounter_struct ic{};
    if (fd_ < 0 || ::ioctl(fd_, TIOCGICOUNT, &ic) != 0) return false;
    c.frame = ic.frame;
    c.parity = ic.parity;
    c.overrun = static_cast<long>(ic.overrun) + ic.buf_overrun;
    return true;
}

}  // namespace serial
