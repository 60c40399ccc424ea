// What the five settings dialogs share: their frames, texts and fields at
// their places, the hint on row 24, Esc and Cancel leaving everything as it
// was, and the Help button staying current after the help.
#include <functional>
#include <vector>

#include "app/shell.h"
#include "menu/panels.h"
#include "panel_fixture.h"
#include "program/state.h"
#include "ui/colors.h"

namespace {

using test::At;
using test::ch;
using test::PanelTest;
using ui::Key;
namespace k = ui::key;

// Describes one dialog for the three tests below. Positions are absolute screen cells, and the
// frame size counts the border.
struct Dialog {
    const char* name;
    // All five are opened with a Session. The two panels that work on Settings alone are wrapped
    // in a lambda that passes the document's settings and drops the result.
    std::function<void(menu::Session&)> open;
    int row, col, h, w;  // frame
    At title;
    // The order matters for the second entry: it has to be an option of the field that is current
    // when the dialog opens, because the highlight check reads it by its index.
    std::vector<At> texts;  // labels, options, fields and buttons
    At cancel, help;        // the Cancel and Help buttons
    std::vector<Key> change;  // keys that change something before the dialog is left
    // Counted from where the change keys leave the focus and not from the opening. In User's
    // settings those keys end on APO, so two Tabs pass OK and reach Cancel.
    std::vector<Key> to_cancel;  // keys from there to the Cancel button
};

// Built at the first call and then shared. The code 7 between the brackets marks the chosen
// option, so the texts state the defaults of a new session as well.
const std::vector<Dialog>& dialogs()
{
    static const std::vector<Dialog> all = {
        {"COM PORT", menu::com_port_panel, 7, 22, 10, 35, {7, 35, "COM PORT"},
         {{8, 24, "Select the LNK-7 com port:"}, {10, 28, "(\x07) COM Port 1 (com1)"},
          {11, 28, "( ) COM Port 2 (com2)"}, {14, 23, "OK<ENTER>"}},
         {14, 34, "Cancel<ESC>"}, {14, 47, "Help<F1>"}, {k::ALT_2}, {k::TAB, k::TAB}},
        {"LCD DISPLAY", menu::lcd_display_panel, 8, 22, 9, 35, {8, 34, "LCD DISPLAY"},
         {{9, 26, "Select LCD display option:"}, {11, 32, "(\x07) Frequency"}, {12, 32, "( ) Channel"},
          {14, 23, "OK<ENTER>"}},
         {14, 34, "Cancel<ESC>"}, {14, 47, "Help<F1>"}, {ch('c')}, {k::TAB, k::TAB}},
        {"display mode", menu::display_mode_panel, 8, 22, 10, 35, {8, 33, "display mode"},
         {{9, 28, "Select display mode:"}, {11, 35, "(\x07) VFO"}, {12, 35, "( ) MR"}, {13, 35, "( ) CALL"},
          {15, 23, "OK<ENTER>"}},
         {15, 34, "Cancel<ESC>"}, {15, 47, "Help<F1>"}, {k::SPACE, k::SPACE}, {k::SHIFT_TAB, k::LEFT}},
        {"User's settings", [](menu::Session& s) { menu::setting_panel(s.doc.settings); }, 2, 2, 16, 65, {2, 23, "User's settings specify"},
         {{8, 4, "Bell:"}, {9, 5, "( ) On"}, {10, 5, "(\x07) Off"},
          {12, 4, "LOCK:"}, {13, 5, "( ) On"}, {14, 5, "(\x07) Off"},
          {4, 14, "Beep:"}, {5, 15, "(\x07) On"}, {6, 15, "( ) Off"},
          {8, 14, "Lamp:"}, {9, 15, "(\x07) 5sec timer"}, {10, 15, "( ) Hold"},
          {12, 14, "Courtesy beep:"}, {13, 15, "(\x07) On"}, {14, 15, "( ) Off"},
          {4, 31, "Power:"}, {5, 32, "(\x07) High"}, {6, 32, "( ) Low"},
          {8, 31, "Call/Tbst:"}, {9, 32, "(\x07) Call"}, {10, 32, "( ) TBST"},
          {4, 42, "T-Burst:"}, {5, 43, "( ) 1000"}, {6, 43, "( ) 1450"}, {7, 43, "(\x07) 1750"}, {8, 43, "( ) 2100"},
          {10, 42, "Start mem:"}, {11, 43, "0  "},
          {4, 53, "APO:"}, {5, 54, "(\x07) Off"}, {6, 54, "( ) 30min"}, {7, 54, "( ) 60min"},
          {8, 54, "( ) 90min"}, {9, 54, "( ) 120min"},
          {11, 54, "OK<ENTER>"}},
         {13, 54, "Cancel<ESC>"}, {15, 54, "Help<F1>"}, {k::SPACE, ch('s'), ch('9'), k::TAB, k::SPACE},
         {k::TAB, k::TAB}},
        {"Factory options", [](menu::Session& s) { menu::factory_panel(s.doc.settings); }, 2, 2, 15, 36, {2, 8, "Factory options specify"},
         {{4, 4, "IF Frequency:"}, {5, 5, "(\x07) 21.7"}, {6, 5, "( ) 30.85"},
          {8, 4, "Heterodyne:"}, {9, 5, "(\x07) Lower"}, {10, 5, "( ) Upper"},
          {5, 24, "OK<ENTER>"}},
         {7, 24, "Cancel<ESC>"}, {9, 24, "Help<F1>"}, {k::SPACE, ch('h'), k::SPACE}, {k::TAB, k::TAB}},
    };
    return all;
}

// Compares character and color apart, so that a failure tells which of the two is wrong, and names
// the cell because the callers check many of them.
void expect_cell(int r, int c, std::uint8_t ch, std::uint8_t attr)
{
    EXPECT_EQ(ui::screen[r][c].ch, ch) << "row " << r << " col " << c;
    EXPECT_EQ(ui::screen[r][c].attr, attr) << "row " << r << " col " << c;
}

// Looks at each dialog while it is open, then closes it with Esc and expects the former screen
// back in every cell.
TEST_F(PanelTest, DialogsStandAtTheirPlacesWithTheirTexts)
{
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        session = menu::Session{};
        app::paint_main_screen(session);
        ui::Screen before = ui::screen;
        // Runs inside the open call below, after the dialog has drawn itself and before Esc is
        // read.
        term.then([&] {
            std::uint8_t border = ui::role(ui::MENU_BORDER);
            // The last row and column still belong to the frame, hence the minus one: COM PORT at
            // 7, 22 with size 10 by 35 ends at row 16 and column 56.
            int bottom = d.row + d.h - 1, right = d.col + d.w - 1;
            // In code page 437 these are line characters: the top and left sides are single, the
            // right and bottom ones double, so all four corners differ.
            expect_cell(d.row, d.col, 0xDA, border);
            expect_cell(d.row, right, 0xB7, border);
            expect_cell(bottom, d.col, 0xD4, border);
            expect_cell(bottom, right, 0xBC, border);
            expect_cell(d.row + 1, right, 0xBA, border);
            expect_cell(bottom, d.col + 1, 0xCD, border);
            test::expect_at(d.title);
            for (const At& a : d.texts) test::expect_at(a);
            test::expect_at(d.cancel);
            test::expect_at(d.help);
            // Buttons: the key hint of each in bold, none of them current.
            EXPECT_EQ(ui::screen[d.help.row][d.help.col].attr, ui::role(ui::BUTTON));
            // Four cells on is the "<" of "Help<F1>", where the key hint begins.
            EXPECT_EQ(ui::screen[d.help.row][d.help.col + 4].attr, ui::role(ui::MENU_BOLD));
            // The first field is current: its chosen option highlighted.
            const At& first = d.texts[1];
            // Both sides are true or both false. In User's settings the entry is Bell's On, which
            // is not chosen by default, so it must not be highlighted.
            EXPECT_EQ(ui::screen[first.row][first.col].attr == ui::role(ui::MENU_HIGHLIGHT),
                      first.text.find('\x07') != std::string::npos);
            std::string hint = " F1 Help  Tab Next Field  Shift-Tab Previous Field";
            // The padding to 80 makes the comparison cover the full row, so remains of an older
            // hint would show.
            EXPECT_EQ(ui::row_text(24), hint + std::string(80 - hint.size(), ' '));
            // Column 1 lies in "F1" and column 11 in "Tab", both bold as key names. Column 3 is
            // the blank after "F1" in the plain color.
            EXPECT_EQ(ui::screen[24][1].attr, ui::role(ui::MENU_BOLD));
            EXPECT_EQ(ui::screen[24][3].attr, ui::role(ui::MENU_TEXT));
            EXPECT_EQ(ui::screen[24][11].attr, ui::role(ui::MENU_BOLD));
        });
        term.push(k::ESC);
        d.open(session);
        EXPECT_TRUE(term.script_empty());
        EXPECT_TRUE(ui::screen == before) << "the screen and row 24 are put back";
    }
}

