// F1 in the toolkit's own panels reaches whatever help the program
// installed, with the panel's context, and the panel goes on afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "ui/field_loop.h"
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/panels.h"

namespace {

namespace k = ui::key;

struct HelpHandler : test::ScreenTest {
    // The contexts asked for, each with the screen's text at that moment
    // (the panel still open under the help).
    std::vector<std::string> asked;
    std::vector<std::string> shown;

    void SetUp() override
    {
        ScreenTest::SetUp();
        ui::set_help_handler([this](std::string_view context) {
            asked.emplace_back(context);
            std::string text;
            for (int r = 0; r < ui::ROWS; ++r) text += row(r) + "\n";
            shown.push_back(text);
        });
    }
    void TearDown() override
    {
        ui::set_help_handler({});
        ScreenTest::TearDown();
    }
};

TEST_F(HelpHandler, EachPanelAsksForItsOwnContext)
{
    struct Case {
        const char* what;
        std::vector<ui::Key> keys;  // F1 among them, then the keys that leave
        std::function<void()> open;
        std::vector<std::string> contexts;
        const char* title;  // shown while the help is asked for
    };
    ui::Panel fields;
    fields.row = 2;
    fields.col = 10;
    fields.h = 8;
    fields.w = 40;
    fields.title = "U_SET PANEL";
    fields.help = "U_SET";
    fields.fields = {ui::ok_button(5, 3), ui::cancel_button(5, 15), ui::help_button(5, 28)};
    std::string path = "UNTITLED", spec = "*.EEP";
    std::vector<std::string> history;
    const Case cases[] = {
        {"confirmation", {k::F1, k::ESC}, [] { ui::confirmation_panel(2, "Blank Channel?"); },
         {"CONFIRM%Blank Channel?"}, "Blank Channel?"},
        {"confirmation with its own help", {k::F1, k::ESC},
         [] { ui::confirmation_panel(2, "Write 3?", "CONFIRM%Write"); }, {"CONFIRM%Write"}, "Write 3?"},
        // F1, then the Help button pushed
        {"dialog of fields", {k::F1, k::SHIFT_TAB, k::SPACE, k::ESC}, [&] { ui::run_fields(fields); },
         {"U_SET", "U_SET"}, "U_SET PANEL"},
        // F1 in the name field, then Help reached by Shift-Tab and pushed
        {"file panel", {k::F1, k::SHIFT_TAB, k::ENTER, k::ESC},
         [&] { ui::file_panel("OPEN FILE", path, spec, history); }, {"FILE_PROMPT", "FILE_PROMPT"}, "OPEN FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        shown.clear();
        for (ui::Key key : c.keys) term.push(key);
        c.open();
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(asked, c.contexts);
        for (const std::string& r : shown) EXPECT_NE(r.find(c.title), std::string::npos) << r;
    }
}

TEST_F(HelpHandler, WithoutHandlerF1ShowsNothingAndThePanelGoesOn)
{
    ui::set_help_handler({});
    term.push(k::F1).push(ui::alt_key('y'));
    EXPECT_TRUE(ui::confirmation_panel(10, "Blank Channel?"));
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(term.waits.size(), 2u);
    EXPECT_TRUE(term.waits[0] == term.waits[1]);  // F1 changed nothing
}

}  // namespace
