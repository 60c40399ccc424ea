// The network port's client against a server that sends anything: telnet
// commands, option negotiations, subnegotiations (the COM port option's
// answers and line-state reports, and endless ones), IAC escapes and data,
// in arbitrary pieces, through a socket pair whose far end plays the
// server. The opening and every read do bounded work and never block; a
// read gives no more than it was asked for, and no more than twice what the
// server sent (a data 0xFF doubled); a raw port gives the bytes as they
// came once it is open; after a fault or a hang-up the port says so.
// Overruns are the sanitizers' to catch.
//
// Input: one byte of options (bit 0: a raw port, else RFC 2217; bits 1-3:
// the most bytes the server sends at a time, 0 for all; bits 4-6: the size
// of the driver's reads, as a ring's room), then what the server sends.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "os/socket.h"
#include "serial/net_port.h"

static void check(bool ok)
{
    if (!ok) std::abort();
}

namespace {

// What the server's end of the pair holds from the client, drained so that
// the client's answers never fill it.
void drain(int fd)
{
    char buf[4096];
    while (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {}
}

short revents_of(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 ? p.revents : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const bool raw = data[0] & 1;
    const std::size_t piece = ((data[0] >> 1) & 7) ? ((data[0] >> 1) & 7) * 3 : size;
    const std::size_t room = ((data[0] >> 4) & 7) * 18 + 1;
    std::span<const std::uint8_t> script(data + 1, size - 1);

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
    int server = pair[1];
    // Time passes a few milliseconds a look, so that every wait of the
    // opening runs out within a few hundred steps.
    auto now = std::chrono::steady_clock::time_point{};
    serial::NetPort port(serial::CONNECT_TIMEOUT_MS, [&now] { return now += std::chrono::milliseconds(7); });
    base::Result<os::Socket> client = os::adopt_socket(pair[0]);
    check(client.ok());
    port.begin_on(std::move(*client), raw ? serial::NetKind::RAW : serial::NetKind::RFC2217);

    std::string got;  // what the driver's reads gave
    bool ended = false;
    std::size_t sent = 0;
    // The server hangs up once it has said all, so the port ends by then;
    // a bound on the steps catches one that would not.
    for (int steps = 0; !ended; ++steps) {
        check(steps < 100000);
        if (sent < script.size()) {
            std::size_t n = std::min(piece, script.size() - sent);
            ssize_t k = ::send(server, script.data() + sent, n, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (k > 0) sent += static_cast<std::size_t>(k);
        } else {
            ::shutdown(server, SHUT_WR);  // the server has said all: it hangs up
        }
        drain(server);
        short ev = revents_of(static_cast<int>(port.wait_entry(false).what));
        if (port.opening()) {
            os::WaitEntry entry;
            int timeout = -1;
            port.opening_wait(entry, timeout);
            check(timeout >= 0);  // every step of the opening has its time-out
            if (base::Status step = port.opening_step(ev); !step) {
                check(!step.error().text.empty());
                check(port.wait_entry(false).what == os::NO_WAITABLE && !port.opening());
                ended = true;
            }
            continue;
        }
        std::uint8_t buf[128];
        std::string reason;
        long n = port.read(std::span<std::uint8_t>(buf, room), reason);
        check(n >= -1 && n <= static_cast<long>(room));
        if (n < 0) {
            check(!reason.empty());
            ended = true;
            break;
        }
        got.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
        check(got.size() <= 2 * sent);
    }
    if (raw && port.wait_entry(false).what != os::NO_WAITABLE) {
        // A raw port gives the bytes as they are, a 0xFF doubled, from
        // where it came open.
        std::string want;
        for (std::uint8_t b : script.first(sent)) {
            want += static_cast<char>(b);
            if (b == 0xFF) want += static_cast<char>(b);
        }
        check(want.ends_with(got));
    }
    port.close();
    ::close(server);
    return 0;
}
