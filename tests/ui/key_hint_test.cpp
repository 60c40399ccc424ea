// Row 24 under a question and an error panel names only the keys that act
// there, and the main screen's keys come back when it closes.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "support/fixture.h"
#include "ui/key_hint.h"
#include "ui/keys.h"

namespace {

namespace key = ui::key;

constexpr ui::Key ALT_X = 0x2D00;

// Row 24 as a hint with its bar marks shows it, padded to the width.
std::string shown(std::string_view hint)
{
    std::string out;
    for (char c : hint)
        if (c != '|') out += c;
    out.resize(ui::COLS, ' ');
    return out;
}

struct KeyHints : test::MainScreenTest {};

TEST_F(KeyHints, AQuestionAndAnErrorPanelShowOnlyTheKeysThatActUnderThem)
{
    const std::string main_keys = row(24);
    ASSERT_NE(main_keys.find("F2 Save"), std::string::npos);
    struct Case {
        const char* what;
        std::vector<ui::Key> keys;     // to the question or the panel
        std::string_view hint;
        ui::Key leave;                 // the key that ends it
    } cases[] = {
        {"the cloning-mode question of a read", {ui::alt_key('r'), ui::char_key('r')}, ui::QUESTION_HINT, key::ESC},
        {"the question of a quit with unsaved changes", {ALT_X}, ui::QUESTION_HINT, ui::char_key('n')},
        {"the error panel of an open that fails", {key::F3, ui::char_key('y'), ui::char_key('N'), ui::char_key('O'), key::ENTER},
         ui::ERROR_HINT, key::ENTER},
    };
    // an edit not saved, so that a quit and an open ask
    term.push(key::ENTER).type("455.0000").push(key::ENTER);
    for (const Case& c : cases) {
        for (ui::Key k : c.keys) term.push(k);
        term.then([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(row(24), shown(c.hint));
            EXPECT_EQ(row(24).find("F2 Save"), std::string::npos);
        });
        term.push(c.leave).then([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(row(24), main_keys);
        });
    }
    term.push(ALT_X);  // the refused open left a blank table: nothing to ask
    app::run_app(session, std::nullopt);
    EXPECT_TRUE(term.script_empty()) << "keys left over";
}

}  // namespace
