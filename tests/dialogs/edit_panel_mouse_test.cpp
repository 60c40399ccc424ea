// The mouse in a dialog of fields, on the channel edit dialog: a click on a
// field makes it current, on a radio option sets it, in a text field puts
// the cursor there, on a tone chooses it, on a button pushes it.
#include <gtest/gtest.h>

#include "channel/record.h"
#include "dialogs/edit_panel.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

using namespace channel;
namespace key = ui::key;

namespace {

// Screen places of the dialog at row 12, column 7.
constexpr int TOP = 12, LEFT = 7;
constexpr int FREQ_ROW = TOP + 1, FIELD_COL = LEFT + 12;
constexpr int CTCSS_ROW = TOP + 5, CTCSS_COL = LEFT + 12;  // first option of the CTCSS set
constexpr int TSQ_ROW = TOP + 1, TSQ_COL = LEFT + 26;      // first row of the TSQ list
constexpr int BUTTON_COL = LEFT + 52, OK_ROW = TOP + 2, CANCEL_ROW = TOP + 4;

struct EditPanelMouse : test::ScreenTest {
    const std::string& record(int n) { return session.doc.channels[static_cast<std::size_t>(n)]; }
    void edit(int n)
    {
        dialogs::edit_channel(session.doc, n);
        EXPECT_TRUE(term.script_empty()) << "events left over";
    }
    Fields fields_of(int n)
    {
        Fields f;
        split_channel(record(n), f);
        return f;
    }
};

TEST_F(EditPanelMouse, ClicksSetTheFieldsAndOkStoresThem)
{
    // The cursor after the frequency's first digit: Del and 7 make 470.
    term.click(FREQ_ROW, FIELD_COL + 1).push(key::DEL).type("7");
    // The CTCSS set's third option, TSQ: the set becomes current and shows it.
    term.click(CTCSS_ROW + 2, CTCSS_COL + 6);
    term.then([&] {
        EXPECT_EQ(row(CTCSS_ROW + 2, CTCSS_COL, 3), "(\x07)");
        EXPECT_EQ(attr(CTCSS_ROW + 2, CTCSS_COL), ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_EQ(row(FREQ_ROW, FIELD_COL, 8), "470.0000");
    });
    // The TSQ list's third row: entry 7 (the list opens on entries 5 to 8).
    term.click(TSQ_ROW + 2, TSQ_COL + 2);
    term.click(OK_ROW, BUTTON_COL + 1);
    edit(4);
    Fields f = fields_of(4);
    EXPECT_EQ(f.freq, "470.0000");
    EXPECT_EQ(f.ctcss_select, 3);
    EXPECT_EQ(f.tsq_select, 7);
    EXPECT_EQ(session.doc.is_saved, 0);
}

TEST_F(EditPanelMouse, CancelClickedChangesNothingAndClicksOnNoFieldAreIgnored)
{
    const std::string before = record(4);
    term.click(CTCSS_ROW + 1, CTCSS_COL + 5);
    // On a label, on the frame, outside the dialog: the set stays current.
    term.click(TOP + 4, LEFT + 12).click(TOP, LEFT + 20).click(2, 2);
    term.then([&] { EXPECT_EQ(attr(CTCSS_ROW + 1, CTCSS_COL), ui::role(ui::MENU_HIGHLIGHT)); });
    term.click(CANCEL_ROW, BUTTON_COL + 3);
    edit(4);
    EXPECT_EQ(record(4), before);
    EXPECT_EQ(session.doc.is_saved, 1);
}

TEST_F(EditPanelMouse, AFieldThatFailsItsCheckStaysCurrentWhenAnotherIsClicked)
{
    // An offset past the band with the + shift: leaving the shift set for OK
    // is refused, as Tab would be.
    term.push(ui::alt_key('o')).type("99.0000");
    term.click(TOP + 7, LEFT + 3);  // shift +
    term.click(OK_ROW, BUTTON_COL);
    term.then([&] { EXPECT_NE(row(10).find("Frequency/Offset Combination Invalid"), std::string::npos); });
    term.push(key::ESC);
    term.then([&] { EXPECT_EQ(attr(TOP + 7, LEFT + 2), ui::role(ui::MENU_HIGHLIGHT)); });
    term.push(key::ESC);
    edit(4);
    EXPECT_TRUE(is_blank_record(record(4)));
}

}  // namespace
