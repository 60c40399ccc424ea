/*
 * Drives a serial line through its open, service and stop calls and compares the ring contents,
 * error flags and error texts that result. One group of tests feeds the line from an in-memory
 * port that can fake line errors, lost connections and driver refusals. Another uses a real
 * pseudo-terminal, where the test plays the far end through the master and inspects the tty
 * through a slave it holds open. Arriving bytes reach the receive ring only when service_port
 * runs, so tests queue or write input first, then service the line, then look.
 */
#include "serial/port.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "serial/fake_port.h"
#include "serial/ring_line.h"
#include "support/fake_devices.h"
#include "support/reason.h"
#include "support/temp_dir.h"
#include "serial/posix/termios_port.h"

using namespace serial;

namespace {

using test::RingLine;
using test::rbuff_text;

// The fixture is itself the line under test, so test bodies call service_port and read the ring
// without naming an object.
struct FakeLineTest : ::testing::Test, RingLine {
    FakePort port;
    void SetUp() override { ASSERT_TRUE(rs_init("/dev/fake", &port)); }
    // port is a member and the line a base, so port is destroyed first; stopping here ends the
    // line's use of it while it still exists.
    void TearDown() override { rs232c_stop(); }
    const RSINF& inf() const { return RS232C_INF; }
};

TEST_F(FakeLineTest, AParityErrorDropsItsByteAndStaysRaised)
{
    port.arrive("AB");
    port.arrive_parity_error('x');
    port.arrive("CD");
    service_port(-1, 0);
    EXPECT_EQ(rbuff_text(), "ABCD");
    EXPECT_EQ(inf().p_err, 1);
    EXPECT_EQ(inf().o_err, 0);
    // Clean bytes after the error must not lower the flag: p_err is still 1 after a second pass
    // that brings only good data.
    port.arrive("EF");
    service_port(-1, 0);
    EXPECT_EQ(rbuff_text(), "ABCDEF");
    EXPECT_EQ(inf().p_err, 1);
}

TEST_F(FakeLineTest, OverrunAndFramingOnTheSameByteRaiseBoth)
{
    port.overrun();
    port.arrive_framing_error('q');
    port.arrive("Z");
    service_port(-1, 0);
    EXPECT_EQ(rbuff_text(), "Z");
    EXPECT_EQ(inf().o_err, 1);
    EXPECT_EQ(inf().f_err, 1);
    EXPECT_EQ(inf().p_err, 0);
}

TEST_F(FakeLineTest, MarksSplitOverReadsAndDoubledFFs)
{
    port.keeps_counters = false;  // only the marks tell
    // One byte a read cuts every mark apart, so the decoder must keep its state between passes.
    // With the usual PARMRK coding the line carries 'a', FF FF, FF 00 'z' and 'b', seven bytes in
    // all, which the ten passes below cover.
    port.max_read = 1;
    port.arrive("a\xFF");  // a real 0xFF, doubled on the line
    port.arrive_framing_error('z');
    port.arrive("b");
    for (int i = 0; i < 10; ++i) service_port(-1, 0);
    // The literal is split because \xFFb would be read as one longer hex escape.
    EXPECT_EQ(rbuff_text(), "a\xFF" "b");
    EXPECT_EQ(inf().f_err, 1);
}

TEST_F(FakeLineTest, TheReceiveRingNeverOverfills)
{
    port.arrive(std::string(300, 'k'));
    service_port(-1, 0);
    // Equal read and write positions mean an empty ring, so one slot stays unused and RING_SIZE -
    // 1 bytes is full. What does not fit has to wait in the port: the second pass expects another
    // full ring out of the same 300 bytes.
    EXPECT_EQ(rbuff_text(), std::string(RING_SIZE - 1, 'k'));
    rbuff_rp = rbuff_wp;  // the framing took them
    service_port(-1, 0);
    EXPECT_EQ(rbuff_text().size(), RING_SIZE - 1);
}

TEST_F(FakeLineTest, ALostLineIsReported)
{
    // Opens again over the /dev/fake of SetUp, so the message below must carry the path given
    // last.
    ASSERT_TRUE(rs_init("/dev/fake-line", &port));
    port.lost = "hang-up";
    EXPECT_EQ(test::reason(service_port(-1, 0)), "The connection on /dev/fake-line was lost (hang-up).");
}

TEST(PortOpen, LowLatencyIsAskedForAtEveryOpenAndUndoneAtTheClose)
{
    for (bool takes : {true, false}) {
        SCOPED_TRACE(takes ? "the driver takes it" : "the driver refuses it");
        // Declared before the line so that it outlives it; both are new in each round, which keeps
        // the request count at exactly 1.
        FakePort port;
        port.takes_low_latency = takes;
        RingLine line;
        EXPECT_EQ(test::reason(line.rs_init("/dev/fake-usb", &port)), "") << "a refusal is no error";
        EXPECT_EQ(port.low_latency_requests, 1);
        EXPECT_EQ(port.low_latency, takes);
        // the line works all the same
        line.write_sdata_to_sbuff('T');
        port.arrive("OK\r");
        // A single pass does both directions: it sends the queued 'T' and takes in the reply.
        line.service_port(-1, 0);
        EXPECT_EQ(port.sent, "T");
        EXPECT_EQ(rbuff_text(line), "OK\r");
        line.rs232c_stop();
        EXPECT_FALSE(port.low_latency);
        EXPECT_FALSE(port.is_open);
    }
}

// The machine's devices as a fake tree shows them, for the duration of a test.
struct PortsRoot {
    // The directory exists before the constructor body names it in the environment, and is removed
    // only after the destructor body has unset the variable.
    test::TempDir dir;
    PortsRoot() { ::setenv("EEP_PORTS_ROOT", dir.path.c_str(), 1); }
    ~PortsRoot() { ::unsetenv("EEP_PORTS_ROOT"); }
};

TEST(PortOpen, AMissingDeviceNamesItselfTheReasonAndThePortsThereAre)
{
    PortsRoot none;
    {
        Line line;
        EXPECT_EQ(test::reason(line.rs_init("/nonexistent/eep-serial")),
                  "Cannot open /nonexistent/eep-serial: no such device. eep ports finds no serial port on this machine.");
        EXPECT_FALSE(line.port_open());
    }
    // Fills the tree that was empty above. Five ports count: ttyS1 has UART type 0, ttyUSB1 has no
    // node and tty0 has no device link. Four are named, with ttyS2 before ttyS10 as numbers sort,
    // and ttyUSB0 is the "1 more".
    test::FakeDevices devices(none.dir.path);
    Line line;
    EXPECT_EQ(test::reason(line.rs_init("/nonexistent/eep-serial")),
              "Cannot open /nonexistent/eep-serial: no such device. eep ports lists this machine's serial ports: "
              "/dev/ttyACM0, /dev/ttyS0, /dev/ttyS2, /dev/ttyS10 and 1 more.");
}

TEST(PortOpen, AFileThatIsNoDeviceIsNoSerialPortWhoeverMayReadIt)
{
    // Readable or not, a regular file never gets the advice meant for a
    // device the user may not open.
    char dir[] = "/tmp/eep-port-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/not-a-tty";
    for (mode_t mode : {0644, 0000}) {
        SCOPED_TRACE(mode);
        Line line;
        // Creating a file with mode 0000 still yields an open descriptor, since the mode governs
        // later opens. The chmod afterwards sets the exact mode, whatever the umask took away.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ::chmod(file.c_str(), mode);
        EXPECT_EQ(test::reason(line.rs_init(file)), "Cannot open " + file + ": it is not a serial port.");
        ::unlink(file.c_str());
    }
    Line line;
    EXPECT_EQ(test::reason(line.rs_init(std::string(dir))), "Cannot open " + std::string(dir) + ": it is not a serial port.");
    ::rmdir(dir);
}

// A real pseudo-terminal: the termios port's settings, exclusivity, bytes
// both ways and the hang-up.
struct PtyTest : ::testing::Test, RingLine {
    int master = -1, slave = -1;
    std::string path;
    termios before{};
    // Hides the inherited member of the same name; the :: is needed because inside the struct the
    // plain name finds this function, which takes no argument.
    std::string rbuff_text() const { return ::rbuff_text(*this); }
    void SetUp() override
    {
        char name[256];
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        path = name;
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        // Taken before any line opens the device, as the reference for what a stop has to restore.
        ASSERT_EQ(::tcgetattr(slave, &before), 0);
    }
    void TearDown() override
    {
        rs232c_stop();
        // The hang-up test closes the master itself and sets it to -1, so it is not closed twice.
        if (master >= 0) ::close(master);
        ::close(slave);
    }
    std::string from_master()
    {
        std::string s;
        char buf[256];
        pollfd p{master, POLLIN, 0};
        // Ends after 200 ms of silence, or at once when five bytes are in, the length of the one
        // message read this way ("TV~F0").
        while (::poll(&p, 1, 200) > 0) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            s.append(buf, static_cast<std::size_t>(n));
            if (s.size() >= 5) break;
        }
        return s;
    }
};

