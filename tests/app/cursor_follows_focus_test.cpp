// What screen readers and braille displays follow is the terminal's cursor:
// after every key of a walk through the dialogs, menus, questions and panels
// of the full screen, the cursor is shown and sits on the item that has the
// focus: the table's row, the menu item, the field being edited, the chosen
// item of a radio set, the highlighted entry of a list, the button, the
// help's link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "channel/record.h"
#include "hypertext/viewer.h"
#include "support/fixture.h"
#include "support/system.h"
#include "ui/keys.h"

namespace {

namespace key = ui::key;
using ui::alt_key;
using ui::char_key;

constexpr ui::Key ALT_X = 0x2D00;

// Where the cursor must be after a key, said by what is there.
enum class On {
    TEXT,    // the item's text begins at the cursor (a menu item, a button, a list entry)
    CHOICE,  // the mark between "(" and ")" before the item's text (a radio set)
    CARET,   // right after the text of the field being edited
};

struct Step {
    ui::Key key;
    On on;
    std::string text;
};

// The cells from the cursor on, or before it.
std::string at_cursor(int offset, std::size_t n)
{
    int col = ui::cursor.col + offset;
    if (col < 0 || col + static_cast<int>(n) > ui::COLS) return "";
    return ui::row_text(ui::cursor.row, col, static_cast<int>(n));
}

struct CursorFollowsFocus : test::MainScreenTest {
    void walk(const std::string& where, const std::vector<Step>& steps)
    {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            term.push(s.key).then([where, i, s] {
                SCOPED_TRACE(where + ", key " + std::to_string(i + 1) + ": " + s.text);
                ASSERT_NE(ui::cursor.shape, ui::CURSOR_HIDDEN) << "the cursor is hidden";
                std::string shown = ui::row_text(ui::cursor.row, 0, ui::COLS);
                switch (s.on) {
                case On::TEXT:
                    EXPECT_EQ(at_cursor(0, s.text.size()), s.text) << "row " << ui::cursor.row << ": " << shown;
                    break;
                case On::CHOICE:
                    EXPECT_EQ(at_cursor(-1, 1), "(") << shown;
                    EXPECT_EQ(at_cursor(1, s.text.size() + 2), ") " + s.text) << shown;
                    break;
                case On::CARET:
                    EXPECT_EQ(at_cursor(-static_cast<int>(s.text.size()), s.text.size()), s.text) << shown;
                    break;
                }
            });
        }
    }
};

TEST_F(CursorFollowsFocus, AfterEveryKeyInEveryDialogMenuQuestionAndPanel)
{
    hypertext::Help help;
    help.file = std::string(EEP_SOURCE_DIR) + "/help/TALVIR.R70";
    hypertext::install_help(help);
    channel::Fields f;
    f.freq = "433.5000";
    f.step_select = 1;
    session.doc.channels[0] = channel::merge_channel(0, f);
    const std::string row0 = " 000 ch ";
    walk("the channel list", {{key::DOWN, On::TEXT, " 001 ch "}, {key::UP, On::TEXT, row0}});
    walk("the menus", {
        {key::F10, On::TEXT, "File"}, {key::RIGHT, On::TEXT, "Edit"}, {key::DOWN, On::TEXT, "Copy"},
        {key::DOWN, On::TEXT, "Paste"}, {key::RIGHT, On::TEXT, "Read"}, {key::LEFT, On::TEXT, "Copy"},
        {key::ESC, On::TEXT, row0},
    });
    walk("the channel dialog", {
        {key::ENTER, On::CARET, "433.5000"}, {key::TAB, On::CARET, "00.0000"}, {key::TAB, On::CHOICE, "None"},
        {key::DOWN, On::CHOICE, "-"}, {key::UP, On::CHOICE, "None"},
        {key::TAB, On::CHOICE, "None"}, {key::TAB, On::TEXT, " 88.5"}, {key::DOWN, On::TEXT, " 91.5"},
        {key::TAB, On::TEXT, " 88.5"}, {key::TAB, On::CHOICE, "5.0"}, {key::TAB, On::TEXT, "OK<ENTER>"},
        {key::TAB, On::TEXT, "Cancel<ESC>"}, {key::TAB, On::TEXT, "Help<F1>"}, {key::ESC, On::TEXT, row0},
    });
    walk("the COM PORT dialog and its device list", {
        {alt_key('m'), On::TEXT, "Com port..."}, {char_key('c'), On::CHOICE, "COM Port 1 (com1)"},
        {key::DOWN, On::CHOICE, "COM Port 2 (com2)"}, {key::TAB, On::TEXT, "OK<ENTER>"},
        {key::TAB, On::TEXT, "Cancel<ESC>"}, {key::TAB, On::TEXT, "Help<F1>"},
        {key::TAB, On::CHOICE, "COM Port 2 (com2)"}, {alt_key('d'), On::TEXT, test::DEVICE_PREFIX}, {key::TAB, On::CARET, ""},
        {key::TAB, On::TEXT, "OK<ENTER>"},
        // the list gone, the set it was opened from has the focus again
        {key::ESC, On::CHOICE, "COM Port 2 (com2)"}, {key::ESC, On::TEXT, row0},
    });
    walk("the LCD Display dialog", {
        {alt_key('m'), On::TEXT, "Com port..."}, {char_key('l'), On::CHOICE, "Frequency"},
        {key::DOWN, On::CHOICE, "Channel"}, {key::TAB, On::TEXT, "OK<ENTER>"}, {key::ESC, On::TEXT, row0},
    });
    walk("the user's settings", {
        {alt_key('m'), On::TEXT, "Com port..."}, {char_key('u'), On::CHOICE, "Off"}, {key::TAB, On::CHOICE, "Off"},
        {key::DOWN, On::CHOICE, "On"},
        {key::ESC, On::TEXT, row0},
    });
    walk("the question of a blank", {
        {key::DEL, On::TEXT, " Yes "}, {key::TAB, On::TEXT, " No "}, {key::TAB, On::TEXT, " Yes "},
        {key::ESC, On::TEXT, row0},
    });
    walk("the file panel", {
        {key::F3, On::CARET, "UNTITLED"}, {key::TAB, On::TEXT, "../"}, {key::ESC, On::TEXT, row0},
    });
    walk("the cloning-mode question", {
        {alt_key('r'), On::TEXT, "Read"}, {char_key('r'), On::TEXT, " Yes "}, {key::TAB, On::TEXT, " No "},
        {key::ESC, On::TEXT, row0},
    });
    walk("the sort dialog", {
        {alt_key('e'), On::TEXT, "Copy"}, {char_key('s'), On::CHOICE, "All in use, 000"},
        {key::TAB, On::CHOICE, "Frequency"}, {key::TAB, On::TEXT, "OK<ENTER>"}, {key::ESC, On::TEXT, row0},
    });
    walk("the help", {
        {alt_key('h'), On::TEXT, "Help on Help"}, {char_key('t'), On::TEXT, "Getting started"},
        {key::TAB, On::TEXT, "Cloning mode"}, {key::SHIFT_TAB, On::TEXT, "Getting started"},
        {key::ESC, On::TEXT, row0},
    });
    term.push(ALT_X);
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.script_empty()) << "keys left over";
}

}  // namespace
