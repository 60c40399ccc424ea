// A TCP connection's socket and the calls a network port makes on it: the
// addresses a host's name resolves to, a connect that does not wait, a send
// and a receive that move what they can now, and the waitable a wait
// watches. Every call returns at once. On POSIX a socket is a descriptor
// and its waitable is the descriptor itself. On Windows it is a Winsock
// socket whose network events signal an event of its own, the waitable;
// what those events said is kept with the socket until a call uses it up
// (a socket that may send stays so until a send finds no room), so that a
// wait on the entry of socket_entry() ends as poll() would on a descriptor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "os/wait.h"

namespace os {

// An address of a socket, as the system keeps one (a sockaddr of its family).
struct SocketAddress {
    std::array<unsigned char, 128> bytes{};
    std::uint32_t size = 0;
};

// The system's side of an open socket; it lives in the system's own file.
struct SocketState;
struct SocketClose {
    void operator()(SocketState* state) const;
};

// One socket, closed when it goes; none when made empty or moved from.
struct Socket {
    std::unique_ptr<SocketState, SocketClose> state;
    bool open() const { return state != nullptr; }
};

// The addresses of host for a TCP connection to service (a port number), in
// the resolver's order; else the error: the resolver's text ("Name or
// service not known") and the system's error code when there is one.
base::Result<std::vector<SocketAddress>> resolve(const std::string& host, const std::string& service);

// Starts a connect to address on a new socket s that never waits. MADE: the
// connection is made; UNDER_WAY: it is being made, and once a wait for
// WAIT_OUT ends on s, connect_outcome() tells how it went; FAILED: s stays
// empty and error is why (an error code for socket_error_text()).
enum class Connecting { MADE, UNDER_WAY, FAILED };
Connecting start_connect(Socket& s, const SocketAddress& address, int& error);
// The outcome of a connect that was under way and that a wait found ready
// (WAIT_OUT or WAIT_ERR): 0 when it was made, else its error code.
int connect_outcome(Socket& s);

// Makes a socket of the seam of a connected one the system gave (native:
// one end of a pair, an accepted connection): it no longer waits, and it
// has its waitable. native is the result's from then on, and closed with
// it; on a failure it is closed at once, and the error is why.
base::Result<Socket> adopt_socket(std::intptr_t native);

// What a send or a receive did: count bytes moved (0: none could be now),
// or the connection's end: the other side closed or reset it (closed), or
// it failed otherwise (error, its code).
struct SocketIo {
    std::size_t count = 0;
    bool closed = false;
    int error = 0;
    bool ended() const { return closed || error != 0; }
};
SocketIo send_now(Socket& s, std::span<const std::uint8_t> bytes);
SocketIo receive_now(Socket& s, std::span<std::uint8_t> buf);
// Ends s's sending: the other side reads the end of the stream.
void shutdown_send(Socket& s);

// Sends each piece as soon as it is given, not held to be joined with the
// next (Nagle's algorithm off).
void send_at_once(Socket& s);
// Acknowledges what came in at once rather than with the next data out or
// after the delayed-acknowledgement timer. A server that does not turn off
// Nagle's algorithm holds the rest of a reply sent in pieces until the first
// piece is acknowledged: without this, every page of a transfer would wait
// up to 40 ms for it. Linux leaves this mode on its own, so it is asked for
// after each receive; where the system has no such mode it does nothing.
void acknowledge_now(Socket& s);

// The waitable of s, NO_WAITABLE when s is empty.
Waitable socket_waitable(const Socket& s);
// The entry for a wait on s for events (WAIT_IN, WAIT_OUT). On Windows the
// event is set at once when what s heard before already answers them.
WaitEntry socket_entry(Socket& s, short events);
// After that wait, what s is ready for (WAIT_IN, WAIT_OUT, WAIT_ERR,
// WAIT_HUP) as poll() tells it, given the entry's revents (0 when the wait
// ran out).
short socket_ready(Socket& s, short revents);

// The text of a socket's error code, as the system words it, without a
// final period ("Connection refused").
std::string socket_error_text(int error);

}  // namespace os
