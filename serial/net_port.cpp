#include "serial/net_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace serial {

namespace {

// Telnet (RFC 854) and its COM port option (RFC 2217).
constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr std::uint8_t BINARY = 0, COM_PORT_OPTION = 44;
// Client to server; the server answers each with the same number plus 100.
constexpr std::uint8_t SET_BAUDRATE = 1, SET_DATASIZE = 2, SET_PARITY = 3, SET_STOPSIZE = 4, SET_CONTROL = 5,
                       NOTIFY_LINESTATE = 6, SET_LINESTATE_MASK = 10, SET_MODEMSTATE_MASK = 11, PURGE_DATA = 12;
constexpr std::uint8_t SERVER = 100;
constexpr std::uint8_t PARITY_NONE = 1, STOP_TWO = 2;
constexpr std::uint8_t NO_FLOW_CONTROL = 1, DTR_ON = 8, RTS_OFF = 12;
constexpr std::uint8_t PURGE_RECEIVED = 1;
// Line state bits.
constexpr std::uint8_t OVERRUN = 0x02, PARITY_ERROR = 0x04, FRAMING_ERROR = 0x08;
// A subnegotiation longer than this is no answer of the COM port option.
constexpr std::size_t SB_MAX = 64;

using Clock = std::chrono::steady_clock;

int ms_left(Clock::time_point end)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

std::string errno_reason(int err) { return std::string(std::strerror(err)) + "."; }

// A connection to one address, without waiting longer than until end; the
// descriptor, or -1 with reason.
int connect_one(const addrinfo& ai, Clock::time_point end, int timeout_ms, std::string& reason)
{
    int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0) {
        reason = errno_reason(errno);
        return -1;
    }
    if (::connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            reason = errno_reason(errno);
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        int r;
        do r = ::poll(&p, 1, ms_left(end));
        while (r < 0 && errno == EINTR);
        int err = 0;
        socklen_t len = sizeof err;
        if (r == 0) {
            int seconds = (timeout_ms + 999) / 1000;
            reason = "no answer from the server in " + std::to_string(seconds) + (seconds == 1 ? " second." : " seconds.");
            ::close(fd);
            return -1;
        }
        if (r < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
            reason = errno_reason(err);
            ::close(fd);
            return -1;
        }
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Acknowledges what came in at once rather than with the next data out or
// after the kernel's delayed-acknowledgement timer. A server that does not
// turn off Nagle's algorithm holds the rest of a reply sent in pieces until
// the first piece is acknowledged: without this, every page would wait up
// to 40 ms for it. The kernel leaves this mode on its own, so it is asked
// for after each receive.
void acknowledge_now(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
}

}  // namespace

NetPort::~NetPort() { close(); }

base::Status NetPort::open(const std::string& device)
{
    close();
    NetAddress a;
    if (std::string why = parse_net_address(device, a); !why.empty()) return base::fail(why + ".");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(a.host.c_str(), a.port.c_str(), &hints, &found); rc != 0)
        return base::fail(std::string(rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc)) + ".",
                          rc == EAI_SYSTEM ? errno : 0);
    std::string reason;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(connect_timeout_ms_);
    for (addrinfo* ai = found; ai && fd_ < 0; ai = ai->ai_next) fd_ = connect_one(*ai, end, connect_timeout_ms_, reason);
    ::freeaddrinfo(found);
    if (fd_ < 0) return base::fail(reason);
    kind_ = a.kind;
    if (kind_ == NetKind::RFC2217) {
        if (std::string why = negotiate_line(); !why.empty()) {
            close();
            return base::fail(why);
        }
    }
    return {};
}

