// EEP.CFG: what its first line gives the COM port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "support/temp_dir.h"

namespace {

// Gives each test a fresh directory of its own and points EEP_HOME at it, so config_path() leads
// there and not to the EEP.CFG of whoever runs the tests. com_port and devices are plain members:
// read_config takes them by reference and changes them, and a test sets them to a known start
// first.
struct Config : ::testing::Test {
    std::filesystem::path home;
    std::int16_t com_port = 1;  // the port EEP.CFG is read into and written from
    program::ComDevices devices;  // and its devices
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X's in place, so it needs a writable buffer
        // such as tmpl.data(), not a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-config-XXXXXX").string();
        // A fatal failure in SetUp also skips the test body, so no test runs with EEP_HOME still
        // pointing elsewhere.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
        setenv("EEP_HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        // With an error_code, remove_all reports a failure there instead of throwing; ec is not
        // looked at, so a directory that will not go away does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

// The line has to begin with exactly "Default Com Port : COM". Then the next character decides:
// '2' gives 2, anything else or nothing gives 1. Without the prefix the port stays what it was, so
// "COM3" turns a start of 2 into 1, while "com2" leaves 2 at 2.
TEST_F(Config, FirstLineNamesThePort)
{
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file
        // Where the line sets the port, start is the other port, so a read that did nothing would
        // fail the row. Where the port is kept, several inputs start at 2, which tells "kept" from
        // "set to COM1".
        std::int16_t start, expected;
    } cases[] = {
        {"COM2 with CR LF", "Default Com Port : COM2\r\n", 1, 2},
        {"COM2 with LF", "Default Com Port : COM2\n", 1, 2},
        {"COM2 without a line end", "Default Com Port : COM2", 1, 2},
        {"COM2 with more after it", "Default Com Port : COM2 (LNK-7)\r\n", 1, 2},
        {"COM1", "Default Com Port : COM1\r\n", 2, 1},
        {"the digit 3 gives COM1", "Default Com Port : COM3\r\n", 2, 1},
        {"the prefix alone gives COM1", "Default Com Port : COM\r\n", 2, 1},
        {"the prefix at the end of the file gives COM1", "Default Com Port : COM", 2, 1},
        {"lower case is not the prefix", "default com port : com2\r\n", 1, 1},
        {"lower case keeps the port", "default com port : com2\r\n", 2, 2},
        {"only the first line counts", "Com port\r\nDefault Com Port : COM2\r\n", 1, 1},
        {"a leading blank is not the prefix", " Default Com Port : COM2\r\n", 1, 1},
        {"a long first line", "Default Com Port : COM2" + std::string(200, 'x') + "\n", 1, 2},
        {"a long first line hides the second",
         std::string(100, 'x') + "Default Com Port : COM2\r\nDefault Com Port : COM2\r\n", 1, 1},
        {"an empty file keeps the port", "", 2, 2},
        {"an empty line keeps the port", "\r\n", 2, 2},
        {"a missing file keeps COM1", std::nullopt, 1, 1},
        {"a missing file keeps COM2", std::nullopt, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A row without content needs the file gone; otherwise it would read what the row before
        // wrote.
        std::filesystem::remove(program::config_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before read_config opens it. An empty string still makes a file, which is how "an
        // empty file" differs from "a missing file".
        if (c.content) std::ofstream(program::config_path(), std::ios::binary) << *c.content;
        com_port = c.start;
        program::read_config(com_port, devices);
        EXPECT_EQ(com_port, c.expected);
    }
}

// On POSIX a directory can often be opened for reading and only the read itself fails, so this
// covers a failure after a successful open.
TEST_F(Config, AnUnreadableConfigKeepsThePort)
{
    std::filesystem::create_directory(program::config_path());
    // 2 and not 1, because 1 is also what a line naming no COM2 gives; only 2 shows that the value
    // survived.
    com_port = 2;
    program::read_config(com_port, devices);
    EXPECT_EQ(com_port, 2);
}

// A missing EEP.CFG is the first run, no failure; one that is there and
// cannot be read says so, naming the file, while the port is kept all the
// same.
TEST_F(Config, AReadThatFailedNamesTheFileAndWhy)
{
    struct Case {
        const char* what;
        // Puts the row's object at config_path(), which the loop has cleared just before.
        std::function<void()> make;
        bool ok;
        std::string reason;  // what the error ends with
    } cases[] = {
        {"a missing file", [] {}, true, ""},
        {"a file", [] { std::ofstream(program::config_path(), std::ios::binary) << "Default Com Port : COM1\r\n"; },
         true, ""},
        {"a directory", [] { std::filesystem::create_directory(program::config_path()); }, false, "directory"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(program::config_path().c_str(), 0600), 0); }, false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // mkfifo fails on a path that exists, so whatever the row before left has to go first.
        // remove_all takes a file, a directory or a FIFO, and does not mind a missing path.
        std::filesystem::remove_all(program::config_path());
        c.make();
        com_port = 2;
        base::Status read = program::read_config(com_port, devices);
        // error() is asked for only when the read failed. A mismatch ends the whole test, not just
        // this row, since the checks below rely on the status being as expected.
        ASSERT_EQ(read.ok(), c.ok) << (read.ok() ? "" : read.error().text);
        // The good rows stop here: they have no error text, and the row with a file has just set
        // the port to 1.
        if (c.ok) continue;
        EXPECT_EQ(com_port, 2);
        const std::string& why = read.error().text;
        EXPECT_TRUE(why.starts_with("cannot read " + program::config_path() + ": ")) << why;
        // The reason may stand anywhere in the text, so "directory" also matches a system message
        // such as "Is a directory".
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(Config, AConfigThatIsNoRegularFileIsIgnoredWithoutWaiting)
{
    // Nobody writes or reads this FIFO: opening it plainly would wait for ever.
    ASSERT_EQ(::mkfifo(program::config_path().c_str(), 0600), 0);
    com_port = 2;
    // Should the read ever open the FIFO and wait, this shows as a test that hangs here, not as a
    // failed check.
    program::read_config(com_port, devices);
    EXPECT_EQ(com_port, 2);
    EXPECT_FALSE(program::write_config(com_port, devices));
    // The write has to refuse the FIFO and also leave it in place, not put a regular file there
    // instead.
    EXPECT_TRUE(std::filesystem::is_fifo(program::config_path()));
}

TEST_F(Config, WriteReplacesTheWholeFile)
{
    // The old file is 38 bytes and the new one 25, so a write that did not truncate would leave
    // the 13 bytes of "second line" behind. It also shows that lines the program does not know are
    // not carried over.
    std::ofstream(program::config_path(), std::ios::binary) << "Default Com Port : COM2\r\nsecond line\r\n";
    com_port = 1;
    EXPECT_TRUE(program::write_config(com_port, devices));
    EXPECT_EQ(test::read_bytes(program::config_path()), "Default Com Port : COM1\r\n");
    com_port = 7;  // anything but 2 is written as COM1
    EXPECT_TRUE(program::write_config(com_port, devices));
    EXPECT_EQ(test::read_bytes(program::config_path()), "Default Com Port : COM1\r\n");
}

// Device lines count from the second line on, whatever the first one holds. A path runs to the
// line's end, blanks included, and one with a NUL in it is dropped whole, not cut to "/dev/a".
TEST_F(Config, FurtherLinesRememberTheDevices)
{
    struct Case {
        const char* what;
        std::string content;
        std::string com1, com2;
        std::int16_t port;
    } cases[] = {
        {"both, CR LF", "Default Com Port : COM2\r\nCOM1 Device : /dev/ttyUSB0\r\nCOM2 Device : /dev/ttyS1\r\n",
         "/dev/ttyUSB0", "/dev/ttyS1", 2},
        {"LF and no end", "Default Com Port : COM1\nCOM2 Device : /dev/serial/by-id/usb-x if00", "",
         "/dev/serial/by-id/usb-x if00", 1},
        {"under a first line the DOS reader does not know", "junk\r\nCOM1 Device : /dev/ttyACM0\r\n",
         "/dev/ttyACM0", "", 1},
        {"the first line is never a device line", "COM1 Device : /dev/ttyUSB0\r\n", "", "", 1},
        {"the prefix is exact", "Default Com Port : COM1\r\ncom1 device : /dev/a\r\nCOM1 Device: /dev/b\r\n",
         "", "", 1},
        {"an empty device is none", "Default Com Port : COM1\r\nCOM1 Device : \r\n", "", "", 1},
        {"the first of two counts", "Default Com Port : COM1\r\nCOM1 Device : /dev/a\r\nCOM1 Device : /dev/b\r\n",
         "/dev/a", "", 1},
        {"a long first line", std::string(300, 'x') + "\r\nCOM2 Device : /dev/c\r\n", "", "/dev/c", 1},
        {"a NUL in the path", "Default Com Port : COM1\r\nCOM1 Device : /dev/a" + std::string(1, '\0') + "b\r\n", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, or a path left from the row before could pass for one just read.
        devices = {};
        com_port = 1;
        std::ofstream(program::config_path(), std::ios::binary | std::ios::trunc) << c.content;
        program::read_config(com_port, devices);
        EXPECT_EQ(program::remembered_device(devices, 1), c.com1);
        EXPECT_EQ(program::remembered_device(devices, 2), c.com2);
        EXPECT_EQ(com_port, c.port);
    }
    std::filesystem::remove(program::config_path());
    // The read has to replace what was remembered, not add to it: this path was never in a file
    // and must be gone afterwards.
    program::remember_device(devices, 1, "/dev/stale");
    program::read_config(com_port, devices);
    EXPECT_EQ(program::remembered_device(devices, 1), "") << "a missing file remembers nothing";
}

TEST_F(Config, TheFirstLineStaysTheDosLineAndTheDevicesFollow)
{
    com_port = 2;
    program::remember_device(devices, 2, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A601-if00-port0");
    ASSERT_TRUE(program::save_config(com_port, devices).ok());
    // Checked as raw bytes before it is read back, since a mistake shared by writer and reader
    // would cancel out in a round trip. COM1 has no path here and so gets no line.
    const std::string written = test::read_bytes(program::config_path());
    EXPECT_EQ(written,
              "Default Com Port : COM2\r\n"
              "COM2 Device : /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A601-if00-port0\r\n");
    // A reader of the first line alone gets the port, as from the DOS file.
    EXPECT_EQ(program::com_port_from_line(written.substr(0, written.find('\r')), 1), 2);

    // Emptied so that the path checked below can only have come from the file.
    devices = {};
    program::read_config(com_port, devices);
    EXPECT_EQ(com_port, 2);
    EXPECT_EQ(program::remembered_device(devices, 2), "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A601-if00-port0");
    EXPECT_EQ(program::remembered_device(devices, 1), "");
}

TEST_F(Config, OnlyAPathWithoutLineEndsIsKept)
{
    EXPECT_TRUE(program::check_device_path("/dev/ttyUSB0").ok());
    EXPECT_FALSE(program::check_device_path("").ok());
    // Kept as it is, this path would write a second line into EEP.CFG, which the next read would
    // take for the device of COM2.
    EXPECT_FALSE(program::check_device_path("/dev/a\nCOM2 Device : /dev/b").ok());
    EXPECT_FALSE(program::check_device_path("/dev/a\r").ok());
    // The length is given because the view would otherwise stop before the NUL: six characters and
    // the NUL make 7.
    EXPECT_FALSE(program::check_device_path(std::string_view("/dev/a\0", 7)).ok());
}

TEST_F(Config, AFailedWriteNamesTheFile)
{
    std::filesystem::create_directory(program::config_path());
    base::Status saved = program::save_config(com_port, devices);
    // Fatal, because error() on the next line needs a status that failed.
    ASSERT_FALSE(saved.ok());
    const std::string& why = saved.error().text;
    EXPECT_TRUE(why.starts_with("cannot write " + program::config_path() + ": ")) << why;
}

}  // namespace
