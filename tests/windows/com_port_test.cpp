// The Windows side of the serial folder: the device control block of the
// clone line, the defaults of COM1 and COM2, the port a device name gets,
// and a real COM port under wine, whose far end is a pseudo-terminal that
// tests/windows/com_peer.py answers on (tests/windows/cross.sh starts it
// and names the port in EEP_WINE_COM).
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/emergency_cleanup.h"
#include "program/com_devices.h"
#include "serial/com_name.h"
#include "serial/make_port.h"
#include "serial/net_port.h"
#include "serial/port.h"
#include "serial/port_finder.h"
#include "serial/ring_line.h"
#include "serial/windows/com_port.h"

namespace {

static_assert(serial::NO_PARITY == NOPARITY && serial::ONE_STOP_BIT == ONESTOPBIT &&
              serial::TWO_STOP_BITS == TWOSTOPBITS);
static_assert(serial::DTR_DISABLE == DTR_CONTROL_DISABLE && serial::DTR_ENABLE == DTR_CONTROL_ENABLE &&
              serial::DTR_HANDSHAKE == DTR_CONTROL_HANDSHAKE);
static_assert(serial::CE_RX_OVER == CE_RXOVER && serial::CE_CHIP_OVERRUN == CE_OVERRUN &&
              serial::CE_RX_PARITY == CE_RXPARITY && serial::CE_FRAMING == CE_FRAME);
static_assert(serial::RTS_DISABLE == RTS_CONTROL_DISABLE && serial::RTS_ENABLE == RTS_CONTROL_ENABLE &&
              serial::RTS_HANDSHAKE == RTS_CONTROL_HANDSHAKE && serial::RTS_TOGGLE == RTS_CONTROL_TOGGLE);

TEST(ComPortDcb, TheCloneLineOnTopOfWhatThePortHad)
{
    // A port as a modem program leaves it.
    DCB before{};
    before.DCBlength = sizeof before;
    before.BaudRate = CBR_115200;
    before.ByteSize = 7;
    before.Parity = EVENPARITY;
    before.StopBits = ONESTOPBIT;
    before.fParity = before.fOutxCtsFlow = before.fOutxDsrFlow = before.fDsrSensitivity = 1;
    before.fOutX = before.fInX = before.fErrorChar = before.fNull = before.fAbortOnError = 1;
    before.fDtrControl = DTR_CONTROL_HANDSHAKE;
    before.fRtsControl = RTS_CONTROL_TOGGLE;
    before.XonLim = 123;
    before.XoffLim = 45;
    before.XonChar = 0x11;
    before.EvtChar = 0x7E;

    DCB d = serial::to_dcb(serial::clone_comm_settings(serial::from_dcb(before)), before);
    EXPECT_EQ(d.DCBlength, sizeof(DCB));
    EXPECT_EQ(d.BaudRate, static_cast<DWORD>(CBR_9600));
    EXPECT_EQ(d.ByteSize, 8);
    EXPECT_EQ(d.Parity, NOPARITY);
    EXPECT_EQ(d.StopBits, TWOSTOPBITS);
    EXPECT_EQ(d.fBinary, 1u);
    EXPECT_EQ(d.fParity, 0u);
    EXPECT_EQ(d.fOutxCtsFlow, 0u);
    EXPECT_EQ(d.fOutxDsrFlow, 0u);
    EXPECT_EQ(d.fDsrSensitivity, 0u);
    EXPECT_EQ(d.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
    EXPECT_EQ(d.fOutX, 0u);
    EXPECT_EQ(d.fInX, 0u);
    EXPECT_EQ(d.fErrorChar, 0u);
    EXPECT_EQ(d.fNull, 0u);
    EXPECT_EQ(d.fAbortOnError, 0u);
    // What the clone line does not name stays.
    EXPECT_EQ(d.XonLim, 123);
    EXPECT_EQ(d.XoffLim, 45);
    EXPECT_EQ(d.XonChar, 0x11);
    EXPECT_EQ(d.EvtChar, 0x7E);
    // And the block says back what it was made of.
    serial::CommSettings again = serial::from_dcb(d);
    EXPECT_TRUE(serial::same_line(serial::clone_comm_settings({}), again));
    EXPECT_EQ(again.dtr, serial::DTR_ENABLE);
    EXPECT_EQ(again.rts, serial::RTS_DISABLE);
    EXPECT_FALSE(serial::same_line(serial::clone_comm_settings({}), serial::from_dcb(before)));
}

TEST(ComPortDevices, NamesAndDefaultsOfWindows)
{
    ::_putenv("EEP_COM1=");
    ::_putenv("EEP_COM2=");
    program::ComDevices none;
    EXPECT_EQ(program::com_device(none, 1), "COM1");
    EXPECT_EQ(program::com_device(none, 2), "COM2");
    EXPECT_EQ(program::com_device_of(none, 2).source, program::DeviceSource::DEFAULT);

    // A COM port is the same by any of its names, and never another one.
    serial::SerialDevice com3;
    com3.name = "COM3";
    com3.node = "\\\\.\\COM3";
    for (const char* name : {"COM3", "com3", "\\\\.\\COM3", "COM3:"}) EXPECT_TRUE(serial::names_device(name, com3)) << name;
    for (const char* name : {"COM30", "COM33", "COM", "/dev/ttyS2", ""}) EXPECT_FALSE(serial::names_device(name, com3)) << name;
    program::ComDevices coms;
    program::set_com_device(coms, 2, "com3");
    EXPECT_EQ(serial::coms_of(com3, coms), std::vector<int>{2});

    EXPECT_EQ(serial::absent_device(""), "");
    EXPECT_EQ(serial::absent_device("socket://radio.example:4001"), "");
    EXPECT_EQ(serial::absent_device("/dev/ttyUSB0"), "is not a COM port, so no serial port now");
}

TEST(ComPortDevices, ThePortOfADeviceName)
{
    struct Case {
        const char* device;
        bool net;
    } cases[] = {
        {"COM5", false}, {"\\\\.\\COM12", false}, {"rfc2217://radio.example:4001", true},
        {"socket://radio.example:4001", true}, {"/dev/ttyUSB0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        std::unique_ptr<serial::Port> p = serial::make_port(c.device);
        ASSERT_TRUE(p);
        EXPECT_EQ(dynamic_cast<serial::NetPort*>(p.get()) != nullptr, c.net);
        EXPECT_EQ(dynamic_cast<serial::ComPort*>(p.get()) != nullptr, !c.net);
    }
}

TEST(ComPortOpen, ANameThatIsNoComPortOrAPortThatIsNotThere)
{
    for (const char* device : {"COM200", "/dev/ttyS0", "LPT1", "COM0"}) {
        SCOPED_TRACE(device);
        serial::Line line;
        base::Status opened = line.rs_init(device);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().text.rfind(std::string("Cannot open ") + device + ": no such device. eep ports ", 0), 0u)
            << opened.error().text;
        EXPECT_FALSE(line.port_open());
    }
}

TEST(ComPortOpen, TheSystemsReasonsInTheWordsOfLinux)
{
    // wine lets two handles have one COM port, so the held port is tried
    // here by its error.
    struct Case {
        unsigned long error;
        const char* text;  // what the reason starts with
        int code;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "no such device. eep ports ", ENOENT},
        {ERROR_PATH_NOT_FOUND, "no such device. eep ports ", ENOENT},
        {ERROR_ACCESS_DENIED, "the port is in use by another program.", EACCES},
        {ERROR_SHARING_VIOLATION, "the port is in use by another program.", EACCES},
        {ERROR_INVALID_FUNCTION, "it is not a serial port.", EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        base::Error e = serial::com_open_reason(c.error);
        EXPECT_EQ(e.text.rfind(c.text, 0), 0u) << e.text;
        EXPECT_EQ(e.code, c.code);
    }
    // Another reason is the system's own words, one sentence.
    std::string other = serial::com_open_reason(ERROR_NOT_READY).text;
    EXPECT_GT(other.size(), 2u);
    EXPECT_EQ(other.back(), '.');
    EXPECT_EQ(other.find('\n'), std::string::npos);

    for (unsigned long gone : {ERROR_DEVICE_NOT_CONNECTED, ERROR_BAD_COMMAND, ERROR_GEN_FAILURE, ERROR_OPERATION_ABORTED})
        EXPECT_EQ(serial::com_lost_reason(gone), "hang-up") << gone;
    std::string lost = serial::com_lost_reason(ERROR_NOT_READY);
    EXPECT_FALSE(lost.empty());
    EXPECT_NE(lost.back(), '.') << "the lost line's message ends it";
}

// A line whose received bytes the test takes itself.
struct ComLine : test::RingLine {
    std::string take_received()
    {
        std::string got = rbuff_text();
        rbuff_rp = rbuff_wp;
        return got;
    }
};

// The port named in EEP_WINE_COM, with the peer at its far end.
struct WineCom : ::testing::Test {
    std::string name;
    ComLine line;

    void SetUp() override
    {
        const char* n = std::getenv("EEP_WINE_COM");
        if (!n || !*n) GTEST_SKIP() << "no COM port with a far end: tests/windows/cross.sh gives one";
        name = n;
    }
    // Sends bytes and takes turns until want bytes came back or the turns
    // run out; what came.
    std::string exchange(const std::string& bytes, std::size_t want)
    {
        line.trans_swork_to_sbuff(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        std::string got;
        for (int turn = 0; turn < 400 && got.size() < want; ++turn) {
            base::Result<serial::Event> e = line.service_port(os::NO_WAITABLE, 50);
            if (!e) {
                ADD_FAILURE() << e.error().text;
                break;
            }
            got += line.take_received();
        }
        return got;
    }
    // The far end's settings asked through the port as it is, none of them
    // changed: a line, "" when none came within two seconds.
    std::string ask_as_it_is()
    {
        std::wstring path = L"\\\\.\\" + std::wstring(name.begin(), name.end());
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "the port does not open";
        COMMTIMEOUTS t{0, 0, 2000, 0, 2000};
        ::SetCommTimeouts(h, &t);
        DWORD n = 0;
        std::string got;
        if (::WriteFile(h, "?", 1, &n, nullptr))
            for (char c = 0; c != '\n' && ::ReadFile(h, &c, 1, &n, nullptr) && n == 1;) got += c;
        ::CloseHandle(h);
        return got;
    }
};

TEST_F(WineCom, OpensTheCloneLineSendsAndHearsEveryByte)
{
    // Any of its names opens it: the peer's settings show what it was set to.
    for (std::string device : {name, "\\\\.\\" + name, std::string("com") + name.substr(3)}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(line.rs_init(device)) << device;
        EXPECT_EQ(exchange("?", 35), "9600 8N2 crtscts=0 ixon=0 ixoff=0\n");
        line.rs232c_stop();
    }
    ASSERT_TRUE(line.rs_init(name));
    // Every value of a byte comes through as it is, 0xFF (the marks' own
    // byte) and 0x00 among them: the peer answers each with the next ('?'
    // is its question).
    std::string all, next;
    for (int b = 0; b < 256; ++b) {
        if (b == '?') continue;
        all += static_cast<char>(b);
        next += static_cast<char>((b + 1) & 0xFF);
    }
    std::string got;
    for (std::size_t at = 0; at < all.size(); at += 64) {
        std::string part = all.substr(at, 64);
        got += exchange(part, part.size());
    }
    EXPECT_EQ(got, next);
    const serial::RSINF& rec = line.port_record();
    EXPECT_FALSE(rec.p_err || rec.o_err || rec.f_err) << "a pseudo-terminal has no line errors";
    line.rs232c_stop();
    EXPECT_FALSE(line.port_open());
}

TEST_F(WineCom, TheEmergencyCleanupPutsThePortBackAsItWas)
{
    // The far end starts at 1200 bit/s with both kinds of flow control.
    std::string before = ask_as_it_is();
    ASSERT_EQ(before.rfind("1200 ", 0), 0u) << before;
    ASSERT_TRUE(line.rs_init(name));
    ASSERT_EQ(exchange("?", 35), "9600 8N2 crtscts=0 ixon=0 ixoff=0\n");
    os::run_emergency_cleanups();
    EXPECT_EQ(exchange("?", before.size()), before);
    // The close that follows finds the slot given back, and puts the same back.
    line.rs232c_stop();
    EXPECT_EQ(ask_as_it_is(), before);
}

TEST_F(WineCom, ACloseGivesThePortBackAsTheOpenFoundIt)
{
    std::string before = ask_as_it_is();
    ASSERT_EQ(before.rfind("1200 ", 0), 0u) << before;
    ASSERT_TRUE(line.rs_init(name));
    ASSERT_EQ(exchange("?", 35), "9600 8N2 crtscts=0 ixon=0 ixoff=0\n");
    line.rs232c_stop();
    EXPECT_EQ(ask_as_it_is(), before);
}

TEST_F(WineCom, ThePortsTheSystemKnowsAndOneItDoesNotList)
{
    // wine lists the ports of its own making; the far end's port, a link
    // made later, is not among them but is there all the same.
    std::vector<serial::SerialDevice> found = serial::find_serial_devices();
    int last = 0;
    for (const serial::SerialDevice& d : found) {
        SCOPED_TRACE(d.name);
        int number = serial::com_number(d.name);
        EXPECT_GT(number, last) << "by number, each once";
        last = number;
        EXPECT_EQ(d.node, serial::com_path(number));
        EXPECT_TRUE(serial::names_device(d.node, d));
        EXPECT_EQ(d.may_open, d.access.empty());
        // Shown, kept and suggested by the name the user knows, COM3.
        EXPECT_EQ(d.shown_node(), d.name);
        EXPECT_EQ(d.path(), d.name);
    }
    if (!found.empty()) {
        std::string hint = serial::ports_hint();
        EXPECT_NE(hint.find(": " + found[0].name), std::string::npos) << hint;
        EXPECT_EQ(hint.find("\\\\.\\"), std::string::npos) << hint;
    }
    EXPECT_EQ(serial::absent_device(name), "");
    EXPECT_EQ(serial::absent_device("COM200"), "is not there now");
}

TEST_F(WineCom, AQuietLineBringsNothingAndIsNoError)
{
    ASSERT_TRUE(line.rs_init(name));
    // Nothing is sent: each turn brings nothing, whether its wait ran out
    // or ended early (wine ends a wait for the line's events on a
    // pseudo-terminal within a millisecond or so, having no modem lines
    // to look at).
    for (int turn = 0; turn < 3; ++turn) {
        base::Result<serial::Event> e = line.service_port(os::NO_WAITABLE, 20);
        ASSERT_TRUE(e) << e.error().text;
        EXPECT_EQ(*e, serial::Event::NONE);
        EXPECT_TRUE(line.rbuff_empty());
    }
}

}  // namespace
