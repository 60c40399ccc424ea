// The COM port, LCD display and display mode dialogs: option keys, the
// arrows among the buttons, storing on OK and EEP.CFG.
#include <functional>
#include <vector>

#include "app/shell.h"
#include "menu/panels.h"
#include "panel_fixture.h"
#include "program/config.h"
#include "program/state.h"

namespace {

using test::ch;
using test::PanelTest;
using ui::Key;
namespace k = ui::key;

// One row drives one dialog from opening to closing. The accessor returns a reference, so the same
// pointer seeds the start value before the dialog opens, reads the result, and puts the start
// value back for the check that nothing else moved.
struct Case {
    const char* what;
    void (*open)(menu::Session&);
    std::int16_t& (*value)(menu::Session&);  // what the dialog sets
    std::int16_t start;
    std::vector<Key> keys;
    std::int16_t expected;
};

// The COM port is the session's, beside the document; the display
// settings are the document's.
std::int16_t& com_port(menu::Session& s) { return s.com_port; }
std::int16_t& lcd_display(menu::Session& s) { return s.doc.settings.lcd_display; }
std::int16_t& disp_mode(menu::Session& s) { return s.doc.settings.disp_mode; }
// Alt keys have a zero low byte and the letter's scan code in the high byte, so they can't be
// mistaken for the plain letters that ch() makes.
const Key ALT_C = 0x2E00, ALT_F = 0x2100, ALT_M = 0x3200, ALT_V = 0x2F00;

// Three dialogs with the same shape, one set of radio buttons above OK, Cancel and Help, share one
// table, so a rule shown on one row needs no copy for the others.
TEST_F(PanelTest, OneChoiceDialogsFollowTheirKeys)
{
    // Space on the set moves the selection on, while Space on a button pushes it, and many rows
    // tell the two apart by the value stored. In the row where Left wraps, Space picks 2, Tab goes
    // to OK, two Lefts reach Help and then Cancel, and Space pushes Cancel, so the port stays 1.
    // Had focus stopped on OK, the result would be 2.
    const Case cases[] = {
        {"Enter on the radio set accepts its selection", menu::com_port_panel, com_port, 1,
         {k::DOWN, k::ENTER}, 2},
        {"OK pushed stores", menu::com_port_panel, com_port, 1, {k::SPACE, k::TAB, k::SPACE}, 2},
        {"OK pushed with Enter stores", menu::com_port_panel, com_port, 1, {k::SPACE, k::TAB, k::ENTER}, 2},
        {"Alt-1 selects COM1", menu::com_port_panel, com_port, 2, {k::ALT_1, k::ENTER}, 1},
        {"the digit 1 does nothing", menu::com_port_panel, com_port, 2, {ch('1'), k::ENTER}, 2},
        {"the digit on a button does nothing", menu::com_port_panel, com_port, 2,
         {k::TAB, ch('1'), k::SPACE}, 2},
        // From OK, Alt-2 chooses COM2 and makes the set current: Space then
        // moves the selection on instead of pushing OK.
        {"an option key makes the set current", menu::com_port_panel, com_port, 1,
         {k::TAB, k::ALT_2, k::SPACE, k::ENTER}, 1},
        {"Left from OK wraps to Help, then Cancel", menu::com_port_panel, com_port, 1,
         {k::SPACE, k::TAB, k::LEFT, k::LEFT, k::SPACE}, 1},
        {"Right from Help wraps to OK", menu::com_port_panel, com_port, 1,
         {k::SPACE, k::TAB, k::RIGHT, k::RIGHT, k::RIGHT, k::SPACE}, 2},
        {"grey Down from Help wraps to OK", menu::com_port_panel, com_port, 1,
         {k::SPACE, k::SHIFT_TAB, k::GREY_DOWN, k::SPACE}, 2},
        {"Up from OK goes to Help, not the set", menu::com_port_panel, com_port, 1,
         {k::SPACE, k::TAB, k::UP, k::RIGHT, k::SPACE}, 2},
        {"Tab from Help returns to the set", menu::com_port_panel, com_port, 1,
         {k::SHIFT_TAB, k::TAB, k::SPACE, k::ENTER}, 2},
        {"F1 on the set comes back to the set", menu::com_port_panel, com_port, 1,
         {k::F1, k::ESC, k::SPACE, k::ENTER}, 2},
        {"a value out of range is kept by Enter", menu::com_port_panel, com_port, 7, {k::ENTER}, 7},
        {"f selects Frequency", menu::lcd_display_panel, lcd_display, 2, {ch('f'), k::ENTER}, 1},
        {"C from OK selects Channel", menu::lcd_display_panel, lcd_display, 1,
         {k::TAB, ch('C'), k::ENTER}, 2},
        {"Alt-F selects Frequency", menu::lcd_display_panel, lcd_display, 2, {ALT_F, k::ENTER}, 1},
        {"Up on the set wraps to the last option", menu::lcd_display_panel, lcd_display, 1,
         {k::UP, k::ENTER}, 2},
        {"m selects MR", menu::display_mode_panel, disp_mode, 1, {ch('m'), k::ENTER}, 2},
        {"Alt-C selects CALL", menu::display_mode_panel, disp_mode, 1, {ALT_C, k::ENTER}, 3},
        {"v from Cancel selects VFO and the set", menu::display_mode_panel, disp_mode, 3,
         {k::TAB, k::TAB, ALT_V, k::ENTER}, 1},
        {"Alt-M then Space moves on to CALL", menu::display_mode_panel, disp_mode, 1,
         {ALT_M, k::SPACE, k::ENTER}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's session lasts through the whole loop, so it is replaced here to keep one
        // row's result out of the next.
        session = menu::Session{};
        c.value(session) = c.start;
        session.doc.is_saved = 0;
        // Copies, taken after the start value is in place and before the dialog runs; references
        // would follow the dialog's changes and the comparison below would prove nothing.
        const program::Settings settings = session.doc.settings;
        const std::int16_t port = session.com_port;
        // The dialog reads its keys inside the call that opens it, so the whole script has to be
        // queued first.
        for (Key key : c.keys) term.push(key);
        c.open(session);
        // A dialog that closed too early would leave keys in the queue, even where the value
        // happened to come out right.
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(c.value(session), c.expected);
        // and nothing else changed
        c.value(session) = c.start;
        // With the start value back, the settings must equal the snapshot as a whole. For a COM
        // port row this shows that the document's settings were left alone, and for a display row
        // the next line shows the same of the port.
        EXPECT_EQ(session.doc.settings, settings);
        EXPECT_EQ(session.com_port, port);
        EXPECT_EQ(session.doc.is_saved, 0);
    }
}

// Accepting a display dialog must update the main screen under it without a full repaint by the
// caller.
TEST_F(PanelTest, DisplayDialogsRedrawTheStatusBox)
{
    // The status box has to be on the screen first, as the test calls the dialogs directly and not
    // through the main loop.
    app::paint_main_screen(session);
    keys({ch('c'), k::ENTER});
    menu::lcd_display_panel(session);
    // Nine cells are compared, the two blanks after the word included, so letters left over from a
    // longer word would show.
    EXPECT_EQ(row(17, 69, 9), "Channel  ");
    keys({ch('c'), k::ENTER});
    menu::display_mode_panel(session);
    EXPECT_EQ(row(18, 70, 5), "CALL ");
    // This time OK is pushed as a button, where the two dialogs above were accepted with Enter on
    // the set.
    keys({ch('m'), k::TAB, k::SPACE});
    menu::display_mode_panel(session);
    EXPECT_EQ(row(18, 70, 5), "MR   ");
}

TEST_F(PanelTest, Com2WithOkIsWrittenToEepCfgAndReadBackAfterARestart)
{
    app::paint_main_screen(session);
    keys({k::ALT_2, k::TAB, k::SPACE});
    menu::com_port_panel(session);
    EXPECT_EQ(session.com_port, 2);
    EXPECT_EQ(cfg_content(), "Default Com Port : COM2\r\n");
    EXPECT_EQ(row(16, 66, 4), "com2");

    // A new session stands in for the restart: the port in memory is gone while EEP.CFG stays on
    // disk.
    session = menu::Session{};
    // The default has to be 1 here, or the 2 expected after reading the file could have come from
    // the session itself.
    ASSERT_EQ(session.com_port, 1);
    program::read_config(session.com_port, session.devices);
    EXPECT_EQ(session.com_port, 2);

    keys({k::ALT_1, k::ENTER});
    menu::com_port_panel(session);
    // The whole content is compared, so the second store must replace the COM2 line and not add to
    // it.
    EXPECT_EQ(cfg_content(), "Default Com Port : COM1\r\n");
    EXPECT_EQ(row(16, 66, 4), "com1");
}

TEST_F(PanelTest, AFailedEepCfgWriteIsSilentAndThePortStillApplies)
{
    // A directory under the file's name makes the write fail without touching permissions.
    std::filesystem::create_directory(cfg());  // EEP.CFG cannot be replaced by a file
    app::paint_main_screen(session);
    keys({k::ALT_2, k::ENTER});
    menu::com_port_panel(session);
    EXPECT_TRUE(term.script_empty()) << "no panel waited for a key";
    EXPECT_EQ(session.com_port, 2);
    EXPECT_EQ(row(16, 66, 4), "com2");
    // The failed store must not have removed what stood in the way either.
    EXPECT_TRUE(std::filesystem::is_directory(cfg()));
}

TEST_F(PanelTest, MainLoopReachesTheDialogsThroughTheMenu)
{
    // The same dialogs as above, now opened by menu keys inside run_app, which shows that the menu
    // leads to them and that their results reach the screen and EEP.CFG.
    app::paint_main_screen(session);
    keys({0x3200, ch('l')});  // Alt-M, then LCD Display...
    // The check is queued among the keys and runs when the script gets to it, while the dialog is
    // still open; after run_app the title would be gone.
    term.then([&] { test::expect_at({8, 34, "LCD DISPLAY"}); });
    keys({ch('c'), k::ENTER});
    keys({0x3200, ch('c')});  // Alt-M, then Com port...
    term.then([&] { test::expect_at({7, 35, "COM PORT"}); });
    keys({k::ALT_2, k::ENTER});
    // Alt-X has to end the script, since run_app returns when the user quits.
    term.push(0x2D00);  // Alt-X
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(session.doc.settings.lcd_display, 2);
    EXPECT_EQ(session.com_port, 2);
    EXPECT_EQ(row(17, 69, 9), "Channel  ");
    EXPECT_EQ(row(16, 66, 4), "com2");
    EXPECT_EQ(cfg_content(), "Default Com Port : COM2\r\n");
}

}  // namespace
