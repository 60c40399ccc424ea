// Winsock's sockets. Each socket's network events (FD_READ, FD_WRITE,
// FD_CONNECT, FD_CLOSE) signal an event of its own through WSAEventSelect,
// which also keeps the socket from waiting. WSAEnumNetworkEvents tells what
// happened and resets the event; what it told is kept (heard) until a call
// uses it up, as Winsock tells some of it only once: FD_WRITE comes after
// the connect and then only after a send that found no room, FD_CONNECT
// and FD_CLOSE once each. FD_READ comes again after a receive that left
// something. Before a wait, the event is set again when what was heard
// already answers what the wait is for.
#include "os/socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

#include "os/windows/wide.h"

namespace os {

struct SocketState {
    SOCKET s = INVALID_SOCKET;
    WSAEVENT event = WSA_INVALID_EVENT;
    short heard = 0;        // WAIT_ bits the events told and no call used up
    short wanted = 0;       // what the last wait was for
    int connect_error = 0;  // FD_CONNECT's outcome, once it came
    bool connect_heard = false;
};

void SocketClose::operator()(SocketState* state) const
{
    if (state->s != INVALID_SOCKET) ::closesocket(state->s);
    if (state->event != WSA_INVALID_EVENT) ::WSACloseEvent(state->event);
    delete state;
}

namespace {

// Winsock is started once for the process, before its first call, and left
// to the process's end.
int winsock_started()
{
    static int error = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return error;
}

// Binds a new state's socket to an event of its own; 0 or the error.
int bind_event(SocketState& st)
{
    u_long on = 1;
    if (::ioctlsocket(st.s, FIONBIO, &on) != 0) return ::WSAGetLastError();
    st.event = ::WSACreateEvent();
    if (st.event == WSA_INVALID_EVENT) return ::WSAGetLastError();
    if (::WSAEventSelect(st.s, st.event, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) != 0) return ::WSAGetLastError();
    return 0;
}

// What the events told since the last look, into heard; resets the event.
void take_events(SocketState& st)
{
    WSANETWORKEVENTS ne{};
    if (::WSAEnumNetworkEvents(st.s, st.event, &ne) != 0) return;
    if (ne.lNetworkEvents & FD_READ) st.heard |= WAIT_IN;
    if (ne.lNetworkEvents & FD_WRITE) st.heard |= WAIT_OUT;
    if (ne.lNetworkEvents & FD_CONNECT) {
        st.connect_heard = true;
        st.connect_error = ne.iErrorCode[FD_CONNECT_BIT];
        st.heard |= st.connect_error != 0 ? WAIT_ERR : WAIT_OUT;
    }
    // The receives that follow read what is left, then the end (or the
    // reset) of the stream.
    if (ne.lNetworkEvents & FD_CLOSE) st.heard |= WAIT_IN | WAIT_HUP;
}

// Whether a failed send's or receive's error is the other side's end.
bool ends_connection(int err)
{
    return err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAENETRESET || err == WSAESHUTDOWN;
}

// One send or receive (call) of size bytes on s that does not wait; what
// when it finds nothing to do now is no longer heard.
template <class Call>
SocketIo move_now(Socket& s, std::size_t size, short what, Call call)
{
    SocketIo io;
    if (!s.open()) {
        io.error = WSAENOTSOCK;
        return io;
    }
    int n = call(s.state->s);
    if (n >= 0) {
        io.count = static_cast<std::size_t>(n);
        io.closed = n == 0 && size > 0;
        return io;
    }
    int err = ::WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINTR || err == WSAEINPROGRESS) {
        s.state->heard &= static_cast<short>(~what);
        return io;
    }
    io.closed = ends_connection(err);
    if (!io.closed) io.error = err;
    return io;
}

// The most one call of Winsock's moves.
int call_size(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, 1 << 30)); }

}  // namespace

