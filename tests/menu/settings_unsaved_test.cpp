// A setting changed in a dialog and taken with OK is a change the
// unsaved-table questions ask about, as an edited channel is: quitting or
// opening another file asks, a save clears it, Cancel changes nothing. OK
// also makes the settings the user's, whatever they held before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "channel/record.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "app/reset_all.h"
#include "menu/session.h"
#include "support/fixture.h"
#include "ui/headless_terminal.h"
#include "support/temp_dir.h"

namespace {

namespace k = ui::key;
using ui::Key;
using channel::SettingsFrom;

constexpr Key ALT_X = 0x2D00;
constexpr const char* QUESTION = "Channel Table Not Saved.  Are You Sure?";

struct SettingsUnsaved : ::testing::Test {
    test::TempDir dir;
    void SetUp() override { setenv("EEP_HOME", dir.path.c_str(), 1); }
    void TearDown() override { unsetenv("EEP_HOME"); }
    static void write_club()
    {
        // A file of one channel with the start settings but an LCD that shows
        // channels.
        channel::Document d;
        d.channels[0] = test::REC_000;
        d.settings.lcd_display = 2;
        std::ofstream("CLUB.EEP", std::ios::binary) << file::eep_text(d);
    }
};

struct Case {
    const char* name;
    std::vector<Key> keys;  // after CLUB.EEP is open
    int questions;          // how often the unsaved question comes
    bool saved;             // the saved flag at the end
    SettingsFrom from;      // and where the settings came from
};

TEST_F(SettingsUnsaved, AChangedSettingIsAskedAboutUntilSaved)
{
    const Key MENU = ui::alt_key('m'), YES = ui::alt_key('y'), NO = ui::alt_key('n');
    const Case cases[] = {
        // LCD Display: Frequency with OK, then Alt-X asks; No stays, the
        // second Alt-X and Yes quits.
        {"LCD display changed with OK", {MENU, 'l', 'f', k::ENTER, ALT_X, NO, ALT_X, YES}, 2, false,
         SettingsFrom::USER},
        {"display mode changed with OK", {MENU, 'd', 'm', k::ENTER, ALT_X, YES}, 1, false, SettingsFrom::USER},
        {"user's settings changed with OK", {MENU, 'u', k::SPACE, k::ENTER, ALT_X, YES}, 1, false,
         SettingsFrom::USER},
        {"factory options changed with OK", {MENU, 'f', ui::alt_key('i'), k::DOWN, k::ENTER, ALT_X, YES}, 1, false,
         SettingsFrom::USER},
        // F3 on another file asks too; No keeps the table.
        {"open after a change asks", {MENU, 'l', 'f', k::ENTER, k::F3, NO, ALT_X, YES}, 2, false, SettingsFrom::USER},
        // F2 writes the file after the overwrite question: quitting asks nothing.
        {"save clears it", {MENU, 'l', 'f', k::ENTER, k::F2, YES, ALT_X}, 0, true, SettingsFrom::USER},
        {"Cancel changes nothing", {MENU, 'l', 'f', k::ESC, ALT_X}, 0, true, SettingsFrom::FILE},
        // OK on the value the file had changes no setting but makes them the
        // user's.
        {"OK without a change", {MENU, 'l', k::ENTER, ALT_X}, 0, true, SettingsFrom::USER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_club();  // again: a case may save over it
        app::reset_all();
        ui::HeadlessTerminal term;
        ui::set_terminal(&term);
        menu::Session session;
        for (Key key : c.keys) term.push(key);
        app::run_app(session, std::string("CLUB.EEP"));
        ui::set_terminal(nullptr);
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(term.count_saw(QUESTION), c.questions);
        EXPECT_EQ(session.doc.is_saved, c.saved);
        EXPECT_EQ(session.doc.settings_from, c.from);
        EXPECT_EQ(session.doc.channels[0], test::REC_000);
    }
}

}  // namespace
