// The COM PORT dialog's device line and its Device... list: the device of
// the highlighted port, picked from the machine's serial devices (a fake
// tree), kept in EEP.CFG with the port on OK and nowhere on Cancel.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/shell.h"
#include "menu/panel_fixture.h"
#include "menu/panels.h"
#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "support/fake_devices.h"
#include "text/format.h"
#include "ui/colors.h"

namespace {

using test::At;
using test::ch;
using test::expect_at;
namespace k = ui::key;

const ui::Key ALT_D = 0x2000;

struct ComDevice : test::PanelTest {
    std::optional<test::FakeDevices> devices;
    void SetUp() override
    {
        PanelTest::SetUp();
        devices.emplace(home / "root");
        ::setenv("EEP_PORTS_ROOT", (home / "root").c_str(), 1);
        ::unsetenv("EEP_COM1");
        ::unsetenv("EEP_COM2");
        std::ofstream(cfg(), std::ios::binary) << KEPT;
        program::read_config(session.com_port, session.devices);
        ASSERT_EQ(program::com_device(session.devices, 1), test::FakeDevices::FTDI_ID);
    }
    // EEP.CFG as the dialog finds it: COM1 on the USB adapter's by-id name.
    const std::string KEPT = std::string("Default Com Port : COM1\r\nCOM1 Device : ") + test::FakeDevices::FTDI_ID + "\r\n";
    void TearDown() override
    {
        ::unsetenv("EEP_PORTS_ROOT");
        PanelTest::TearDown();
    }
    // The COM PORT dialog: its fixed cells, and the device line and button
    // in the rows they leave free.
    static void expect_layout(const std::string& device_line)
    {
        expect_at({7, 35, "COM PORT"});
        expect_at({8, 24, "Select the LNK-7 com port:"});
        expect_at({10, 32, "COM Port 1 (com1)"});
        expect_at({11, 32, "COM Port 2 (com2)"});
        expect_at({12, 24, device_line});
        expect_at({13, 46, "Device..."});
        expect_at({14, 23, "OK<ENTER>"});
        expect_at({14, 34, "Cancel<ESC>"});
        expect_at({14, 47, "Help<F1>"});
    }
};

TEST_F(ComDevice, TheLineShowsTheDeviceOfTheHighlightedPort)
{
    std::string line1 = "Device: ...T_A601XYZ-if00-port0";  // the end of the by-id name EEP.CFG keeps
    std::string line2 = "Device: /dev/ttyS1             ";
    term.then([&] { expect_layout(line1); });
    keys({k::DOWN});
    term.then([&] { expect_at({12, 24, line2}); });
    keys({k::ALT_1});
    term.then([&] { expect_at({12, 24, line1}); });
    keys({k::TAB, k::ESC});  // from OK: Esc
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(session.com_port, 1);
    EXPECT_EQ(cfg_content(), KEPT);
}

TEST_F(ComDevice, ANetworkPortKeptInTheFileIsShownAndKeptOnOK)
{
    struct Case {
        std::string url, line;
    };
    const Case cases[] = {
        {"rfc2217://shack:2000", "Device: rfc2217://shack:2000   "},
        // too long for the line: the scheme stays, the host loses its front
        {"rfc2217://127.0.0.1:40000", "Device: rfc2217://...0.1:40000 "},
        {"socket://[fe80::1%eth0]:4001", "Device: socket://...%eth0]:4001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string kept = "Default Com Port : COM1\r\nCOM1 Device : " + c.url + "\r\n";
        std::ofstream(cfg(), std::ios::binary) << kept;
        session.devices = {};
        program::read_config(session.com_port, session.devices);
        term.then([&] { expect_layout(c.line); });
        keys({k::ENTER});
        menu::com_port_panel(session);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(program::com_device(session.devices, 1), c.url);
        EXPECT_EQ(cfg_content(), kept);
    }
}

TEST_F(ComDevice, DeviceListsTheMachinesDevicesAndPicksOneForTheHighlightedPort)
{
    app::paint_main_screen(session);
    keys({k::ALT_2, ALT_D});
    term.then([&] {
        EXPECT_NE(ui::row_text(4, 4, 72).find("SERIAL DEVICES"), std::string::npos);
        expect_at({5, 6, "Select the device of COM2:"});
        expect_at({7, 7, "/dev/ttyACM0"});
        expect_at({8, 7, "/dev/ttyS0"});
        expect_at({9, 7, "/dev/ttyS2"});
        expect_at({10, 7, "/dev/ttyS10"});
        expect_at({11, 7, test::FakeDevices::FTDI_ID});
        // nothing names /dev/ttyS1, COM2's default: the first is highlighted
        // and what is known of it shows below the list
        expect_at({14, 6, std::string("cdc_acm  2341:0043 \"Arduino Uno\"  you may open it, in use by minicom (pid 4242)")
                              .substr(0, 68)});
    });
    keys({k::END});
    term.then([&] { expect_at({14, 6, "/dev/ttyUSB0  ftdi_sio  0403:6001 \"FT232R USB UART\"  you may open it"}); });
    keys({k::UP, k::UP, k::UP, k::ENTER});  // /dev/ttyS0
    term.then([&] { expect_layout("Device: /dev/ttyS0             "); });
    keys({k::TAB, k::SPACE});  // OK
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(session.com_port, 2);
    EXPECT_EQ(row(16, 66, 4), "com2");
    EXPECT_EQ(cfg_content(), std::string("Default Com Port : COM2\r\nCOM1 Device : ") + test::FakeDevices::FTDI_ID +
                                 "\r\nCOM2 Device : /dev/ttyS0\r\n");
    EXPECT_EQ(program::com_device(session.devices, 2), "/dev/ttyS0");

    // the next start reads it back
    session.devices = {};
    program::read_config(session.com_port, session.devices);
    EXPECT_EQ(program::com_device(session.devices, 2), "/dev/ttyS0");
    EXPECT_EQ(program::com_device(session.devices, 1), test::FakeDevices::FTDI_ID);
}

TEST_F(ComDevice, APickWinsOverTheEnvironmentForThisRun)
{
    ::setenv("EEP_COM1", "/dev/ttyS10", 1);
    term.then([&] { expect_at({12, 24, "Device: /dev/ttyS10"}); });
    keys({ch('d')});  // a letter counts as its Alt key
    term.then([this] {  // the current device is highlighted
        expect_at({10, 7, "/dev/ttyS10"});
        EXPECT_EQ(attr(10, 7), ui::role(ui::LIST_SELECT));
    });
    keys({k::DOWN, k::ENTER, k::ENTER});
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(program::com_device(session.devices, 1), test::FakeDevices::FTDI_ID);
    EXPECT_EQ(program::remembered_device(session.devices, 1), test::FakeDevices::FTDI_ID);
    ::unsetenv("EEP_COM1");
}

TEST_F(ComDevice, AClickOnDeviceOpensTheListAndTheSetStaysCurrent)
{
    term.click(13, 48);  // on "Device..."
    term.then([&] { EXPECT_NE(ui::row_text(4, 4, 72).find("SERIAL DEVICES"), std::string::npos); });
    keys({k::ESC});
    keys({k::SPACE, k::ENTER});  // the radio set is current again: Space moves it to COM2
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(session.com_port, 2);
}

TEST_F(ComDevice, EscapeInTheListOrCancelInTheDialogKeepsEverything)
{
    struct Case {
        const char* what;
        std::vector<ui::Key> keys;
    } cases[] = {
        {"Esc in the list, then OK", {ALT_D, k::DOWN, k::ESC, k::ENTER}},
        {"a pick, then Esc", {ALT_D, k::DOWN, k::ENTER, k::ESC}},
        {"a pick, then Cancel", {ALT_D, k::DOWN, k::ENTER, k::TAB, k::TAB, k::SPACE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(cfg());
        program::set_com_device(session.devices, 1, "");
        for (ui::Key key : c.keys) term.push(key);
        menu::com_port_panel(session);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(program::com_device(session.devices, 1), test::FakeDevices::FTDI_ID);
        EXPECT_EQ(program::remembered_device(session.devices, 1), test::FakeDevices::FTDI_ID);
        bool ok = std::string(c.what).ends_with("OK");
        EXPECT_EQ(cfg_content().has_value(), ok);
        if (ok) {
            EXPECT_EQ(*cfg_content(),
                      std::string("Default Com Port : COM1\r\nCOM1 Device : ") + test::FakeDevices::FTDI_ID + "\r\n");
        }
    }
}

// Typing into the entry below the list, one key a character.
void type(test::PanelTest& t, const std::string& text)
{
    for (char c : text) t.keys({ch(c)});
}

TEST_F(ComDevice, NoDevicesIsSaidInTheListAndANetworkPortCanStillBeTyped)
{
    ::setenv("EEP_PORTS_ROOT", (home / "nothing").c_str(), 1);
    keys({ALT_D});
    term.then([] {
        expect_at({7, 7, "No serial devices found"});
        expect_at({15, 6, "Or type a device or URL:"});
    });
    keys({ui::alt_key('t')});
    type(*this, "rfc2217://[::1]:2000");
    keys({k::ENTER});
    term.then([] { expect_at({12, 24, "Device: rfc2217://[::1]:2000"}); });
    keys({k::ENTER});
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(program::com_device(session.devices, 1), "rfc2217://[::1]:2000");
    EXPECT_EQ(cfg_content(), std::string("Default Com Port : COM1\r\nCOM1 Device : rfc2217://[::1]:2000\r\n"));

    // the next start reads it back, and the dialog shows it again
    session.devices = {};
    program::read_config(session.com_port, session.devices);
    EXPECT_EQ(program::com_device(session.devices, 1), "rfc2217://[::1]:2000");
    term.then([] { expect_at({12, 24, "Device: rfc2217://[::1]:2000"}); });
    keys({k::ESC});
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
}

TEST_F(ComDevice, WhatIsTypedWinsOverTheListAndAMalformedURLIsRefused)
{
    // a URL without its port: said, and the entry stays current
    keys({ALT_D, ui::alt_key('t')});
    type(*this, "socket://shack");
    keys({k::ENTER});
    term.then([] {
        bool shown = false;
        for (int r = 0; r < ui::ROWS; ++r)
            shown = shown || ui::row_text(r, 0, ui::COLS).find("socket://shack: the host needs a :PORT") != std::string::npos;
        EXPECT_TRUE(shown);
    });
    keys({k::SPACE});  // the message's key
    keys({k::END});  // on from what was typed
    type(*this, ":4001");
    keys({k::UP});  // to the list: the highlighted device is not what is taken
    keys({k::ENTER});
    term.then([] { expect_at({12, 24, "Device: socket://shack:4001   "}); });
    keys({k::ENTER});
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(program::com_device(session.devices, 1), "socket://shack:4001");
    EXPECT_EQ(program::remembered_device(session.devices, 1), "socket://shack:4001");
}

TEST_F(ComDevice, OKOnADeviceThatIsNotThereWarnsWithItsNameAndKeepsIt)
{
    struct Case {
        std::string typed, warning;
    } cases[] = {
        {"/dev/ttyUSB9", "COM1: /dev/ttyUSB9 is not there now; kept all the same"},
        // the fake tree's nodes are plain files: one that is no serial
        // device found is no serial port
        {"/dev/tty0", "COM1: /dev/tty0 is not a character device, so no serial port now; kept all the same"},
        // a serial device there: no word
        {"/dev/ttyS0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        keys({ALT_D, ui::alt_key('t')});
        type(*this, c.typed);
        keys({k::ENTER, k::ENTER});
        bool warned = false;
        if (!c.warning.empty()) {
            term.then([&] {
                warned = true;
                // the panel wraps the words: each line of it is on the screen
                std::string screen;
                for (int r = 0; r < ui::ROWS; ++r) screen += ui::row_text(r, 0, ui::COLS) + "\n";
                for (const std::string& line : text::wrap_text(c.warning, 70))
                    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
            });
            keys({k::SPACE});
        }
        menu::com_port_panel(session);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(warned, !c.warning.empty());
        EXPECT_EQ(program::remembered_device(session.devices, 1), c.typed);
        EXPECT_NE(cfg_content().value_or("").find("COM1 Device : " + c.typed + "\r\n"), std::string::npos);
    }
}

TEST(ComDeviceManual, TheSerialPortSectionSaysAPickedDeviceIsKeptInEepCfg)
{
    std::ifstream in(std::string(EEP_SOURCE_DIR) + "/man/eep.1");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t from = page.find(".SH \"THE SERIAL PORT\"");
    ASSERT_NE(from, std::string::npos);
    std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
    // What the dialog does, as the test above shows it: kept with OK, in
    // force at once, a missing device kept with a warning.
    std::size_t picked = section.find("A device picked with\nDevice... and kept with OK is written into\n.BR EEP.CFG");
    EXPECT_NE(picked, std::string::npos) << section;
    EXPECT_NE(section.find("kept all the same, with a warning that names it"), std::string::npos) << section;
    // and "for that run only" is said of the option and the environment alone
    std::size_t run_only = section.find("that run only");
    ASSERT_NE(run_only, std::string::npos);
    EXPECT_EQ(section.find("that run only", run_only + 1), std::string::npos);
    EXPECT_LT(run_only, picked);
    EXPECT_NE(section.rfind("The option and the environment hold for", run_only), std::string::npos);
}

}  // namespace