base::Result<std::vector<SocketAddress>> resolve(const std::string& host, const std::string& service)
{
    if (int err = winsock_started(); err != 0) return base::fail(socket_error_text(err), err);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return base::fail(socket_error_text(rc), rc);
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
    s = Socket{};
    if (int err = winsock_started(); err != 0) {
        error = err;
        return Connecting::FAILED;
    }
    sockaddr_storage addr{};
    std::memcpy(&addr, address.bytes.data(), std::min<std::size_t>(address.size, sizeof addr));
    Socket made;
    made.state.reset(new SocketState);
    made.state->s = ::WSASocketW(addr.ss_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (made.state->s == INVALID_SOCKET) {
        error = ::WSAGetLastError();
        return Connecting::FAILED;
    }
    if (int err = bind_event(*made.state); err != 0) {
        error = err;
        return Connecting::FAILED;
    }
    if (::connect(made.state->s, reinterpret_cast<const sockaddr*>(&addr), static_cast<int>(address.size)) == 0) {
        made.state->heard |= WAIT_OUT;
        s = std::move(made);
        return Connecting::MADE;
    }
    int err = ::WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINPROGRESS) {
        s = std::move(made);
        return Connecting::UNDER_WAY;
    }
    error = err;
    return Connecting::FAILED;
}

int connect_outcome(Socket& s)
{
    if (!s.open()) return WSAENOTSOCK;
    take_events(*s.state);
    if (s.state->connect_heard) return s.state->connect_error;
    int err = 0;
    int len = sizeof err;
    if (::getsockopt(s.state->s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0)
        err = ::WSAGetLastError();
    return err;
}

base::Result<Socket> adopt_socket(std::intptr_t native)
{
    Socket s;
    s.state.reset(new SocketState);
    s.state->s = static_cast<SOCKET>(native);
    if (int err = winsock_started(); err != 0) return base::fail(socket_error_text(err), err);
    if (int err = bind_event(*s.state); err != 0) return base::fail(socket_error_text(err), err);
    // A connected socket may send until a send finds no room.
    s.state->heard |= WAIT_OUT;
    return s;
}

SocketIo send_now(Socket& s, std::span<const std::uint8_t> bytes)
{
    return move_now(s, bytes.size(), WAIT_OUT, [&](SOCKET sock) {
        return ::send(sock, reinterpret_cast<const char*>(bytes.data()), call_size(bytes.size()), 0);
    });
}

SocketIo receive_now(Socket& s, std::span<std::uint8_t> buf)
{
    // A receive asks for FD_READ again should anything be left, so what was
    // heard of the bytes is used up whatever it finds.
    // After FD_CLOSE the receives go on to the stream's end.
    if (s.open() && !(s.state->heard & WAIT_HUP)) s.state->heard &= static_cast<short>(~WAIT_IN);
    return move_now(s, buf.size(), 0, [&](SOCKET sock) {
        return ::recv(sock, reinterpret_cast<char*>(buf.data()), call_size(buf.size()), 0);
    });
}

void shutdown_send(Socket& s)
{
    if (s.open()) ::shutdown(s.state->s, SD_SEND);
}

void send_at_once(Socket& s)
{
    BOOL one = TRUE;
    if (s.open())
        ::setsockopt(s.state->s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

// Windows acknowledges as the socket's options set it, not a receive at a
// time.
void acknowledge_now(Socket&) {}

Waitable socket_waitable(const Socket& s)
{
    return s.open() ? reinterpret_cast<Waitable>(s.state->event) : NO_WAITABLE;
}

WaitEntry socket_entry(Socket& s, short events)
{
    if (!s.open()) return WaitEntry{NO_WAITABLE, events, 0};
    SocketState& st = *s.state;
    take_events(st);
    st.wanted = events;
    if (st.heard & (events | WAIT_ERR | WAIT_HUP)) ::WSASetEvent(st.event);
    return WaitEntry{socket_waitable(s), events, 0};
}

short socket_ready(Socket& s, short)
{
    if (!s.open()) return WAIT_NVAL;
    SocketState& st = *s.state;
    take_events(st);
    return static_cast<short>(st.heard & (st.wanted | WAIT_ERR | WAIT_HUP));
}

std::string socket_error_text(int error)
{
    std::string text = windows::system_text(static_cast<unsigned long>(error));
    if (text.empty()) return "Winsock error " + std::to_string(error);
    return text;
}

}  // namespace os
