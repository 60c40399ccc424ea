// The Windows side of the socket seam against a listening socket on the
// loopback: a connect that does not wait, bytes each way, the events told
// once and kept until used (the room to send above all), the other side's
// close and shutdown seen as the end, and a refused connection's words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/socket.h"
#include "windows/loopback_listener.h"

namespace {

// Long enough for anything on the loopback: a wait that runs out is a fault.
constexpr DWORD LONG_WAIT_MS = 10000;

using Listener = test::LoopbackListener;

// The next connection to l, as a socket of the seam.
os::Socket accept_on(Listener& l)
{
    SOCKET c = ::accept(l.s, nullptr, nullptr);
    EXPECT_NE(c, INVALID_SOCKET) << ::WSAGetLastError();
    base::Result<os::Socket> adopted = os::adopt_socket(static_cast<std::intptr_t>(c));
    EXPECT_TRUE(adopted.ok()) << (adopted.ok() ? "" : adopted.error().text);
    return adopted.ok() ? std::move(*adopted) : os::Socket{};
}

// One wait on s for events, up to ms: what s is then ready for, 0 when the
// wait ran out.
short wait_on(os::Socket& s, short events, DWORD ms)
{
    os::WaitEntry e = os::socket_entry(s, events);
    if (e.what == os::NO_WAITABLE) return os::WAIT_NVAL;
    DWORD r = ::WaitForSingleObject(reinterpret_cast<HANDLE>(e.what), ms);
    return r == WAIT_OBJECT_0 ? os::socket_ready(s, e.events) : 0;
}

// A connection from a socket of the seam to the listener's, made.
os::Socket connect_to(Listener& l)
{
    os::Socket s;
    int error = 0;
    os::Connecting c = os::start_connect(s, l.address, error);
    EXPECT_NE(c, os::Connecting::FAILED) << os::socket_error_text(error);
    if (c == os::Connecting::UNDER_WAY) {
        EXPECT_TRUE(wait_on(s, os::WAIT_OUT, LONG_WAIT_MS) & os::WAIT_OUT);
        EXPECT_EQ(os::connect_outcome(s), 0);
    }
    return s;
}

std::string receive(os::Socket& s, std::size_t most = 64)
{
    std::string buf(most, '\0');
    os::SocketIo io = os::receive_now(s, std::span(reinterpret_cast<std::uint8_t*>(buf.data()), buf.size()));
    EXPECT_FALSE(io.ended()) << io.error;
    buf.resize(io.count);
    return buf;
}

std::size_t send(os::Socket& s, const std::string& text)
{
    os::SocketIo io = os::send_now(s, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_FALSE(io.ended()) << io.error;
    return io.count;
}

TEST(WindowsSocket, BytesGoBothWaysAndEachWaitEndsOnlyWhenThereIsSomethingToDo)
{
    Listener l;
    os::Socket client = connect_to(l);
    os::Socket server = accept_on(l);
    ASSERT_TRUE(client.open() && server.open());
    EXPECT_NE(os::socket_waitable(client), os::NO_WAITABLE);

    // The room to send is told once, after the connect: it is kept, so a
    // wait for it ends at once as often as it is asked.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wait_on(client, os::WAIT_OUT, 0), os::WAIT_OUT) << i;
    EXPECT_EQ(send(client, "ping"), 4u);
    EXPECT_EQ(wait_on(server, os::WAIT_IN, LONG_WAIT_MS), os::WAIT_IN);
    EXPECT_EQ(receive(server), "ping");

    // Nothing more has come: a wait for bytes runs out, however often.
    EXPECT_EQ(receive(server), "");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(wait_on(server, os::WAIT_IN, 0), 0) << i;

    // A receive that leaves bytes behind: the wait ends again for the rest.
    EXPECT_EQ(send(server, "pong and more"), 13u);
    EXPECT_EQ(wait_on(client, os::WAIT_IN, LONG_WAIT_MS), os::WAIT_IN);
    EXPECT_EQ(receive(client, 4), "pong");
    EXPECT_EQ(wait_on(client, os::WAIT_IN, LONG_WAIT_MS), os::WAIT_IN);
    EXPECT_EQ(receive(client), " and more");
}

TEST(WindowsSocket, TheOtherSidesEndIsTheEndOfTheStream)
{
    struct Case {
        const char* what;
        bool close;  // closes the socket, else only ends its sending
    } cases[] = {{"close", true}, {"shutdown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listener l;
        os::Socket client = connect_to(l);
        os::Socket server = accept_on(l);
        EXPECT_EQ(send(server, "last"), 4u);
        if (c.close) server = os::Socket{};
        else os::shutdown_send(server);
        // What came before the end is read first, then the end, as often
        // as it is asked.
        short ready = wait_on(client, os::WAIT_IN, LONG_WAIT_MS);
        EXPECT_TRUE(ready & os::WAIT_IN);
        std::string got;
        os::SocketIo io;
        for (int i = 0; i < 10 && !io.ended(); ++i) {
            std::uint8_t buf[16];
            io = os::receive_now(client, buf);
            got.append(reinterpret_cast<char*>(buf), io.count);
            if (!io.ended() && io.count == 0) wait_on(client, os::WAIT_IN, LONG_WAIT_MS);
        }
        EXPECT_EQ(got, "last");
        EXPECT_TRUE(io.closed);
        EXPECT_EQ(io.error, 0);
        EXPECT_TRUE(wait_on(client, os::WAIT_IN, 0) & (os::WAIT_IN | os::WAIT_HUP)) << "the end is still told";
        std::uint8_t buf[4];
        EXPECT_TRUE(os::receive_now(client, buf).closed);
    }
}

TEST(WindowsSocket, ARefusedConnectionIsNamedInTheSystemsWords)
{
    // A port that was just bound and let go: no one listens on it.
    os::SocketAddress address;
    {
        Listener l;
        address = l.address;
    }
    os::Socket s;
    int error = 0;
    os::Connecting c = os::start_connect(s, address, error);
    if (c == os::Connecting::UNDER_WAY) {
        EXPECT_TRUE(wait_on(s, os::WAIT_OUT, LONG_WAIT_MS) & os::WAIT_ERR);
        error = os::connect_outcome(s);
    } else {
        EXPECT_EQ(c, os::Connecting::FAILED);
    }
    EXPECT_EQ(error, WSAECONNREFUSED);
    std::string text = os::socket_error_text(error);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Winsock error"), std::string::npos) << text;
    EXPECT_NE(text.back(), '.') << text;
    EXPECT_NE(text.back(), '\n') << text;
}

TEST(WindowsSocket, TheResolverGivesTheAddressOrWhyNot)
{
    base::Result<std::vector<os::SocketAddress>> found = os::resolve("127.0.0.1", "2000");
    ASSERT_TRUE(found.ok()) << found.error().text;
    ASSERT_EQ(found->size(), 1u);
    sockaddr_in a{};
    std::memcpy(&a, (*found)[0].bytes.data(), sizeof a);
    EXPECT_EQ(a.sin_family, AF_INET);
    EXPECT_EQ(ntohs(a.sin_port), 2000);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);

    base::Result<std::vector<os::SocketAddress>> bad = os::resolve("127.0.0.1", "no-such-service");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().code, 0);
    EXPECT_FALSE(bad.error().text.empty());
}

}  // namespace
