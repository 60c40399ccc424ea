// The factory options dialog: its own arrow wrapping and field keys.
#include <vector>

#include "menu/panels.h"
#include "panel_fixture.h"
#include "program/state.h"

namespace {

using test::ch;
using test::PanelTest;
using ui::Key;
namespace k = ui::key;

// The cases start on IF Frequency with both options at 1, and Space there chooses 2. Tab goes on
// through Heterodyne, OK, Cancel and Help, then wraps; Shift-Tab from the start lands on Help.
TEST_F(PanelTest, FactoryOptionsFollowTheirKeys)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        int ok;  // factory_panel's result
        // The values expected afterwards. With a result of 0 both stay 1, even where Space had
        // already chosen another value in the dialog.
        std::int16_t ifreq, hetero;
    } cases[] = {
        {"30.85 and Upper with OK", {k::SPACE, k::TAB, k::SPACE, k::TAB, k::SPACE}, 1, 2, 2},
        {"Up on OK goes to Heterodyne", {k::TAB, k::TAB, k::UP, k::SPACE, k::ENTER}, 1, 1, 2},
        {"Left on OK goes to Heterodyne", {k::TAB, k::TAB, k::GREY_LEFT, k::SPACE, k::ENTER}, 1, 1, 2},
        {"Down on Help wraps to IF Frequency", {k::SHIFT_TAB, k::DOWN, k::SPACE, k::ENTER}, 1, 2, 1},
        {"Tab from Help wraps to IF Frequency", {k::SHIFT_TAB, k::TAB, k::SPACE, k::ENTER}, 1, 2, 1},
        {"h moves to Heterodyne without choosing", {ch('h'), k::ENTER}, 1, 1, 1},
        {"h then Space chooses Upper", {ch('h'), k::SPACE, k::ENTER}, 1, 1, 2},
        {"H from Cancel moves to Heterodyne", {k::SHIFT_TAB, k::LEFT, ch('H'), k::SPACE, k::ENTER}, 1, 1, 2},
        {"Alt-I from Heterodyne moves back", {0x2300, 0x1700, k::SPACE, k::ENTER}, 1, 2, 1},
        {"Esc from Heterodyne", {k::SPACE, ch('h'), k::SPACE, k::ESC}, 0, 1, 1},
        {"Esc from OK", {k::SPACE, k::TAB, k::TAB, k::ESC}, 0, 1, 1},
        {"Cancel pushed", {k::SPACE, k::TAB, k::TAB, k::TAB, k::ENTER}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, so that a choice accepted in one does not become the next
        // one's starting value.
        session = menu::Session{};
        session.doc.is_saved = 0;
        // A copy of the whole settings with two fields replaced, so a change to another setting
        // fails the comparison too.
        program::Settings expected = session.doc.settings;
        expected.ifreq = c.ifreq;
        expected.hetero = c.hetero;
        for (Key key : c.keys) term.push(key);
        EXPECT_EQ(menu::factory_panel(session.doc.settings), c.ok);
        // Keys left over would mean the dialog closed earlier than the case intends.
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(session.doc.settings, expected);
        EXPECT_EQ(session.doc.is_saved, 0);
    }
}

}  // namespace
