// EEP.CFG: what its first line gives the COM port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "program/config.h"
#include "program/state.h"

namespace {

struct Config : ::testing::Test {
    std::filesystem::path home;
    void SetUp() override
    {
        program::reset_state();
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-config-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
        setenv("EEP_HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        program::reset_state();
    }
};

TEST_F(Config, FirstLineNamesThePort)
{
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file
        std::int16_t start, expected;
    } cases[] = {
        {"COM2 with CR LF", "Default Com Port : COM2\r\n", 1, 2},
        {"COM2 with LF", "Default Com Port : COM2\n", 1, 2},
        {"COM2 without a line end", "Default Com Port : COM2", 1, 2},
        {"COM2 with more after it", "Default Com Port : COM2 (LNK-7)\r\n", 1, 2},
        {"COM1", "Default Com Port : COM1\r\n", 2, 1},
        {"the digit 3 gives COM1", "Default Com Port : COM3\r\n", 2, 1},
        {"the prefix alone gives COM1", "Default Com Port : COM\r\n", 2, 1},
        {"the prefix at the end of the file gives COM1", "Default Com Port : COM", 2, 1},
        {"lower case is not the prefix", "default com port : com2\r\n", 1, 1},
        {"lower case keeps the port", "default com port : com2\r\n", 2, 2},
        {"only the first line counts", "Com port\r\nDefault Com Port : COM2\r\n", 1, 1},
        {"a leading blank is not the prefix", " Default Com Port : COM2\r\n", 1, 1},
        {"a long first line", "Default Com Port : COM2" + std::string(200, 'x') + "\n", 1, 2},
        {"a long first line hides the second",
         std::string(100, 'x') + "Default Com Port : COM2\r\nDefault Com Port : COM2\r\n", 1, 1},
        {"an empty file keeps the port", "", 2, 2},
        {"an empty line keeps the port", "\r\n", 2, 2},
        {"a missing file keeps COM1", std::nullopt, 1, 1},
        {"a missing file keeps COM2", std::nullopt, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(program::config_path());
        if (c.content) std::ofstream(program::config_path(), std::ios::binary) << *c.content;
        program::settings.com_port = c.start;
        program::read_config();
        EXPECT_EQ(program::settings.com_port, c.expected);
    }
}

TEST_F(Config, AnUnreadableConfigKeepsThePort)
{
    std::filesystem::create_directory(program::config_path());
    program::settings.com_port = 2;
    program::read_config();
    EXPECT_EQ(program::settings.com_port, 2);
}

TEST_F(Config, WriteReplacesTheWholeFile)
{
    std::ofstream(program::config_path(), std::ios::binary) << "Default Com Port : COM2\r\nsecond line\r\n";
    program::settings.com_port = 1;
    EXPECT_TRUE(program::write_config());
    std::ifstream in(program::config_path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "Default Com Port : COM1\r\n");
    program::settings.com_port = 7;  // anything but 2 is written as COM1
    EXPECT_TRUE(program::write_config());
    in = std::ifstream(program::config_path(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "Default Com Port : COM1\r\n");
}

}  // namespace
