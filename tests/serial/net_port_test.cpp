// Network ports: the URL forms, and the port against a small server on
// 127.0.0.1 that speaks telnet with the COM port option (or nothing, for a
// raw port) and records what this side sends.
#include "serial/net_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "program/paths.h"
#include "serial/make_port.h"
#include "serial/port.h"
#include "serial/ring_line.h"
#include "support/reason.h"

using namespace serial;

namespace {

// Plain char constants, so that they compare equal to the bytes in recv's char buffer. Where char
// is signed, an int 0xFF would never equal the byte read as '\xFF'.
constexpr char IAC = '\xFF', DONT = '\xFE', DO = '\xFD', WONT = '\xFC', WILL = '\xFB', SB = '\xFA', SE = '\xF0';
constexpr char COM = 44, BINARY = 0, ECHO_OPTION = 1, SGA = 3;

// Built from a list of three chars, not from a literal, so that an option of 0 such as BINARY
// stays in the string.
std::string iac(char verb, char option) { return {IAC, verb, option}; }
// Frames a COM port subnegotiation: sb(107, "\x30") gives the bytes FF FA 2C 6B 30 FF F0.
std::string sb(char command, std::string value)
{
    std::string s = {IAC, SB, COM, command};
    for (char c : value) {
        s += c;
        // An 0xFF inside the value is doubled; alone it would be read as the start of the closing
        // IAC SE.
        if (c == IAC) s += c;
    }
    return s + std::string{IAC, SE};
}

TEST(NetAddress, TheURLForms)
{
    struct Case {
        const char* url;
        const char* reason;  // "" when it parses
        // The defaults let the rows for bad URLs stop after the reason.
        NetKind kind = NetKind::RAW;
        const char* host = "";
        const char* port = "";
        const char* name = "";
    } cases[] = {
        {"rfc2217://shack:2000", "", NetKind::RFC2217, "shack", "2000", "shack-2000"},
        {"socket://192.168.1.20:4001", "", NetKind::RAW, "192.168.1.20", "4001", "192.168.1.20-4001"},
        {"RFC2217://Shack.local:7/", "", NetKind::RFC2217, "Shack.local", "7", "Shack.local-7"},
        {"rfc2217://[::1]:2000", "", NetKind::RFC2217, "::1", "2000", "--1-2000"},
        {"socket://[fe80::1%eth0]:65535", "", NetKind::RAW, "fe80::1%eth0", "65535", "fe80--1-eth0-65535"},
        {"rfc2217://shack:02000", "", NetKind::RFC2217, "shack", "2000", "shack-2000"},
        {"rfc2217://shack", "the host needs a :PORT (HOST:PORT)"},
        {"rfc2217://:2000", "no host is named (HOST:PORT)"},
        {"socket://shack:", "no port number follows the ':'"},
        {"socket://shack:0", "the port '0' is no number from 1 to 65535"},
        {"socket://shack:65536", "the port '65536' is no number from 1 to 65535"},
        {"socket://shack:20x0", "the port '20x0' is no number from 1 to 65535"},
        {"socket://::1:2000", "an IPv6 address goes in brackets ([ADDRESS]:PORT)"},
        {"socket://[::1:2000", "an IPv6 address in [ lacks its ]"},
        {"socket://[::1]2000", "the address needs a :PORT after the ]"},
        {"socket://[shack]:2000", "'shack' in brackets is no IPv6 address"},
        {"socket://sh ack:2000", "'sh ack' is no host name or address"},
        {"socket://a/b:2000", "'a/b' is no host name or address"},
        {"telnet://shack:2000", "a network port starts with rfc2217:// or socket://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        NetAddress a;
        EXPECT_EQ(parse_net_address(c.url, a), c.reason);
        // Only the scheme decides here: every row but the telnet one counts as a network port,
        // even when the rest of its URL does not parse.
        EXPECT_EQ(is_network_port(c.url), std::string_view(c.url).find("telnet") != 0);
        // After a failed parse only the reason is checked, not what was left in the address.
        if (*c.reason) continue;
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(a.port, c.port);
        // The name is host and port joined by '-', with ':' and '%' in the host also turned into
        // '-': fe80::1%eth0 and 65535 give fe80--1-eth0-65535. The port is the parsed number, so
        // 02000 appears as 2000.
        EXPECT_EQ(net_port_name(a), c.name);
    }
    // The scheme must stand at the very start and have both slashes; otherwise the text is taken
    // as a device path.
    for (const char* device : {"/dev/ttyUSB0", "ttyS0", "./socket://x:1", "", "rfc2217:/x:1"}) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(is_network_port(device));
    }
}

// A server for one connection on 127.0.0.1. In telnet mode it answers the
// options as a serial-over-network server does and acknowledges each
// setting, as far as it is told to; it keeps the data and the settings it
// received, and everything as it came.
struct Server {
    // The settings from here to greeting are made before start(), since the server's thread reads
    // them without the lock.
    bool telnet = true;
    bool refuse_com = false;          // DONT COM-PORT-OPTION
    bool ack_control = true;          // SET-CONTROL answered
    bool silent = false;              // no answer to anything
    std::string baud_answer;          // answer SET-BAUDRATE with this value ("" as asked)
    // The thread counts this down, so a large number such as 1000 means that the client gives up
    // before the server does.
    int close_first = 0;              // connections closed at once before the one served
    std::string greeting;             // sent after the options at the start
    // Atomic because the test reads it while the thread may still be counting.
    std::atomic<int> accepted{0};

