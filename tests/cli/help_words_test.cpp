// The help of the commands on either system: the lines that name the
// system's own things are whole lines that fit a terminal like the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/help_words.h"
#include "program/com_devices.h"

namespace {

// The widest line a help text has: it must fit an 80-column terminal with
// room to spare, as every paragraph of the help does.
constexpr std::size_t HELP_WIDTH = 76;

std::string program_help_text()
{
    std::FILE* f = std::tmpfile();
    if (!f) return {};
    cli::program_help(f);
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(HelpWords, EachSystemsTextIsWholeLinesThatFitTheTerminal)
{
    struct Case {
        const char* what;
        std::string_view text;
    } cases[] = {
        {"read's fleet", cli::read_fleet_words()},     {"diff's port", cli::diff_port_words()},
        {"backups' places", cli::backup_place_words()}, {"ports' list", cli::ports_list_words()},
        {"ports' --set", cli::ports_set_words()},       {"the stopped statuses", cli::stopped_status_words()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        EXPECT_EQ(c.text.back(), '\n');
        for (std::size_t start = 0, end; start < c.text.size(); start = end + 1) {
            end = c.text.find('\n', start);
            EXPECT_LE(end - start, HELP_WIDTH) << c.text.substr(start, end - start);
            EXPECT_GT(end, start) << "an empty line inside a paragraph";
        }
    }
}

TEST(HelpWords, EveryCommandsDetailsFitTheTerminalAndEndTheirLines)
{
    for (const cli::CliCommand& c : cli::cli_commands()) {
        SCOPED_TRACE(std::string(c.name));
        ASSERT_FALSE(c.details.empty());
        EXPECT_EQ(c.details.back(), '\n');
        for (std::size_t start = 0, end; start < c.details.size(); start = end + 1) {
            end = c.details.find('\n', start);
            EXPECT_LE(end - start, HELP_WIDTH) << c.details.substr(start, end - start);
        }
    }
}

TEST(HelpWords, TheProgramHelpNamesThisSystemsDefaultsAndStops)
{
    std::string help = program_help_text();
    std::string devices = "else " + program::default_device(1) + " and " + program::default_device(2) + ".\n";
    EXPECT_NE(help.find(devices), std::string::npos) << help;
    EXPECT_NE(help.find("a transfer\n" + std::string(cli::stopped_status_words())), std::string::npos) << help;
}

}  // namespace
