// The common start of a test: every module back to its start values and a
// headless terminal whose key script the test writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/reset_all.h"
#include "app/shell.h"
#include "menu/session.h"
#include "ui/headless_terminal.h"
#include "ui/screen.h"

namespace test {

struct ScreenTest : ::testing::Test {
    ui::HeadlessTerminal term;
    menu::Session session;  // what the full screen works on

    void SetUp() override
    {
        app::reset_all();
        session = menu::Session{};
        ui::set_terminal(&term);
    }
    void TearDown() override { ui::set_terminal(nullptr); }

    // Characters of a row of the live screen.
    static std::string row(int r, int col = 0, int w = ui::COLS) { return ui::row_text(r, col, w); }
    static std::uint8_t attr(int r, int c)
    {
        return ui::screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].attr;
    }
};

// The main screen painted, with no EEP.CFG to read.
struct MainScreenTest : ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        setenv("EEP_HOME", "/nonexistent-eep-home", 1);
        app::paint_main_screen(session);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        ScreenTest::TearDown();
    }
};

}  // namespace test