TEST_F(PtyTest, OpensRawAtTheCloneLineSettingsAndPutsThemBack)
{
    ASSERT_EQ(test::reason(rs_init(path)), "");
    termios t{};
    // Terminal settings belong to the tty and not to a descriptor, so the slave held here shows
    // what the line set through its own open.
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    // PARMRK with INPCK, and without IGNPAR, delivers a damaged byte as a marked sequence in the
    // data instead of dropping it silently; the line's error flags depend on those marks.
    EXPECT_TRUE(t.c_iflag & PARMRK);
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | IGNPAR | ICRNL));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    // With VMIN 1 and VTIME 0 a read is satisfied by a single byte and no timer runs.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));

    rs232c_stop();
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
}

TEST_F(PtyTest, APseudoTerminalHasNoLowLatencyAndOpensAllTheSame)
{
    TermiosPort port;
    ASSERT_EQ(test::reason(port.open(path)), "");
    EXPECT_FALSE(port.set_low_latency());  // no serial driver behind a pty
    // An open port holds the device exclusively, so it must be closed before the line can open the
    // same path.
    port.close();
    EXPECT_EQ(test::reason(rs_init(path)), "");
}

TEST_F(PtyTest, TheDeviceIsExclusiveWhileOpenAndFreeAfterwards)
{
    ASSERT_EQ(test::reason(rs_init(path)), "");
    // The tty's exclusive mode outlives the close while the slave stays
    // open here (as the simulator keeps it): closing must clear it.
    int excl = -1;
    ASSERT_EQ(::ioctl(slave, TIOCGEXCL, &excl), 0);
    EXPECT_EQ(excl, 1);
    TermiosPort other;
    EXPECT_EQ(test::reason(other.open(path)), "the port is in use by another program.");
    rs232c_stop();
    ASSERT_EQ(::ioctl(slave, TIOCGEXCL, &excl), 0);
    EXPECT_EQ(excl, 0);
    // The same object that was refused above opens now, so a failed open must leave the port
    // usable.
    EXPECT_EQ(test::reason(other.open(path)), "");
    other.close();
    EXPECT_EQ(test::reason(rs_init(path)), "");
}