std::string NetPort::negotiate_line()
{
    std::string reason;
    out_ += {static_cast<char>(IAC), static_cast<char>(WILL), static_cast<char>(COM_PORT_OPTION)};
    out_ += {static_cast<char>(IAC), static_cast<char>(WILL), static_cast<char>(BINARY)};
    out_ += {static_cast<char>(IAC), static_cast<char>(DO), static_cast<char>(BINARY)};
    will_com_ = will_binary_ = do_binary_ = true;
    if (!wait_for(OPTION_WAIT_MS, [this] { return com_option_ != Answer::NONE; }, reason)) return reason;
    if (com_option_ != Answer::YES)
        return com_option_ == Answer::NO
                   ? "the server refuses the COM port option (RFC 2217); a raw TCP port is named socket://."
                   : "the server does not answer as RFC 2217 asks; a raw TCP port is named socket://.";

    const char baud[] = {0, 0, static_cast<char>(9600 >> 8), static_cast<char>(9600 & 0xFF)};
    queue_command(SET_BAUDRATE, std::string_view(baud, 4));
    speed_ = 9600;
    queue_command(SET_DATASIZE, std::string(1, 8));
    queue_command(SET_PARITY, std::string(1, static_cast<char>(PARITY_NONE)));
    queue_command(SET_STOPSIZE, std::string(1, static_cast<char>(STOP_TWO)));
    queue_command(SET_CONTROL, std::string(1, static_cast<char>(NO_FLOW_CONTROL)));
    queue_command(SET_CONTROL, std::string(1, static_cast<char>(DTR_ON)));
    queue_command(SET_CONTROL, std::string(1, static_cast<char>(RTS_OFF)));
    queue_command(SET_LINESTATE_MASK, std::string(1, static_cast<char>(OVERRUN | PARITY_ERROR | FRAMING_ERROR)));
    queue_command(SET_MODEMSTATE_MASK, std::string(1, '\0'));
    queue_command(PURGE_DATA, std::string(1, static_cast<char>(PURGE_RECEIVED)));
    std::uint32_t all = 0;
    for (std::uint8_t c : {SET_BAUDRATE, SET_DATASIZE, SET_PARITY, SET_STOPSIZE, SET_CONTROL, SET_LINESTATE_MASK,
                           SET_MODEMSTATE_MASK, PURGE_DATA})
        all |= 1u << c;
    // The line's own settings are waited for; once they are in, the rest
    // (the modem lines, the masks, the purge) have only a moment more, as a
    // server that leaves one unanswered leaves it so for good, and one that
    // answers sends its answers together.
    constexpr std::uint32_t LINE = 1u << SET_BAUDRATE | 1u << SET_DATASIZE | 1u << SET_PARITY | 1u << SET_STOPSIZE;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(ACK_WAIT_MS);
    if (!wait_for(ACK_WAIT_MS, [this, all] { return (acked_ & all) == all || (acked_ & LINE) == LINE; }, reason))
        return reason;
    if (!wait_for(std::min(ms_left(end), REST_WAIT_MS), [this, all] { return (acked_ & all) == all; }, reason))
        return reason;
    if (wrong_ & LINE)
        return "the server does not take the line settings (9600 bit/s, 8 data bits, 2 stop bits).";
    // What came before the line was set is no answer to anything this
    // transfer asks.
    pending_.clear();
    counters_ = {};
    return "";
}

template <class Done>
bool NetPort::wait_for(int ms, Done done, std::string& reason)
{
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    std::string stale;
    for (;;) {
        if (!flush(reason)) return false;
        if (done()) return true;
        int left = ms_left(end);
        if (left == 0) return true;
        pollfd p{fd_, static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
        int r = ::poll(&p, 1, left);
        if (r < 0 && errno != EINTR) {
            reason = errno_reason(errno);
            return false;
        }
        if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        std::uint8_t buf[512];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n == 0) {
            reason = "the server closed the connection.";
            return false;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            reason = errno_reason(errno);
            return false;
        }
        acknowledge_now(fd_);
        for (ssize_t i = 0; i < n; ++i) take(buf[i], stale);
        stale.clear();
    }
}

void NetPort::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    out_.clear();
    pending_.clear();
    in_ = In::DATA;
    sb_.clear();
    sb_overlong_ = false;
    counters_ = {};
    speed_ = 0;
    com_option_ = Answer::NONE;
    acked_ = wrong_ = 0;
    asked_ = {};
    will_com_ = will_binary_ = do_binary_ = false;
}

void NetPort::queue_command(std::uint8_t command, std::string_view value)
{
    out_ += {static_cast<char>(IAC), static_cast<char>(SB), static_cast<char>(COM_PORT_OPTION),
             static_cast<char>(command)};
    for (char c : value) {
        out_ += c;
        if (static_cast<std::uint8_t>(c) == IAC) out_ += c;
    }
    out_ += {static_cast<char>(IAC), static_cast<char>(SE)};
    asked_[command] = std::string(value);
}

bool NetPort::flush(std::string& reason)
{
    while (!out_.empty()) {
        ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            out_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        reason = n < 0 && errno != EPIPE && errno != ECONNRESET ? std::strerror(errno) : "hang-up";
        return false;
    }
    return true;
}

void NetPort::take(std::uint8_t b, std::string& data)
{
    auto put = [&data](std::uint8_t c) {
        data += static_cast<char>(c);
        if (c == 0xFF) data += static_cast<char>(c);  // as a local driver marks a real 0xFF
    };
    if (kind_ == NetKind::RAW) {
        put(b);
        return;
    }
    switch (in_) {
    case In::DATA:
        if (b == IAC) in_ = In::IAC;
        else put(b);
        return;
    case In::IAC:
        if (b == IAC) {
            put(b);
            in_ = In::DATA;
        } else if (b == WILL || b == WONT || b == DO || b == DONT) {
            verb_ = b;
            in_ = In::OPTION;
        } else if (b == SB) {
            sb_.clear();
            sb_overlong_ = false;
            in_ = In::SB;
        } else {
            in_ = In::DATA;  // NOP, GA, a lone SE and the like carry nothing here
        }
        return;
    case In::OPTION:
        negotiate(verb_, b);
        in_ = In::DATA;
        return;
    case In::SB:
        if (b == IAC) in_ = In::SB_IAC;
        else if (sb_.size() < SB_MAX) sb_ += static_cast<char>(b);
        else sb_overlong_ = true;
        return;
    case In::SB_IAC:
        if (b == SE) {
            if (!sb_overlong_) subnegotiation();
            in_ = In::DATA;
        } else if (b == IAC) {
            if (sb_.size() < SB_MAX) sb_ += static_cast<char>(b);
            else sb_overlong_ = true;
            in_ = In::SB;
        } else {
            in_ = In::SB;  // not telnet: the subnegotiation goes on to its IAC SE
        }
        return;
    }
}