// Leaves each dialog with a change pending, by Esc and by the Cancel button. Without that change a
// dialog that wrongly stored would pass unnoticed.
TEST_F(PanelTest, EscAndCancelChangeNothing)
{
    for (const Dialog& d : dialogs()) {
        for (bool cancel_button : {false, true}) {
            for (Key push : {k::SPACE, k::ENTER}) {
                // The inner loop varies the key that pushes Cancel. Esc needs no such key, so it
                // runs once, which makes three runs for a dialog.
                if (!cancel_button && push == k::ENTER) continue;
                SCOPED_TRACE(std::string(d.name) + (cancel_button ? " Cancel pushed" : " Esc"));
                session = menu::Session{};
                session.doc.is_saved = 0;
                // Painted before the copy is taken, so that a STATUS box redrawn with a cancelled
                // value would differ from it.
                app::paint_main_screen(session);
                ui::Screen before = ui::screen;
                program::Settings settings = session.doc.settings;
                for (Key key : d.change) term.push(key);
                if (cancel_button) {
                    for (Key key : d.to_cancel) term.push(key);
                    // Makes sure that the focus is on Cancel before it is pushed. On another
                    // button the run would test something else.
                    term.then([&] { EXPECT_EQ(ui::screen[d.cancel.row][d.cancel.col].attr, ui::role(ui::BUTTON_ACTIVE)); });
                    term.push(push);
                } else {
                    term.push(k::ESC);
                }
                d.open(session);
                EXPECT_TRUE(term.script_empty());
                EXPECT_EQ(session.doc.settings, settings);
                EXPECT_EQ(session.doc.is_saved, 0);
                EXPECT_TRUE(ui::screen == before) << "STATUS box unchanged";
                // The COM port dialog writes this file when it stores, so its absence shows that
                // the cancelled port went no further.
                EXPECT_FALSE(cfg_content()) << "no EEP.CFG written";
                EXPECT_FALSE(term.saw("digit error"));
            }
        }
    }
}

