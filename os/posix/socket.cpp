/*
 * Makes and uses stream sockets that never hold the caller up, apart from the name lookup, which
 * may wait. An address from the lookup goes into a connect that is either done at once or left
 * under way; the caller then waits for the socket to be writable and asks for the outcome. Sends
 * and receives share one loop that turns errno into a count, an end of the connection or an error.
 * The descriptor belongs to the socket's state and is closed with it.
 */
#include "os/socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace os {

struct SocketState {
    int fd = -1;
};

void SocketClose::operator()(SocketState* state) const
{
    if (state->fd >= 0) ::close(state->fd);
    delete state;
}

namespace {

Socket socket_of(int fd)
{
    Socket s;
    s.state.reset(new SocketState{fd});
    return s;
}

// Whether a failed send's or receive's errno is the other side's end.
bool ends_connection(int err) { return err == ECONNRESET || err == EPIPE; }

// errno after a call that failed, EIO should one leave it unset.
int last_error() { return errno != 0 ? errno : EIO; }

}  // namespace

base::Result<std::vector<SocketAddress>> resolve(const std::string& host, const std::string& service)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        // Saved before another call can change it; it holds the reason only when the lookup
        // returns EAI_SYSTEM.
        int err = errno;
        if (rc == EAI_SYSTEM) return base::fail(std::strerror(err), err);
        return base::fail(::gai_strerror(rc));
    }
    std::vector<SocketAddress> out;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        SocketAddress a;
        a.size = static_cast<std::uint32_t>(std::min<std::size_t>(ai->ai_addrlen, a.bytes.size()));
        std::memcpy(a.bytes.data(), ai->ai_addr, a.size);
        out.push_back(a);
    }
    ::freeaddrinfo(found);
    return out;
}

Connecting start_connect(Socket& s, const SocketAddress& address, int& error)
{
    // Lets go of an earlier socket first, so after a failure s is empty and not the old
    // connection.
    s = Socket{};
    sockaddr_storage addr{};
    // Copied into a sockaddr_storage, which is aligned for each address family, as plain bytes
    // need not be.
    std::memcpy(&addr, address.bytes.data(), std::min<std::size_t>(address.size, sizeof addr));
    int fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = last_error();
        return Connecting::FAILED;
    }
    // Owns the descriptor from here, so the failing return below closes it.
    Socket made = socket_of(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), static_cast<socklen_t>(address.size)) == 0) {
        s = std::move(made);
        return Connecting::MADE;
    }
    if (errno == EINPROGRESS) {
        s = std::move(made);
        return Connecting::UNDER_WAY;
    }
    // Read before made goes, as its close could change errno.
    error = last_error();
    return Connecting::FAILED;
}

int connect_outcome(Socket& s)
{
    if (!s.open()) return EBADF;
    int err = 0;
    socklen_t len = sizeof err;
    // Reading SO_ERROR also clears it: a second call would give 0 for the same failed connect.
    if (::getsockopt(s.state->fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = last_error();
    return err;
}

base::Result<Socket> adopt_socket(std::intptr_t native)
{
    // Takes the descriptor over at once: it is closed on failure too, so the caller must not close
    // it in either case.
    Socket s = socket_of(static_cast<int>(native));
    // The flags are read first because F_SETFL replaces the whole set.
    int flags = ::fcntl(s.state->fd, F_GETFL);
    if (flags < 0 || ::fcntl(s.state->fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        int err = last_error();
        return base::fail(std::strerror(err), err);
    }
    return s;
}

namespace {

// One send or receive (call) of size bytes on s that does not wait, again
// when a signal cut it short.
template <class Call>
SocketIo move_now(Socket& s, std::size_t size, Call call)
{
    SocketIo io;
    if (!s.open()) {
        io.error = EBADF;
        return io;
    }
    for (;;) {
        ssize_t n = call(s.state->fd);
        if (n >= 0) {
            io.count = static_cast<std::size_t>(n);
            // Zero bytes mean the other side's end only when some were asked for; a receive into
            // an empty buffer gives 0 as well.
            io.closed = n == 0 && size > 0;
            return io;
        }
        if (errno == EINTR) continue;
        // A call that would have to wait is no failure: io goes back without an end or an error
        // set here, and the caller waits and tries again.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            io.closed = ends_connection(errno);
            if (!io.closed) io.error = last_error();
        }
        return io;
    }
}

}  // namespace

SocketIo send_now(Socket& s, std::span<const std::uint8_t> bytes)
{
    return move_now(s, bytes.size(), [&](int fd) {
        // MSG_NOSIGNAL turns the SIGPIPE of a connection that is gone, which would end the process
        // by default, into EPIPE, reported as closed.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

SocketIo receive_now(Socket& s, std::span<std::uint8_t> buf)
{
    return move_now(s, buf.size(), [&](int fd) { return ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT); });
}

void shutdown_send(Socket& s)
{
    // Ends only the sending half: the other side reads to its end, and its answer can still be
    // received.
    if (s.open()) ::shutdown(s.state->fd, SHUT_WR);
}

void send_at_once(Socket& s)
{
    int one = 1;
    // Turns off Nagle's algorithm, which holds a small segment back while earlier data is
    // unacknowledged.
    if (s.open()) ::setsockopt(s.state->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void acknowledge_now(Socket& s)
{
    int one = 1;
    // Linux does not keep this option for good and may go back to delayed acknowledgements, so one
    // call does not cover the whole connection.
    if (s.open()) ::setsockopt(s.state->fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
}

Waitable socket_waitable(const Socket& s) { return s.open() ? s.state->fd : NO_WAITABLE; }

WaitEntry socket_entry(Socket& s, short events) { return WaitEntry{socket_waitable(s), events, 0}; }

// What poll reports for a descriptor already speaks of the socket itself, so it needs no
// translation.
short socket_ready(Socket&, short revents) { return revents; }

std::string socket_error_text(int error) { return std::strerror(error); }

}  // namespace os
