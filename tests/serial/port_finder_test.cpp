// The serial devices as a fake /sys, /dev and /proc show them.
#include <gtest/gtest.h>

#include <grp.h>

#include <cstdlib>

#include "program/com_devices.h"
#include "serial/port_finder.h"
#include "serial/posix/device_access.h"
#include "support/fake_devices.h"
#include "support/temp_dir.h"

namespace {

// Gives each test its own device tree in a temporary directory and points the search at it through
// EEP_PORTS_ROOT, so the devices of the machine it runs on play no part.
struct PortFinder : ::testing::Test {
    // Stands before devices, which is built from its path; members are made in the order they are
    // declared.
    test::TempDir dir;
    test::FakeDevices devices{dir.path};
    // Someone who owns none of the nodes and is in none of their groups.
    serial::User stranger{54321, "nobody-here", {54321}};

    void SetUp() override
    {
        ::setenv("EEP_PORTS_ROOT", dir.path.c_str(), 1);
    }
    // The variable belongs to the whole process, so it is taken back before the directory it names
    // goes away.
    void TearDown() override
    {
        ::unsetenv("EEP_PORTS_ROOT");
    }
    static std::string group_name(gid_t g)
    {
        // Null for a group without an entry in the group database, as in a small container; the
        // number is then used as the name.
        const group* gr = ::getgrgid(g);
        return gr ? gr->gr_name : std::to_string(g);
    }
};

TEST_F(PortFinder, EverySerialDeviceWithWhatIsKnownOfIt)
{
    struct Row {
        std::string node, stable, driver, usb_id, product;
        bool may_open;
        std::string access, used_by;
    };
    // In the order the search must return: by the number in the name, so that ttyS2 comes before
    // ttyS10, which plain text order would turn round. The fake files belong to whoever runs the
    // test, hence the group looked up and the check for root.
    const Row expected[] = {
        {"/dev/ttyACM0", "", "cdc_acm", "2341:0043", "Arduino Uno", true, "", "minicom (pid 4242)"},
        {"/dev/ttyS0", "", "serial", "", "", true, "", ""},
        {"/dev/ttyS2", "", "serial8250", "", "", false, "join the group " + group_name(devices.group_of("ttyS2")), ""},
        {"/dev/ttyS10", "", "serial8250", "", "", false,
         ::getuid() == 0 ? "only root may open it (its mode is 0600)" : "its mode is 0600", ""},
        {"/dev/ttyUSB0", test::FakeDevices::FTDI_ID, "ftdi_sio", "0403:6001", "FT232R USB UART", true, "", ""},
    };
    std::vector<serial::SerialDevice> found = serial::find_serial_devices(stranger);
    // Fatal, since the loop and the summaries below index into both lists.
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const serial::SerialDevice& d = found[i];
        const Row& r = expected[i];
        SCOPED_TRACE(r.node);
        EXPECT_EQ(d.node, r.node);
        EXPECT_EQ(d.name, r.node.substr(5));
        EXPECT_EQ(d.stable, r.stable);
        // path() prefers the stable name and falls back on the node when there is none.
        EXPECT_EQ(d.path(), r.stable.empty() ? r.node : r.stable);
        EXPECT_EQ(d.driver, r.driver);
        EXPECT_EQ(d.usb_id, r.usb_id);
        EXPECT_EQ(d.product, r.product);
        EXPECT_EQ(d.may_open, r.may_open);
        EXPECT_EQ(d.access, r.access);
        EXPECT_EQ(d.used_by, r.used_by);
    }
    EXPECT_EQ(serial::device_summary(found[0]), "cdc_acm  2341:0043 \"Arduino Uno\"  you may open it, in use by minicom (pid 4242)");
    // Without USB data that part of the summary is left out altogether.
    EXPECT_EQ(serial::device_summary(found[2]), "serial8250  you may not open it: " + expected[2].access);
    EXPECT_EQ(serial::device_summary(found[4]), "ftdi_sio  0403:6001 \"FT232R USB UART\"  you may open it");
}

TEST_F(PortFinder, TheNamesAloneAreTheSameDevicesWithoutTheirHolders)
{
    // What a fleet names its ports by: every device and its names, the
    // same as the full search gives, without looking into any process.
    std::vector<serial::SerialDevice> full = serial::find_serial_devices(stranger);
    // Takes no user, as it does not answer who may open what.
    std::vector<serial::SerialDevice> names = serial::serial_device_names();
    ASSERT_EQ(names.size(), full.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(full[i].node);
        EXPECT_EQ(names[i].name, full[i].name);
        EXPECT_EQ(names[i].node, full[i].node);
        EXPECT_EQ(names[i].path(), full[i].path());
        EXPECT_EQ(names[i].driver, full[i].driver);
        EXPECT_EQ(names[i].usb_id, full[i].usb_id);
        EXPECT_EQ(names[i].used_by, "");
        EXPECT_TRUE(serial::names_device(full[i].node, names[i]));
    }
    // Without a holder in the full list, the empty used_by above would prove nothing.
    EXPECT_NE(full[0].used_by, "") << "the fake tree has a holder to leave out";
}