    int listen_fd = -1, conn = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::mutex m;
    // raw holds each byte received, data only what is left once the telnet commands are taken out.
    // Both, and settings, are guarded by m.
    std::string raw, data;
    std::vector<std::pair<int, std::string>> settings;  // command, value, in order

    // Binds to port 0 so that the kernel picks a free port, and listens at once: a client can
    // connect as soon as the object exists, even before the thread accepts.
    Server()
    {
        listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // ADD_FAILURE and not ASSERT, since googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        if (::bind(listen_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_fd, 1) != 0)
            ADD_FAILURE() << "no server socket";
        socklen_t len = sizeof a;
        ::getsockname(listen_fd, reinterpret_cast<sockaddr*>(&a), &len);
        // The number the kernel chose, read back by getsockname in network byte order.
        port = ntohs(a.sin_port);
    }
    ~Server()
    {
        // stop comes before the join, as the thread ends only when it sees it or the peer closes.
        // The descriptors are closed after the join, so the thread never polls a closed one.
        stop = true;
        if (thread.joinable()) thread.join();
        if (conn >= 0) ::close(conn);
        ::close(listen_fd);
    }
    // The scheme follows telnet, so that flag must be set before the URL is asked for.
    std::string url() const { return (telnet ? "rfc2217://127.0.0.1:" : "socket://127.0.0.1:") + std::to_string(port); }

