// eep ports on a fake /sys and /dev tree: the list, the COM port of each
// device and why, and the device --set keeps in EEP.CFG for the next start.
#include <gtest/gtest.h>

#include "support/fake_devices.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

struct PortsCommand : ::testing::Test {
    test::TempDir dir;
    test::FakeDevices devices{dir.path / "root"};
    std::map<std::string, std::string> env = {
        {"EEP_PORTS_ROOT", (dir.path / "root").string()}, {"EEP_HOME", dir.path.string()},
        {"EEP_COM1", ""}, {"EEP_COM2", ""}};

    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args, env); }
    std::string cfg() const { return test::read_bytes(dir.path / "EEP.CFG"); }
};

// The lines of the list; the test runs as the owner of the fake nodes (or
// as root), who may open each of them.
// A device without a stable name has "-" in its place; the stable names
// and the nodes are padded to the longest of them.
const std::string NO_ID = "-" + std::string(std::string_view(test::FakeDevices::FTDI_ID).size() - 1, ' ');
const std::string ACM = NO_ID + "  /dev/ttyACM0  cdc_acm  2341:0043 \"Arduino Uno\"  you may open it, in use by minicom (pid 4242)";
const std::string S0 = NO_ID + "  /dev/ttyS0    serial  you may open it";
const std::string S2 = NO_ID + "  /dev/ttyS2    serial8250  you may open it";
const std::string S10 = NO_ID + "  /dev/ttyS10   serial8250  you may open it";
const std::string USB = std::string(test::FakeDevices::FTDI_ID) + "  /dev/ttyUSB0  ftdi_sio  0403:6001 \"FT232R USB UART\"  you may open it";

