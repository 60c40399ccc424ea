// The parts of a Windows COM port that are worked out apart from the
// system: its names, a USB adapter's ids from a hardware id, the line
// settings made from a port's current ones, the counts of its line errors.
#include <gtest/gtest.h>

#include "serial/com_name.h"
#include "serial/comm_settings.h"
#include "serial/usb_id.h"

namespace {

TEST(ComPortParts, AComPortByAnyOfItsNames)
{
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"COM5", 5}, {"com5", 5}, {"Com5", 5}, {"\\\\.\\COM5", 5}, {"\\\\.\\com5", 5}, {"COM5:", 5},
        {"COM1", 1}, {"COM10", 10}, {"COM256", 256},
        {"COM0", 0}, {"COM257", 0}, {"COM05", 0}, {"COM", 0}, {"COM5a", 0}, {"COM-5", 0}, {"COM 5", 0},
        {"COM1000", 0}, {"LPT1", 0}, {"/dev/ttyS0", 0}, {"", 0}, {"\\\\.\\", 0}, {"\\\\?\\COM5", 0},
        {"COM5::", 0}, {"xCOM5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serial::com_number(c.name), c.number);
    }
    EXPECT_EQ(serial::com_name(12), "COM12");
    // Unescaped this is \\.\COM12, the form Windows needs to open ports above COM9.
    EXPECT_EQ(serial::com_path(12), "\\\\.\\COM12");
    // Names made by com_path must be readable by com_number. The numbers sit where the digit count
    // changes, 9 to 10 and 99 to 100, and at both ends of the range.
    for (int n : {1, 9, 10, 99, 100, 256}) EXPECT_EQ(serial::com_number(serial::com_path(n)), n);
}