TEST_F(PortFinder, WhoMayOpenANode)
{
    // ttyS2 is 0660 and ttyS10 0600, both owned as the test's files are.
    struct stat st{};
    // The true owner and group of the fake files, from which the users below are made to fit or
    // not.
    ASSERT_EQ(::stat((dir.path / "dev/ttyS2").c_str(), &st), 0);
    struct Case {
        const char* who;
        serial::User user;
        bool s2, s10;
    };
    std::vector<Case> cases = {
        {"root", {0, "root", {0}}, true, true},
        {"a member of the group", {54321, "", {st.st_gid}}, true, false},
        {"a stranger", {54321, "", {54321}}, false, false},
    };
    // When root runs the test the owner is root, and the row would only repeat the first one.
    if (st.st_uid != 0) cases.push_back({"the owner", {st.st_uid, "", {}}, true, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        std::vector<serial::SerialDevice> found = serial::find_serial_devices(c.user);
        ASSERT_EQ(found.size(), 5u);
        EXPECT_EQ(found[2].may_open, c.s2);
        EXPECT_EQ(found[3].may_open, c.s10);
        // Advice is given exactly when the user may not open the node.
        EXPECT_EQ(found[2].access.empty(), c.s2);
    }
}

TEST_F(PortFinder, ThePermissionAdviceSaysWhatWouldLetTheUserOpenIt)
{
    // A device of st_mode, st_uid and st_gid, asked for by the stranger.
    struct Case {
        mode_t mode;
        uid_t owner;
        gid_t group;
        std::vector<gid_t> user_groups;
        std::string advice;
    } cases[] = {
        {0660, 0, 20, {54321},
         "Your user must be in the " + group_name(20) + " group (sudo adduser $USER " + group_name(20) +
             ", then log in again)."},
        {0600, 0, 0, {54321}, "Only root may open it (its mode is 0600)."},
        {0640, 0, 20, {54321}, "Only root may open it (its mode is 0640)."},
        {0600, 1000, 1000, {54321}, "Its mode is 0600."},
        {0640, 0, 20, {54321, 20}, "Only root may open it (its mode is 0640)."},
        {0620, 1000, 20, {20}, "Its mode is 0620."},
        {0666, 0, 0, {54321}, ""},
        {0660, 0, 20, {20}, ""},
    };
    // Opening takes both read and write. Group 20 is advised only for 0660; with 0640 membership
    // would give reading alone, so joining is not suggested and a member is refused as well. Root
    // is named only where it owns the node: with owner 1000 just the mode is told.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advice);
        struct stat st{};
        // The values are made up in memory, so owners and groups can be tried that the test could
        // not give to a real file.
        st.st_mode = S_IFCHR | c.mode;
        st.st_uid = c.owner;
        st.st_gid = c.group;
        serial::User who{54321, "nobody-here", c.user_groups};
        EXPECT_EQ(serial::access_advice(st, who), c.advice);
    }
}

TEST_F(PortFinder, TheComPortOfADeviceByAnyNameThatLeadsToIt)
{
    std::vector<serial::SerialDevice> found = serial::find_serial_devices(stranger);
    ASSERT_EQ(found.size(), 5u);
    const serial::SerialDevice& acm = found[0];
    const serial::SerialDevice& ftdi = found[4];
    EXPECT_TRUE(serial::names_device("/dev/ttyUSB0", ftdi));
    EXPECT_TRUE(serial::names_device(test::FakeDevices::FTDI_ID, ftdi));
    EXPECT_TRUE(serial::names_device(test::FakeDevices::ACM_PATH, acm));  // a by-path link
    std::filesystem::create_directory(dir.path / "work");
    std::filesystem::create_symlink(dir.path / "dev/ttyUSB0", dir.path / "work/cable");
    // A relative name is resolved against the working directory of the process, so the test has to
    // move there.
    std::filesystem::current_path(dir.path / "work");
    EXPECT_TRUE(serial::names_device("cable", ftdi));  // a link in the current directory
    std::filesystem::current_path(dir.path);
    EXPECT_FALSE(serial::names_device("/dev/ttyUSB0", acm));
    // A name that leads nowhere is simply no match, not an error.
    EXPECT_FALSE(serial::names_device("/dev/nothing", acm));

    program::ComDevices coms;
    program::remember_device(coms, 1, test::FakeDevices::FTDI_ID);
    program::set_com_device(coms, 2, test::FakeDevices::ACM_PATH);
    EXPECT_EQ(serial::coms_of(ftdi, coms), std::vector<int>{1});
    EXPECT_EQ(serial::coms_of(acm, coms), std::vector<int>{2});
    EXPECT_EQ(serial::coms_of(found[1], coms), std::vector<int>{}) << "ttyS0 is the default of COM1 only while nothing else is";
    // Replaces COM2's earlier device. COM1 now names the adapter by its stable link and COM2 by
    // its node, and both numbers must be found, in rising order.
    program::set_com_device(coms, 2, "/dev/ttyUSB0");
    EXPECT_EQ(serial::coms_of(ftdi, coms), (std::vector<int>{1, 2}));
}

TEST_F(PortFinder, NoTreeNoDevices)
{
    ::setenv("EEP_PORTS_ROOT", (dir.path / "nothing").c_str(), 1);
    // A missing tree gives an empty list and no exception.
    EXPECT_TRUE(serial::find_serial_devices(stranger).empty());
    ::unsetenv("EEP_PORTS_ROOT");
    // With the variable gone the search goes back to the real root.
    EXPECT_EQ(serial::devices_root(), "/");
}

}  // namespace