TEST_F(PortsCommand, ListsTheDevicesAndWhereEachComPortIs)
{
    test::Outcome o = eep({"ports"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, ACM + "\n" + S0 + "  COM1\n" + S2 + "\n" + S10 + "\n" + USB + "\n");
    EXPECT_EQ(o.err,
              "COM1 is /dev/ttyS0 (the default)\n"
              "COM2 is /dev/ttyS1 (the default), which is not among them\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "EEP.CFG")) << "listing writes nothing";

    env["EEP_COM2"] = test::FakeDevices::ACM_PATH;
    o = eep({"ports"});
    EXPECT_NE(o.out.find(ACM + "  COM2\n"), std::string::npos) << o.out;
    EXPECT_NE(o.err.find(std::string("COM2 is ") + test::FakeDevices::ACM_PATH + " (EEP_COM2)\n"), std::string::npos);

    env["EEP_PORTS_ROOT"] = (dir.path / "empty").string();
    o = eep({"ports"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with("No serial devices found\n")) << o.err;
}

TEST_F(PortsCommand, SetKeepsTheDeviceInEepCfgForTheNextStart)
{
    test::write_bytes(dir.path / "EEP.CFG", "Default Com Port : COM2\r\n");
    test::Outcome o = eep({"ports", "--set", "com1", test::FakeDevices::FTDI_ID});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, std::string("COM1 is now ") + test::FakeDevices::FTDI_ID + ", kept in " + (dir.path / "EEP.CFG").string() + "\n");
    EXPECT_EQ(cfg(), std::string("Default Com Port : COM2\r\nCOM1 Device : ") + test::FakeDevices::FTDI_ID + "\r\n");

    o = eep({"ports"});
    EXPECT_NE(o.out.find(USB + "  COM1\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(S0 + "\n"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.starts_with(std::string("COM1 is ") + test::FakeDevices::FTDI_ID + " (EEP.CFG)\n")) << o.err;

    // a bare name is a device of /dev; the other port's device stays
    o = eep({"ports", "--set", "COM2", "ttyS2"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(cfg(), std::string("Default Com Port : COM2\r\nCOM1 Device : ") + test::FakeDevices::FTDI_ID +
                         "\r\nCOM2 Device : /dev/ttyS2\r\n");

    // the environment still wins for a run, and says so
    env["EEP_COM1"] = "/dev/ttyS0";
    o = eep({"ports", "--set", "com1", "ttyS10"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.err.find("EEP_COM1 names /dev/ttyS0 and wins while it is set\n"), std::string::npos) << o.err;

    // an empty device forgets, a device that is not there is kept all the same
    o = eep({"ports", "--set", "com1", ""});
    EXPECT_EQ(o.status, 0);
    o = eep({"ports", "--set", "com2", "ttyUSB7"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.err.starts_with("eep ports: /dev/ttyUSB7 is not there now; kept all the same\n")) << o.err;
    EXPECT_EQ(cfg(), "Default Com Port : COM2\r\nCOM2 Device : /dev/ttyUSB7\r\n");
    // a name that is there but no character device: kept, with a warning
    std::filesystem::create_directories(dir.path / "root/etc");
    test::write_bytes(dir.path / "root/etc/passwd", "root:x:0:0::/root:/bin/sh\n");
    for (const std::string full : {"/etc/passwd", "/dev"}) {
        o = eep({"ports", "--set", "com2", full});
        EXPECT_EQ(o.status, 0);
        EXPECT_TRUE(o.err.starts_with("eep ports: " + full +
                                      " is not a character device, so no serial port now; kept all the same\n"))
            << o.err;
        EXPECT_EQ(cfg(), "Default Com Port : COM2\r\nCOM2 Device : " + full + "\r\n");
    }
    o = eep({"ports", "--set", "com2", "ttyUSB7"});

    // the next transfer opens the kept device
    env["EEP_COM1"] = "";
    o = eep({"read", "--timeout", "1", "out.eep"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("/dev/ttyUSB7"), std::string::npos) << o.err;
}

TEST_F(PortsCommand, DeviceNamesAreShownWithTheirControlCharactersWrittenOut)
{
    // A name EEP.CFG or the command line gives, with a clear-screen and a
    // window-title sequence in it.
    const std::string name = "/dev/x\x1b[2J\x1b]0;pwned\x07y";
    const std::string shown = "/dev/x\\x1b[2J\\x1b]0;pwned\\x07y";
    // and the next step: the ports of the fake machine
    const std::string PORTS_HINT =
        "eep ports lists this machine's serial ports: /dev/ttyACM0, /dev/ttyS0, /dev/ttyS2, /dev/ttyS10 and 1 more.\n";
    test::write_bytes(dir.path / "EEP.CFG", "Default Com Port : COM1\r\nCOM1 Device : " + name + "\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string line;  // a line of standard error
    } cases[] = {
        {{"ports"}, "COM1 is " + shown + " (EEP.CFG), which is not among them\n"},
        {{"read", "--timeout", "1", "out.eep"}, "Cannot open " + shown + ": no such device. " + PORTS_HINT},
        {{"read", "--timeout", "1", "out.eep"}, "Reading the radio on " + shown + " (COM1) into out.eep\n"},
        {{"read", "--port", name, "out.eep"}, "Cannot open " + shown + ": no such device. " + PORTS_HINT},
        {{"ports", "--set", "com2", name}, "COM2 is now " + shown + ", kept in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::Outcome o = eep(c.args);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << o.out;
    }
}

TEST_F(PortsCommand, BadUsesOfSet)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string first_line;
    } cases[] = {
        {{"ports", "--set", "com3", "ttyS0"}, 2, "eep ports: --set takes com1 or com2, not 'com3'\n"},
        {{"ports", "--set", "com1"}, 2, "eep ports: --set com1 needs a DEVICE\n"},
        {{"ports", "ttyS0"}, 2, "eep ports: a DEVICE is taken only with --set\n"},
        {{"ports", "--set", "com1", "/dev/a\nCOM2 Device : /dev/b"}, 1,
         "eep ports: a device path with a line end or a NUL cannot be kept\n"},
    };
    for (const Case& c : cases) {
        test::Outcome o = eep(c.args);
        EXPECT_EQ(o.status, c.status) << c.first_line;
        EXPECT_TRUE(o.err.starts_with(c.first_line)) << o.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "EEP.CFG"));
    }
}

}  // namespace