TEST_F(PtyTest, ABusyDeviceNamesTheProgramThatHasItOpen)
{
    PortsRoot machine;
    std::filesystem::create_directories(machine.dir.path / "proc/777/fd");
    // The fake process 777 has a descriptor linked to the pty's path, which is how the holder is
    // found; its name comes from comm, without the newline. The device is really busy only because
    // of the line opened below.
    std::filesystem::create_symlink(path, machine.dir.path / "proc/777/fd/3");
    test::write_bytes(machine.dir.path / "proc/777/comm", "minicom\n");
    ASSERT_EQ(test::reason(rs_init(path)), "");
    TermiosPort other;
    EXPECT_EQ(test::reason(other.open(path)), "the port is in use by another program. minicom (pid 777) has it open.");
    rs232c_stop();
}

TEST_F(PtyTest, BytesGoOutInOrderAndComeInUnchanged)
{
    ASSERT_EQ(test::reason(rs_init(path)), "");
    for (char c : std::string("TV~F0")) write_sdata_to_sbuff(static_cast<std::uint8_t>(c));
    service_port(-1, 0);
    EXPECT_TRUE(sbuff_empty());
    EXPECT_EQ(from_master(), "TV~F0");

    // Seven bytes without the closing NUL. Each guards a setting: the CRs must not turn into LFs,
    // and the FF, doubled by the tty under PARMRK, must come out once and raise no error flag.
    const char in[] = "\r\nA\xFF" "B\r\n";
    ASSERT_EQ(::write(master, in, 7), 7);
    for (int i = 0; i < 50 && rbuff_text().size() < 7; ++i) service_port(-1, 20);
    EXPECT_EQ(rbuff_text(), std::string(in, 7));
    EXPECT_EQ(RS232C_INF.f_err + RS232C_INF.p_err + RS232C_INF.o_err, 0);
}

// A late reply to a transfer that was cut short (the program killed, the
// radio still answering) waits on the line; the next transfer must not take
// it for the answer to its own first request.
TEST_F(PtyTest, WhatWaitedOnTheLineBeforeTheOpenIsDropped)
{
    ASSERT_EQ(test::reason(rs_init(path)), "");
    // The stale bytes are written between two opens, while no line is there to read them.
    rs232c_stop();
    const char stale[] = "\r\n0010:8000000000000000\r\n";
    ASSERT_EQ(::write(master, stale, sizeof stale - 1), static_cast<ssize_t>(sizeof stale - 1));
    ::usleep(50000);  // the bytes are through the pseudo-terminal
    ASSERT_EQ(test::reason(rs_init(path)), "");
    // All five passes run without an early exit, since the point is that nothing turns up.
    for (int i = 0; i < 5; ++i) service_port(-1, 20);
    EXPECT_EQ(rbuff_text(), "");
    const char fresh[] = "\r\nOK\r\n";
    // Dropping input belongs to the open alone: bytes that come after it must get through whole.
    ASSERT_EQ(::write(master, fresh, 6), 6);
    for (int i = 0; i < 50 && rbuff_text().size() < 6; ++i) service_port(-1, 20);
    EXPECT_EQ(rbuff_text(), "\r\nOK\r\n");
}

TEST_F(PtyTest, AHangUpEndsWithTheDeviceAndTheReason)
{
    ASSERT_EQ(test::reason(rs_init(path)), "");
    ::close(master);
    master = -1;
    std::string lost;
    // The hang-up may take several passes to show, so this polls until the first error, 20 times
    // at most; if none comes, lost stays empty and the checks below fail.
    for (int i = 0; i < 20 && lost.empty(); ++i) lost = test::reason(service_port(-1, 50));
    EXPECT_NE(lost.find(path), std::string::npos) << lost;
    EXPECT_NE(lost.find("hang-up"), std::string::npos) << lost;
}

}  // namespace
