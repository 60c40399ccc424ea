// The help of the commands on either system: the lines that name the
// system's own things are whole lines that fit a terminal like the rest.
#include <gtest/gtest.h>

#include <algorithm>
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

// Checks that text is whole lines, each of them HELP_WIDTH at most, and
// without empty_lines none of them empty (a paragraph).
void expect_lines_that_fit(std::string_view text, bool empty_lines)
{
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        EXPECT_LE(end - start, HELP_WIDTH) << text.substr(start, end - start);
        if (!empty_lines) {
            EXPECT_GT(end, start) << "an empty line inside a paragraph";
        }
    }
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
        expect_lines_that_fit(c.text, false);
    }
}

TEST(HelpWords, EveryCommandsDetailsFitTheTerminalAndEndTheirLines)
{
    for (const cli::CliCommand& c : cli::cli_commands()) {
        SCOPED_TRACE(std::string(c.name));
        expect_lines_that_fit(c.details, true);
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
