// The common start of the settings dialog tests: EEP.CFG in a fresh
// temporary directory, a help file that is not there (F1 then shows a panel
// that any key dismisses), and helpers to queue keys and read cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "hypertext/viewer.h"
#include "support/fixture.h"
#include "ui/keys.h"

namespace test {

struct PanelTest : ScreenTest {
    std::filesystem::path home;

    void SetUp() override
    {
        ScreenTest::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-panels-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
        setenv("EEP_HOME", home.c_str(), 1);
        hypertext::install_help({(home / "NO-HELP.R70").string(), ""});
    }
    void TearDown() override
    {
        hypertext::install_help({});
        unsetenv("EEP_HOME");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        ScreenTest::TearDown();
    }

    std::filesystem::path cfg() const { return home / "EEP.CFG"; }

    // The bytes of EEP.CFG, or nothing when it is not there.
    std::optional<std::string> cfg_content() const
    {
        std::ifstream in(cfg(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void keys(std::initializer_list<ui::Key> ks)
    {
        for (ui::Key k : ks) term.push(k);
    }
};

// A typed character as its key.
inline ui::Key ch(char c) { return ui::char_key(c); }

// Where a text stands on the screen.
struct At {
    int row, col;
    std::string text;
};

inline void expect_at(const At& a)
{
    EXPECT_EQ(ui::row_text(a.row, a.col, static_cast<int>(a.text.size())), a.text)
        << "at row " << a.row << " col " << a.col;
}

}  // namespace test
