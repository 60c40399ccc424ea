// A network port on Windows, through Winsock and the one wait, against a
// server on the loopback in a thread of the test: a raw port's bytes both
// ways and the server's close, the telnet opening that sets the line, and
// a refused connection in the system's words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "os/socket.h"
#include "windows/loopback_listener.h"
#include "os/wait.h"
#include "serial/net_port.h"
#include "serial/telnet.h"

using namespace serial;

namespace {

using Listener = test::LoopbackListener;

void send_all(SOCKET c, const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        int n = ::send(c, bytes.data() + at, static_cast<int>(bytes.size() - at), 0);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// Reads from the port, a turn of the one wait at a time, until it has n
// bytes or the line is lost (reason set).
std::string read_some(NetPort& port, std::size_t n, std::string& reason)
{
    std::string got;
    for (int turn = 0; turn < 500 && got.size() < n; ++turn) {
        os::WaitEntry e = port.wait_entry(false);
        os::wait({&e, 1}, 20);
        std::uint8_t buf[64];
        long k = port.read(buf, reason);
        if (k < 0) break;
        got.append(reinterpret_cast<char*>(buf), static_cast<std::size_t>(k));
    }
    return got;
}

TEST(WindowsNetPort, ARawPortPassesTheBytesAndTheServersCloseIsAHangUp)
{
    Listener l;
    std::string heard;
    std::thread server([&] {
        SOCKET c = ::accept(l.s, nullptr, nullptr);
        char buf[16];
        while (heard.size() < 3) {
            int n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            heard.append(buf, static_cast<std::size_t>(n));
        }
        send_all(c, "\xFFxy");
        ::closesocket(c);
    });
    NetPort port;
    base::Status opened = port.open(l.url("socket"));
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    std::string reason;
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(port.write(abc, reason), 3) << reason;
    EXPECT_EQ(read_some(port, 4, reason), "\xFF\xFFxy");  // a real 0xFF doubled, as a local driver marks it
    EXPECT_EQ(read_some(port, 1, reason), "");
    EXPECT_EQ(reason, "hang-up");
    server.join();
    EXPECT_EQ(heard, "abc");
}

// A server of the COM port option that takes it and acknowledges every
// setting as asked; it keeps the settings, in order, and the data, until
// the client closes the connection.
struct TelnetServer {
    std::vector<std::pair<int, std::string>> settings;
    std::string data;

    void serve(SOCKET c)
    {
        using namespace telnet;
        enum { DATA, CMD, OPTION, SUB, SUB_IAC } in = DATA;
        unsigned char verb = 0;
        std::string sub;
        char buf[256];
        for (int n; (n = ::recv(c, buf, sizeof buf, 0)) > 0;) {
            for (int i = 0; i < n; ++i) {
                auto b = static_cast<unsigned char>(buf[i]);
                switch (in) {
                case DATA:
                    if (b == IAC) in = CMD;
                    else data += static_cast<char>(b);
                    break;
                case CMD:
                    in = b == SB ? SUB : b == IAC ? DATA : (b >= WILL) ? OPTION : DATA;
                    if (b == IAC) data += static_cast<char>(b);
                    sub.clear();
                    verb = b;
                    break;
                case OPTION:
                    in = DATA;
                    if (verb == WILL && b == COM_PORT_OPTION) send_all(c, {char(IAC), char(DO), char(COM_PORT_OPTION)});
                    break;
                case SUB:
                    if (b == IAC) in = SUB_IAC;
                    else sub += static_cast<char>(b);
                    break;
                case SUB_IAC:
                    if (b == IAC) {
                        sub += static_cast<char>(b);
                        in = SUB;
                        break;
                    }
                    in = DATA;
                    if (sub.size() < 2 || static_cast<unsigned char>(sub[0]) != COM_PORT_OPTION) break;
                    settings.emplace_back(static_cast<unsigned char>(sub[1]), sub.substr(2));
                    sub[1] = static_cast<char>(static_cast<unsigned char>(sub[1]) + SERVER);
                    send_all(c, std::string{char(IAC), char(SB)} + sub + std::string{char(IAC), char(SE)});
                    break;
                }
            }
        }
        ::closesocket(c);
    }
};

TEST(WindowsNetPort, TheTelnetOpeningSetsTheCloneLine)
{
    Listener l;
    TelnetServer ts;
    std::thread server([&] { ts.serve(::accept(l.s, nullptr, nullptr)); });
    NetPort port;
    base::Status opened = port.open(l.url("rfc2217"));
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    std::string reason;
    const std::uint8_t ff[] = {0xFF, 'q'};
    EXPECT_EQ(port.write(ff, reason), 2) << reason;
    port.close();  // the server reads to the end, then ends
    server.join();
    using namespace telnet;
    const std::vector<std::pair<int, std::string>> want = {
        {SET_BAUDRATE, std::string("\0\0\x25\x80", 4)},
        {SET_DATASIZE, "\x08"},
        {SET_PARITY, "\x01"},
        {SET_STOPSIZE, "\x02"},
        {SET_CONTROL, "\x01"},
        {SET_CONTROL, "\x08"},
        {SET_CONTROL, "\x0C"},
        {SET_LINESTATE_MASK, std::string(1, char(OVERRUN | PARITY_ERROR | FRAMING_ERROR))},
        {SET_MODEMSTATE_MASK, std::string(1, '\0')},
        {PURGE_DATA, "\x01"},
    };
    EXPECT_EQ(ts.settings, want);
    EXPECT_EQ(ts.data, "\xFFq");  // sent as IAC IAC, taken back as one
}

TEST(WindowsNetPort, ARefusedConnectionIsNamedInTheSystemsWords)
{
    std::string url;
    {
        Listener l;
        url = l.url("socket");
    }  // no one listens there now
    NetPort port;
    base::Status opened = port.open(url);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().code, WSAECONNREFUSED);
    EXPECT_EQ(opened.error().text, os::socket_error_text(WSAECONNREFUSED) + ".");
    EXPECT_EQ(port.wait_entry(false).what, os::NO_WAITABLE);
}

}  // namespace