void NetPort::negotiate(std::uint8_t verb, std::uint8_t option)
{
    auto answer = [this](std::uint8_t v, std::uint8_t o) {
        out_ += {static_cast<char>(IAC), static_cast<char>(v), static_cast<char>(o)};
    };
    switch (verb) {
    case DO:
        if (option == COM_PORT_OPTION) {
            com_option_ = Answer::YES;
            if (!will_com_) answer(WILL, option);
            will_com_ = true;
        } else if (option == BINARY) {
            if (!will_binary_) answer(WILL, option);
            will_binary_ = true;
        } else {
            answer(WONT, option);
        }
        return;
    case DONT:
        if (option == COM_PORT_OPTION) {
            com_option_ = Answer::NO;
            if (will_com_) answer(WONT, option);
            will_com_ = false;
        } else if (option == BINARY) {
            if (will_binary_) answer(WONT, option);
            will_binary_ = false;
        }
        return;
    case WILL:
        if (option == BINARY) {
            if (!do_binary_) answer(DO, option);
            do_binary_ = true;
        } else {
            answer(DONT, option);
        }
        return;
    case WONT:
        if (option == BINARY) {
            if (do_binary_) answer(DONT, option);
            do_binary_ = false;
        }
        return;
    }
}

void NetPort::subnegotiation()
{
    if (sb_.size() < 2 || static_cast<std::uint8_t>(sb_[0]) != COM_PORT_OPTION) return;
    auto command = static_cast<std::uint8_t>(sb_[1]);
    std::string value = sb_.substr(2);
    if (command < SERVER) return;  // the server asks nothing this side answers
    command = static_cast<std::uint8_t>(command - SERVER);
    if (command == NOTIFY_LINESTATE) {
        if (value.empty()) return;
        auto state = static_cast<std::uint8_t>(value[0]);
        if (state & OVERRUN) ++counters_.overrun;
        if (state & PARITY_ERROR) ++counters_.parity;
        if (state & FRAMING_ERROR) ++counters_.frame;
        return;
    }
    if (command >= asked_.size()) return;
    acked_ |= 1u << command;
    if (command >= SET_BAUDRATE && command <= SET_STOPSIZE && value != asked_[command]) wrong_ |= 1u << command;
}

bool NetPort::set_speed(unsigned long bps)
{
    if (fd_ < 0 || bps == 0 || bps > 0xFFFFFFFFul) return false;
    if (kind_ == NetKind::RAW || bps == speed_) return true;  // a raw port's line is the server's
    const char baud[] = {static_cast<char>(bps >> 24), static_cast<char>(bps >> 16), static_cast<char>(bps >> 8),
                         static_cast<char>(bps)};
    queue_command(SET_BAUDRATE, std::string_view(baud, 4));
    speed_ = bps;
    std::string reason;
    return flush(reason);
}

long NetPort::read(std::span<std::uint8_t> buf, std::string& reason)
{
    if (fd_ < 0) {
        reason = "the port is not open";
        return -1;
    }
    if (!flush(reason)) return -1;
    std::size_t n = 0;
    auto deliver = [&] {
        std::size_t k = std::min(pending_.size(), buf.size() - n);
        std::memcpy(buf.data() + n, pending_.data(), k);
        pending_.erase(0, k);
        n += k;
    };
    deliver();
    while (n < buf.size()) {
        // Each byte read may become two (a 0xFF), so read no more than fits.
        std::uint8_t raw[RING_SIZE];
        std::size_t want = std::clamp<std::size_t>((buf.size() - n) / 2, 1, sizeof raw);
        ssize_t got = ::recv(fd_, raw, want, 0);
        if (got == 0) {
            if (n > 0) break;  // the hang-up is seen on the next read
            reason = "hang-up";
            return -1;
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            if (n > 0) break;
            reason = errno == ECONNRESET || errno == EPIPE ? "hang-up" : std::strerror(errno);
            return -1;
        }
        acknowledge_now(fd_);
        for (ssize_t i = 0; i < got; ++i) take(raw[i], pending_);
        deliver();
        if (!flush(reason)) return -1;  // answers to what the server asked
    }
    return static_cast<long>(n);
}

long NetPort::write(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if (fd_ < 0) {
        reason = "the port is not open";
        return -1;
    }
    if (!flush(reason)) return -1;
    if (!out_.empty()) return 0;  // the socket takes nothing now
    for (std::uint8_t b : bytes) {
        out_ += static_cast<char>(b);
        if (b == IAC && kind_ == NetKind::RFC2217) out_ += static_cast<char>(b);
    }
    if (!flush(reason)) return -1;
    return static_cast<long>(bytes.size());
}

bool NetPort::counters(LineCounters& c)
{
    if (fd_ < 0 || kind_ != NetKind::RFC2217) return false;
    c = counters_;
    return true;
}

}  // namespace serial