// Compares the screen before, during and after the help, with the Help button as the current one.
TEST_F(PanelTest, HelpButtonShowsTheHelpAndStaysCurrent)
{
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        session = menu::Session{};
        ui::reset_screen();
        // Declared outside the callbacks because the first one fills it and the two later ones
        // compare with it.
        ui::Screen dialog_screen;
        // Backwards from the first field wraps to the last button, so one key reaches Help in
        // every dialog.
        term.push(k::SHIFT_TAB);  // from the first field back to Help
        term.then([&] {
            EXPECT_EQ(ui::screen[d.help.row][d.help.col].attr, ui::role(ui::BUTTON_ACTIVE));
            dialog_screen = ui::screen;
        });
        term.push(k::SPACE);
        term.then([&] { EXPECT_FALSE(ui::screen == dialog_screen) << "the help is shown"; });
        term.push(k::ESC);  // leaves the help
        // The full screen has to match, which includes the highlight on Help. A dialog that
        // returned to its first field would fail here.
        term.then([&] { EXPECT_TRUE(ui::screen == dialog_screen) << "back on the Help button"; });
        // The Esc before this one closed the help alone, so a second is needed to close the
        // dialog.
        term.push(k::ESC);
        d.open(session);
        EXPECT_TRUE(term.script_empty());
    }
}

}  // namespace
