// The common start of a test: every module back to its start values and a
// headless terminal whose key script the test writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/reset_all.h"
#include "ui/headless_terminal.h"
#include "ui/screen.h"

namespace test {

struct ScreenTest : ::testing::Test {
    ui::HeadlessTerminal term;

    void SetUp() override
    {
        app::reset_all();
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

}  // namespace test