// Both ids must be there with four hex digits each; they come out in lower case, joined by a
// colon, whatever the case of the input. So "VID_067B&PID_2303" gives "067b:2303", while "04G3"
// with its G, or "PID_60" with two digits, gives an empty string. '&' and '+' both separate the
// parts.
TEST(ComPortParts, TheVendorAndProductOfAHardwareId)
{
    struct Case {
        const char* id;
        const char* usb_id;
    } cases[] = {
        {"USB\\VID_0403&PID_6001&REV_0600", "0403:6001"},
        {"USB\\VID_067B&PID_2303", "067b:2303"},
        {"usb\\vid_10c4&pid_ea60", "10c4:ea60"},
        {"FTDIBUS\\VID_0403+PID_6015+DK0B1ZQVA\\0000", "0403:6015"},
        {"USB\\VID_2341&PID_0043&MI_00", "2341:0043"},
        {"ACPI\\PNP0501", ""},
        {"USB\\VID_0403", ""},
        {"USB\\VID_04G3&PID_6001", ""},
        {"USB\\VID_0403&PID_60", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(serial::usb_id_of(c.id), c.usb_id);
    }
}

TEST(ComPortParts, TheCloneLineFromWhateverThePortHad)
{
    // A port as another program may leave it: 115200 7E1, both kinds of
    // flow control, DTR and RTS handshakes, errors stopping the reads.
    serial::CommSettings busy;
    busy.baud_rate = 115200;
    busy.byte_size = 7;
    busy.parity = 2;
    busy.stop_bits = serial::ONE_STOP_BIT;
    busy.check_parity = busy.cts_flow = busy.dsr_flow = busy.dsr_sensitive = true;
    busy.dtr = serial::DTR_HANDSHAKE;
    busy.rts = serial::RTS_HANDSHAKE;
    busy.xon_xoff_out = busy.xon_xoff_in = busy.error_char = busy.drop_nul = busy.abort_on_error = true;
    // Once from default settings and once from the busy port. The results must be equal, so
    // clone_comm_settings has to write each field checked below and not rely on what was there.
    for (const serial::CommSettings& before : {serial::CommSettings{}, busy}) {
        SCOPED_TRACE(before.baud_rate);
        serial::CommSettings s = serial::clone_comm_settings(before);
        EXPECT_EQ(s.baud_rate, 9600u);
        EXPECT_EQ(s.byte_size, 8);
        EXPECT_EQ(s.parity, serial::NO_PARITY);
        EXPECT_EQ(s.stop_bits, serial::TWO_STOP_BITS);
        EXPECT_TRUE(s.binary);
        EXPECT_FALSE(s.check_parity);
        EXPECT_FALSE(s.cts_flow);
        EXPECT_FALSE(s.dsr_flow);
        EXPECT_FALSE(s.dsr_sensitive);
        EXPECT_EQ(s.dtr, serial::DTR_ENABLE);
        EXPECT_EQ(s.rts, serial::RTS_DISABLE);
        EXPECT_FALSE(s.xon_xoff_out);
        EXPECT_FALSE(s.xon_xoff_in);
        EXPECT_FALSE(s.error_char);
        EXPECT_FALSE(s.drop_nul);
        EXPECT_FALSE(s.abort_on_error);
        EXPECT_TRUE(serial::same_line(s, s));
        // Holds for the default settings too: a fresh CommSettings is not the clone line, so
        // same_line cannot pass for a port that was never set up.
        EXPECT_FALSE(serial::same_line(s, before));
    }
}

// same_line compares what was asked for with what the port reports back. The rate, the character
// format and the four flow control flags must agree; the DTR and RTS modes may differ.
TEST(ComPortParts, APortThatKeptAnyOfTheLineSettingsOfItsOwnIsNotTheCloneLine)
{
    const serial::CommSettings want = serial::clone_comm_settings({});
    struct Case {
        const char* what;
        // Changes a single field, so a failing row names the one that same_line treats wrongly.
        void (*change)(serial::CommSettings&);
        bool same;
    } cases[] = {
        {"the bit rate", [](serial::CommSettings& s) { s.baud_rate = 19200; }, false},
        {"the data bits", [](serial::CommSettings& s) { s.byte_size = 7; }, false},
        {"the parity", [](serial::CommSettings& s) { s.parity = 1; }, false},
        {"the stop bits", [](serial::CommSettings& s) { s.stop_bits = serial::ONE_STOP_BIT; }, false},
        {"CTS flow", [](serial::CommSettings& s) { s.cts_flow = true; }, false},
        {"DSR flow", [](serial::CommSettings& s) { s.dsr_flow = true; }, false},
        {"XON/XOFF out", [](serial::CommSettings& s) { s.xon_xoff_out = true; }, false},
        {"XON/XOFF in", [](serial::CommSettings& s) { s.xon_xoff_in = true; }, false},
        // A driver without modem lines may report them as it likes.
        {"the DTR line", [](serial::CommSettings& s) { s.dtr = serial::DTR_DISABLE; }, true},
        {"the RTS line", [](serial::CommSettings& s) { s.rts = serial::RTS_ENABLE; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy of the wanted settings each time; otherwise the changes would pile up and the
        // rows expecting true would fail on an earlier field.
        serial::CommSettings got = want;
        c.change(got);
        EXPECT_EQ(serial::same_line(want, got), c.same);
    }
}

// One look adds at most 1 to each counter. The chip's and the input buffer's overrun share a
// counter, so both at once take it from 7 to 8, not to 9. Bits outside the three kinds, such as a
// break, leave all the counters alone.
TEST(ComPortParts, EachLookAtTheLineErrorsCountsEachKindOnce)
{
    struct Case {
        const char* what;
        std::uint32_t errors;
        // How much each counter goes up, not its final value.
        long frame, parity, overrun;
    } cases[] = {
        {"none", 0, 0, 0, 0},
        {"a framing error", serial::CE_FRAMING, 1, 0, 0},
        {"a parity error", serial::CE_RX_PARITY, 0, 1, 0},
        {"the chip's overrun", serial::CE_CHIP_OVERRUN, 0, 0, 1},
        {"the input buffer's overrun", serial::CE_RX_OVER, 0, 0, 1},
        {"both overruns at once", serial::CE_CHIP_OVERRUN | serial::CE_RX_OVER, 0, 0, 1},
        {"all of them", 0x000F, 1, 1, 1},
        {"a break and the output buffer full", 0x0010 | 0x0100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three different starts, none of them zero, so that a counter overwritten instead of
        // added to, or two mixed up, shows: a framing error must give 6, 6, 7.
        serial::LineCounters counted{5, 6, 7};  // what earlier looks counted
        serial::count_line_errors(c.errors, counted);
        EXPECT_EQ(counted.frame, 5 + c.frame);
        EXPECT_EQ(counted.parity, 6 + c.parity);
        EXPECT_EQ(counted.overrun, 7 + c.overrun);
    }
}

}  // namespace
