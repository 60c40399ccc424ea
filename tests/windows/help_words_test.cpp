// The help of eep.exe names Windows' own things: COM ports by their names,
// the places under %LOCALAPPDATA%, the console's stops; nothing of Linux's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "support/file_contents.h"

namespace {

// Gives cli::program_help a temporary file to write to and reads that file back as a string. The
// result is empty when no temporary file can be made.
std::string program_help_text()
{
    std::FILE* f = std::tmpfile();
    if (!f) return {};
    cli::program_help(f);
    std::string text = test::contents(f);
    std::fclose(f);
    return text;
}

// Every help text: the program's, then each command's details and options.
std::string every_help()
{
    std::string all = program_help_text();
    for (const cli::CliCommand& c : cli::cli_commands()) {
        all += c.details;
        // The newline keeps one option's last word and the next one's first from joining into a
        // false match, and gives each help text its own line for the failure message.
        for (const cli::CliOption& o : c.options) all += std::string(o.help) + "\n";
    }
    return all;
}

TEST(WindowsHelp, NamesNothingOfLinux)
{
    std::string all = every_help();
    // The newline before cp ties it to the start of a line, so words that merely contain "cp " do
    // not count.
    for (std::string_view word : {"/dev", "tty", "~/", "$XDG", "XDG_", "SIGTERM", "SIGHUP", "dialout", "by-id",
                                  "\ncp ", ".local", ".config"}) {
        std::size_t at = all.find(word);
        // On a hit the message shows up to 80 characters from the start of its line. On the first
        // line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
        EXPECT_EQ(at, std::string::npos) << "'" << word << "' in: "
                                         << all.substr(at == std::string::npos ? 0 : all.rfind('\n', at) + 1, 80);
    }
}

TEST(WindowsHelp, NamesTheDefaultsPlacesAndStopsOfWindows)
{
    struct Case {
        std::string_view command;  // "" for eep --help
        std::string_view words;
    } cases[] = {
        {"", "else COM1 and COM2.\n"},
        {"", "stopped by Ctrl-C or Ctrl-Break exits 130, by closing the console 129.\n"},
        {"read", "DIR\\NAME.EEP, NAME the port's name (COM3)"},
        {"read", "Ctrl-Break and closing the console window stop every transfer"},
        {"diff", "eep diff MINE.EEP --port COM3.\n"},
        {"backups", "in %LOCALAPPDATA%\\eep. "},
        {"backups", "\ncopy %LOCALAPPDATA%\\eep\\backups\\files\\20250101-120000-MINE.EEP MINE.EEP\n"},
        {"ports", "every COM port of the machine"},
        {"ports", "(COM3, say; an empty DEVICE forgets it)"},
    };
    std::string program = program_help_text();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ": " + std::string(c.words));
        // Null stands for the program's own help; the assertion below stops at a command name that
        // find_command does not know.
        const cli::CliCommand* command = c.command.empty() ? nullptr : cli::find_command(c.command);
        ASSERT_TRUE(c.command.empty() || command);
        const std::string& text = command ? command->details : program;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
}

}  // namespace