    void start() { thread = std::thread([this] { run(); }); }
    // Takes no lock: run() calls it while holding m, and locking a std::mutex twice in one thread
    // would hang. The tests call it only after an exchange with the client, when conn is set.
    void send(const std::string& bytes)
    {
        for (std::size_t at = 0; at < bytes.size();) {
            // The socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // write to a closed connection into an error instead of a SIGPIPE that would end the
            // test program.
            ssize_t n = ::send(conn, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }
    // Ends the connection as a server that goes away does.
    void hang_up()
    {
        // The thread is stopped first, so nothing else uses conn during the shutdown. The
        // descriptor itself stays open until the destructor closes it.
        stop = true;
        if (thread.joinable()) thread.join();
        ::shutdown(conn, SHUT_RDWR);
    }
    // Waits until the data received holds n bytes.
    std::string data_of(std::size_t n)
    {
        // Gives up after about a second (200 times 5 ms) and returns what there is, so the
        // caller's comparison shows what is lacking. With n = 0 it returns at once.
        for (int i = 0; i < 200; ++i) {
            {
                // The lock is let go before the sleep; held through it, it would keep the thread
                // from adding the data waited for.
                std::lock_guard lock(m);
                if (data.size() >= n) return data;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(m);
        return data;
    }
    std::string raw_seen()
    {
        std::lock_guard lock(m);
        return raw;
    }

    // The thread's work: accept, close as many connections as asked, send the opening options,
    // then parse what comes byte by byte until stopped or the peer closes.
    void run()
    {
        pollfd p{listen_fd, POLLIN, 0};
        // Waits in steps of 20 ms, so that a stop is noticed even when nobody connects.
        while (!stop && ::poll(&p, 1, 20) == 0) {}
        if (stop) return;
        conn = ::accept(listen_fd, nullptr, nullptr);
        ++accepted;
        // Each round drops the connection just accepted and waits for the next: with close_first =
        // 1 the second one is served and accepted ends at 2.
        for (; close_first > 0; --close_first) {
            ::close(conn);
            while (!stop && ::poll(&p, 1, 20) == 0) {}
            if (stop) return;
            conn = ::accept(listen_fd, nullptr, nullptr);
            ++accepted;
        }
        if (telnet && !silent) send(iac(WILL, ECHO_OPTION) + iac(DO, SGA));  // as ser2net opens
        send(greeting);
        // The parser's state lives outside the receive loop, so a command split between two
        // receives goes on where it stopped.
        enum { DATA, CMD, OPTION, SUB, SUB_IAC } in = DATA;
        char verb = 0;
        std::string sub;
        while (!stop) {
            pollfd c{conn, POLLIN, 0};
            // A time-out leads back to the check of stop.
            if (::poll(&c, 1, 20) <= 0) continue;
            char buf[256];
            ssize_t n = ::recv(conn, buf, sizeof buf, 0);
            // 0 means that the peer closed. conn is left for the destructor to close.
            if (n <= 0) return;
            // Held for the whole chunk, answers included, so a test that takes the lock never sees
            // a half-parsed one.
            std::lock_guard lock(m);
            raw.append(buf, static_cast<std::size_t>(n));
            for (ssize_t i = 0; i < n; ++i) {
                char b = buf[i];
                // A raw port has no commands: 0xFF is data like any other byte, and raw and data
                // stay equal.
                if (!telnet) {
                    data += b;
                    continue;
                }
                switch (in) {
                case DATA:
                    if (b == IAC) in = CMD;
                    else data += b;
                    break;
                case CMD:
                    // A doubled IAC is one data byte of 0xFF. A command without an option, such as
                    // a NOP, falls through to the last branch and is dropped.
                    if (b == IAC) {
                        data += b;
                        in = DATA;
                    } else if (b == SB) {
                        sub.clear();
                        in = SUB;
                    } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                        // The verb is kept, since its option byte may come only with the next
                        // receive.
                        verb = b;
                        in = OPTION;
                    } else {
                        in = DATA;
                    }
                    break;
                case OPTION:
                    in = DATA;
                    if (silent) break;
                    // Only offers and requests for these two options are answered. The client's
                    // refusals get no reply, so the negotiation comes to an end.
                    if (verb == WILL && b == COM) send(iac(refuse_com ? DONT : DO, COM));
                    if (verb == WILL && b == BINARY) send(iac(DO, BINARY));
                    if (verb == DO && b == BINARY) send(iac(WILL, BINARY));
                    break;
                case SUB:
                    if (b == IAC) in = SUB_IAC;
                    else sub += b;
                    break;
                case SUB_IAC:
                    // A doubled IAC inside the value is one byte of it; any other byte after an
                    // IAC ends the subnegotiation.
                    if (b == IAC) {
                        sub += b;
                        in = SUB;
                        break;
                    }
                    in = DATA;
                    // Needs at least the option and the command byte; the value after them may be
                    // empty.
                    if (sub.size() >= 2 && sub[0] == COM) {
                        int command = static_cast<unsigned char>(sub[1]);
                        std::string value = sub.substr(2);
                        // Recorded before the answer goes out, so a client that has its answer can
                        // rely on the setting being in the list. An unanswered one is recorded
                        // too.
                        settings.emplace_back(command, value);
                        if (silent || (command == 5 && !ack_control)) break;
                        if (command == 1 && !baud_answer.empty()) value = baud_answer;
                        // The answer carries the command plus 100, as RFC 2217 has it:
                        // SET-BAUDRATE 1 is answered by 101, with the same value unless
                        // baud_answer replaces it.
                        send(::sb(static_cast<char>(command + 100), value));
                    }
                    break;
                }
            }
        }
    }
};

using test::rbuff_text;

// Reads from the port until it has n bytes or the line is lost.
std::string read_some(Port& port, std::size_t n, std::string& reason)
{
    std::string got;
    // Up to 200 rounds with a wait of 10 ms each, so a missing byte costs about two seconds and
    // not a hang.
    for (int i = 0; i < 200 && got.size() < n; ++i) {
        std::uint8_t buf[64];
        // 0 is no end: it means that nothing for the caller has come yet, perhaps only telnet
        // commands. A negative result is the lost line, with the cause in reason; what was read
        // before it is still returned.
        long k = port.read(buf, reason);
        if (k < 0) break;
        got.append(reinterpret_cast<char*>(buf), static_cast<std::size_t>(k));
        pollfd p{static_cast<int>(port.wait_entry(false).what), POLLIN, 0};
        ::poll(&p, 1, 10);
    }
    return got;
}

TEST(NetPort, TheOpeningSetsTheCloneLineAndRefusesOtherOptions)
{
    Server server;
    server.start();
    NetPort port;
    ASSERT_EQ(test::reason(port.open(server.url())), "");
    server.data_of(0);
    // Grouped by command, so the order between different commands is free while the order within
    // one is kept, which matters for the three values of command 5.
    std::map<int, std::vector<std::string>> got;
    {
        std::lock_guard lock(server.m);
        for (const auto& [command, value] : server.settings) got[command].push_back(value);
    }
    // The rate goes as four bytes, highest first: 00 00 25 80 is 0x2580 = 9600. The length is
    // given because the literal starts with zero bytes.
    EXPECT_EQ(got[1], std::vector<std::string>{std::string("\0\0\x25\x80", 4)});  // 9600 bit/s
    EXPECT_EQ(got[2], std::vector<std::string>{"\x08"});                          // 8 data bits
    EXPECT_EQ(got[3], std::vector<std::string>{"\x01"});                          // no parity
    EXPECT_EQ(got[4], std::vector<std::string>{"\x02"});                          // 2 stop bits
    // no flow control, DTR on, RTS off
    EXPECT_EQ(got[5], (std::vector<std::string>{"\x01", "\x08", "\x0C"}));
    EXPECT_EQ(got[10], std::vector<std::string>{"\x0E"});  // parity, overrun and framing errors told
    std::string raw = server.raw_seen();
    // Three commands of three bytes each: the client makes its own offers before it replies to
    // anything from the server.
    EXPECT_EQ(raw.substr(0, 9), iac(WILL, COM) + iac(WILL, BINARY) + iac(DO, BINARY));
    // The server opened with WILL ECHO and DO SGA; the client must turn both down.
    EXPECT_NE(raw.find(iac(DONT, ECHO_OPTION)), std::string::npos);
    EXPECT_NE(raw.find(iac(WONT, SGA)), std::string::npos);
    EXPECT_EQ(server.data_of(0), "");  // no data went out while the line was set
    EXPECT_NE(port.wait_entry(false).what, os::NO_WAITABLE);
    EXPECT_FALSE(port.set_low_latency());
}

TEST(NetPort, IACIsEscapedOutAndUnescapedInWithTelnetCommandsStripped)
{
    Server server;
    server.start();
    NetPort port;
    ASSERT_EQ(test::reason(port.open(server.url())), "");
    const std::uint8_t out[] = {'A', 0xFF, 'B', 0xFF, 0xFF};
    std::string reason;
    // write counts the caller's bytes, 5, and not the 8 that go over the wire once the three 0xFF
    // are doubled.
    ASSERT_EQ(port.write(out, reason), 5);
    // The literal is split because a hex escape takes in every hex digit that follows: \xFFB would
    // be one escape.
    EXPECT_EQ(server.data_of(5), "A\xFF" "B\xFF\xFF");
    EXPECT_NE(server.raw_seen().find("A\xFF\xFF" "B\xFF\xFF\xFF\xFF"), std::string::npos);

    // Data with a real 0xFF, a NOP, a modem state report, an option and a
    // subnegotiation split between reads: the driver gets the data, each
    // 0xFF doubled as a local line marks a real one.
    server.send(std::string("x") + IAC + IAC + "y" + IAC + '\xF1' + ::sb(107, "\x30") + iac(WILL, '\x05') + "z" + IAC);
    // Five bytes are due: x, the 0xFF twice, y and z. The IAC at the end of what was sent must be
    // remembered by the port until the next read.
    std::string got = read_some(port, 5, reason);
    // Completes the IAC left open above into a whole subnegotiation. Only the w after it is data.
    server.send(std::string(1, SB) + COM + '\x6B' + '\x00' + IAC + SE + "w");
    got += read_some(port, 1, reason);
    EXPECT_EQ(got, "x\xFF\xFFyzw");
    // An option the client does not know is refused, not ignored.
    EXPECT_NE(server.raw_seen().find(iac(DONT, '\x05')), std::string::npos);
    LineCounters c;
    ASSERT_TRUE(port.counters(c));
    // Neither the modem state report nor the doubled 0xFF may count as a line error.
    EXPECT_EQ(c.frame + c.parity + c.overrun, 0);
}

// Through the driver: a URL as COM1's device opens a network port, a data
// 0xFF lands in the receive ring as one byte, a line state report raises
// its flag, and the server going away is a lost line.
struct DriverOverNetwork : ::testing::Test {
    Server server;
    test::RingLine line;
    void SetUp() override
    {
        // The server must run first: opening an rfc2217 port waits for its answers.
        server.start();
        ASSERT_EQ(test::reason(line.rs_init(server.url())), "");
    }
    void serve(int turns = 20)
    {
        for (int i = 0; i < turns; ++i) line.service_port(-1, 10);
    }
};

TEST_F(DriverOverNetwork, ARealFFIsOneByteInTheRingAndAMarkLikeSequenceIsData)
{
    // 0xFF 0x00 after a data 0xFF would be a line-error mark on a local line.
    server.send(std::string("a") + IAC + IAC + '\x00' + "b");
    serve();
    // One 0xFF, not two: the driver undoes the doubling that the port's read adds. The length of 4
    // keeps the zero byte, and the split literal keeps the b out of the hex escape.
    EXPECT_EQ(rbuff_text(line), std::string("a\xFF\x00" "b", 4));
    EXPECT_EQ(line.port_record().f_err, 0);
}

TEST(DriverOverNetworkLine, LineStateReportsRaiseTheirFlags)
{
    // The bits are 0x02 for overrun, 0x04 for parity and 0x08 for framing, so 0x0E raises all
    // three. 0x61 has none of them and must raise nothing.
    struct Case {
        char state;
        int p, o, f;
    } cases[] = {{'\x04', 1, 0, 0}, {'\x02', 0, 1, 0}, {'\x08', 0, 0, 1}, {'\x0E', 1, 1, 1}, {'\x61', 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // A new server and line for each row, so that a flag raised by one cannot show in the
        // next.
        Server server;
        server.start();
        test::RingLine line;
        ASSERT_EQ(test::reason(line.rs_init(server.url())), "");
        server.send("k" + ::sb(106, std::string(1, c.state)) + "m");
        // The m was sent after the report, so once both bytes are in the ring the report has been
        // handled as well.
        for (int i = 0; i < 20 && rbuff_text(line).size() < 2; ++i) line.service_port(-1, 10);
        EXPECT_EQ(rbuff_text(line), "km");  // the bytes around the report are kept
        EXPECT_EQ(line.port_record().p_err, c.p);
        EXPECT_EQ(line.port_record().o_err, c.o);
        EXPECT_EQ(line.port_record().f_err, c.f);
    }
}

TEST_F(DriverOverNetwork, TheServerGoingAwayIsALostLine)
{
    line.write_sdata_to_sbuff('Q');
    // The turns are what sends the byte from the send ring.
    serve(3);
    EXPECT_EQ(server.data_of(1), "Q");
    server.hang_up();
    std::string lost;
    // The loss may show only some turns after the hang-up; the first turn that returns an error
    // ends the loop.
    for (int i = 0; i < 50 && lost.empty(); ++i) lost = test::reason(line.service_port(-1, 20));
    EXPECT_EQ(lost, "The connection on " + server.url() + " was lost (hang-up).");
}

TEST(NetPort, AServerThatLeavesSettingsUnansweredIsWaitedForOnlyAWhile)
{
    Server server;
    server.ack_control = false;
    server.start();
    NetPort port;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(test::reason(port.open(server.url())), "");
    auto took = std::chrono::steady_clock::now() - start;
    // the line's own settings were answered: the rest is not waited for long
    EXPECT_LT(took, std::chrono::milliseconds(ACK_WAIT_MS));
    // The server's thread is still running and may add to the list while it is counted.
    std::lock_guard lock(server.m);
    // All three control settings were still sent, though none was answered.
    EXPECT_EQ(std::count_if(server.settings.begin(), server.settings.end(), [](auto& s) { return s.first == 5; }), 3);
}

TEST(NetPort, AServerThatDoesNotTakeTheLineIsNamed)
{
    struct Case {
        const char* what;
        bool refuse_com, silent;
        std::string baud_answer;
        const char* reason;
    } cases[] = {
        {"refuses the option", true, false, "", "the server refuses the COM port option (RFC 2217); a raw TCP port is named socket://."},
        {"answers nothing", false, true, "", "the server does not answer as RFC 2217 asks; a raw TCP port is named socket://."},
        {"sets another rate", false, false, std::string("\0\0\x12\xC0", 4),
         "the server does not take the line settings (9600 bit/s, 8 data bits, 2 stop bits)."},
    };
    // In the last row the server confirms 00 00 12 C0, which is 4800, where 9600 was asked for; an
    // answer with another value counts as a refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        server.refuse_com = c.refuse_com;
        server.silent = c.silent;
        server.baud_answer = c.baud_answer;
        server.start();
        NetPort port;
        EXPECT_EQ(test::reason(port.open(server.url())), c.reason);
        // A failed open must leave nothing behind for an event loop to wait on.
        EXPECT_EQ(port.wait_entry(false).what, os::NO_WAITABLE);
    }
}

TEST(NetPort, ARawPortPassesTheBytesAsTheyAre)
{
    Server server;
    server.telnet = false;
    server.start();
    std::unique_ptr<Port> port = make_port(server.url());
    ASSERT_EQ(test::reason(port->open(server.url())), "");
    // To a telnet server these bytes would read as IAC WILL COM-PORT-OPTION. Here they must arrive
    // unchanged; 44 is the ',' in the expected text.
    const std::uint8_t out[] = {0xFF, 0xFB, 44, 'r'};
    std::string reason;
    ASSERT_EQ(port->write(out, reason), 4);
    EXPECT_EQ(server.data_of(4), "\xFF\xFB,r");
    EXPECT_EQ(server.raw_seen(), "\xFF\xFB,r");  // nothing was negotiated
    server.send("\xFF\xFD\x01s");
    // Four bytes sent, five read: a raw port's read doubles 0xFF too, so the driver can treat both
    // kinds of network port alike.
    EXPECT_EQ(read_some(*port, 5, reason), "\xFF\xFF\xFD\x01s");
    LineCounters c;
    EXPECT_FALSE(port->counters(c));  // the line is the server's
    server.hang_up();
    EXPECT_EQ(read_some(*port, 1, reason), "");
    EXPECT_EQ(reason, "hang-up");
}

TEST(NetPort, ConnectionFailuresAreNamed)
{
    // a port nobody listens on
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket was bound only to get a free number and never listens, so after the close a
    // connect to that port is refused.
    std::string url = "socket://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    ::close(fd);

    Line line;
    EXPECT_EQ(test::reason(line.rs_init(url)), "Cannot open " + url + ": Connection refused.");
    EXPECT_FALSE(line.port_open());
    // An address that does not parse fails with the same "Cannot open" frame as a failed connect.
    EXPECT_EQ(test::reason(line.rs_init("rfc2217://127.0.0.1")), "Cannot open rfc2217://127.0.0.1: the host needs a :PORT (HOST:PORT).");
}

// A listening socket whose queue is full: a connect to it is never
// answered. Its port, and what holds it, closed by the destructor.
struct DeadServer {
    int fd = -1;
    std::vector<int> waiting;
    std::string port, url;
    DeadServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 0) != 0) ADD_FAILURE();
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        // Non-blocking, because the connects that find the queue full would otherwise hold up the
        // constructor.
        for (int i = 0; i < 4; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            // Kept open until the destructor: they are what fills the queue.
            waiting.push_back(c);
        }
        // Gives the kernel time to finish the handshakes it will accept, so that the queue is full
        // before a test connects.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = std::to_string(ntohs(a.sin_port));
        url = "rfc2217://127.0.0.1:" + port;
    }
    ~DeadServer()
    {
        for (int c : waiting) ::close(c);
        ::close(fd);
    }
};

TEST(NetPort, AConnectionThatIsNotAnsweredTimesOut)
{
    DeadServer dead;
    NetPort port(300);
    // The port is given a limit of 300 ms, yet the message speaks of whole seconds and never of 0.
    EXPECT_EQ(test::reason(port.open("socket://127.0.0.1:" + dead.port)), "no answer from the server in 1 second.");
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The time since start, in milliseconds.
long ms_since(steady_clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
}

TEST(NetLine, APortOpensInTheTurnsAndAKeyIsHeardWhileItConnects)
{
    DeadServer dead;
    // Declared before the line, which is handed a pointer to it, and so destroyed after it.
    NetPort port(300);
    Line line;
    auto start = steady_clock::now();
    // An empty reason here means only that the opening has begun; its outcome comes from a later
    // turn.
    ASSERT_EQ(test::reason(line.rs_begin(dead.url, &port)), "");
    EXPECT_LT(ms_since(start), 100) << "the connect is not waited for";
    EXPECT_TRUE(line.opening());
    line.write_sdata_to_sbuff('Q');  // waits in the ring until the port is open
    // A pipe stands in for the keyboard: the byte written makes its read end ready at once.
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    ASSERT_EQ(::write(keys[1], "k", 1), 1);
    base::Result<Event> e = line.service_port(keys[0], 1000);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, Event::KEY);
    // Well below both the 1000 ms the turn might have waited and the 300 ms of the connect, so
    // only the key can have ended it.
    EXPECT_LT(ms_since(start), 200) << "the key ended the wait";
    ::close(keys[0]);
    ::close(keys[1]);
    // Then the connect's own time-out, as a turn's error.
    std::string failed;
    for (int i = 0; i < 100 && failed.empty(); ++i) failed = test::reason(line.service_port(-1, 50));
    EXPECT_EQ(failed, "Cannot open " + dead.url + ": no answer from the server in 1 second.");
    EXPECT_FALSE(line.port_open());
}

TEST(NetLine, AServerThatClosesANewConnectionAtOnceIsTriedOnceMore)
{
    struct Case {
        const char* what;
        int close_first;
        const char* reason;  // "" when the port opens
        int accepted;
    } cases[] = {
        {"closes the first only", 1, "", 2},
        {"closes every one", 1000,
         "the server closed the connection at once: another connection may hold that port.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second try belongs to both kinds of port, with telnet and without.
        for (bool telnet : {true, false}) {
            SCOPED_TRACE(telnet);
            Server server;
            server.telnet = telnet;
            server.close_first = c.close_first;
            server.start();
            Line line;
            std::string want = *c.reason ? "Cannot open " + server.url() + ": " + c.reason : "";
            EXPECT_EQ(test::reason(line.rs_init(server.url())), want);
            EXPECT_EQ(line.port_open(), !*c.reason);
            // 2 in both rows: one more try after the first, and no third when that is closed too.
            EXPECT_EQ(server.accepted, c.accepted);
        }
    }
}

TEST(NetPort, AReadDoesOneReceiveWhateverTheTelnetLayerMakesOfIt)
{
    Server server;
    server.start();
    NetPort port;
    ASSERT_EQ(test::reason(port.open(server.url())), "");
    std::string nops;
    // 8192 bytes that hold no data at all. A read that went on until it had some would keep a turn
    // busy for as long as the server sends commands.
    for (int i = 0; i < 4096; ++i) nops += std::string{IAC, '\xF1'};
    server.send(nops + "d");
    pollfd p{static_cast<int>(port.wait_entry(false).what), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    std::uint8_t buf[64];
    std::string reason;
    EXPECT_EQ(port.read(buf, reason), 0) << "commands only, so far";
    // A poll without waiting shows that bytes are still in the socket, so the read did not drain
    // it.
    EXPECT_EQ(::poll(&p, 1, 0), 1) << "the rest waits for the next turn";
    // A turn at a time, the data after the commands comes.
    long got = 0;
    // A negative result also ends the loop, and the check below then prints the reason.
    for (int turn = 0; turn < 2000 && got == 0; ++turn) {
        ::poll(&p, 1, 100);
        got = port.read(buf, reason);
    }
    ASSERT_EQ(got, 1) << reason;
    EXPECT_EQ(buf[0], 'd');
}

TEST(NetLine, ASubnegotiationWithoutEndEndsTheConnectionNamingTheServer)
{
    // No IAC SE follows, so the 200 bytes run past the limit of 64 while the end is still awaited.
    const std::string endless = std::string{IAC, SB, COM} + std::string(200, 'A');
    const std::string why = "the server sent a telnet subnegotiation longer than 64 bytes";
    {
        SCOPED_TRACE("while the line is set");
        Server server;
        // The DO comes first, so the option is agreed before the endless part arrives during the
        // setting of the line.
        server.greeting = iac(DO, COM) + endless;
        server.start();
        Line line;
        EXPECT_EQ(test::reason(line.rs_init(server.url())), "Cannot open " + server.url() + ": " + why + ".");
    }
    {
        SCOPED_TRACE("in the transfer");
        Server server;
        server.start();
        Line line;
        ASSERT_EQ(test::reason(line.rs_init(server.url())), "");
        // The first report is within the limit: 60 bytes of value, 62 with option and command.
        // Only the second, unended one may cost the connection.
        server.send(std::string("a") + ::sb(106, std::string(60, '\0')) + "b" + endless);  // 60 bytes are let be
        std::string lost;
        for (int i = 0; i < 50 && lost.empty(); ++i) lost = test::reason(line.service_port(-1, 20));
        EXPECT_EQ(lost, "The connection on " + server.url() + " was lost (" + why + ").");
    }
}

}  // namespace
