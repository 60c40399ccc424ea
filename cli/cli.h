// The headless commands: `eep COMMAND ...` does one job without the full
// screen, says what it does on standard error and ends with an exit status.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

constexpr int EXIT_DONE = 0;    // the work succeeded
constexpr int EXIT_FAILED = 1;  // the work failed; the reason was printed
constexpr int EXIT_USAGE = 2;   // a bad command line

// The version `eep --version` prints.
extern const std::string_view eep_version;

// One option of a command.
struct CliOption {
    std::string_view name;     // "--image"
    std::string_view value;    // what it takes ("FILE"), empty for a flag
    std::string_view help;
    bool repeats = false;      // may be given more than once
};

// A command line after its options were taken out.
struct CliArgs {
    std::map<std::string, std::string, std::less<>> options;  // given options (the last value); flags map to ""
    std::vector<std::string> operands;
    // Every option and operand in the order given: {name, value}, or
    // {"", operand}.
    std::vector<std::pair<std::string, std::string>> given;
    bool has(std::string_view name) const { return options.find(name) != options.end(); }
    std::string get(std::string_view name) const;
    // Every value of an option that repeats, in order.
    std::vector<std::string> all(std::string_view name) const;
};

struct CliCommand {
    std::string_view name;      // "read"
    std::string_view operands;  // "OUT.EEP", for the usage line
    std::string_view summary;   // one line for `eep --help`
    std::string details;        // the rest of `eep COMMAND --help`
    std::vector<CliOption> options;
    int min_operands = 0, max_operands = 0;
    int (*run)(const CliArgs&) = nullptr;
};

// The commands, in the order `eep --help` lists them.
const std::vector<CliCommand>& cli_commands();
// The command called name, or nullptr when there is none.
const CliCommand* find_command(std::string_view name);

// Runs the command that argv names and returns its exit status; -1 when the
// first argument is no command and no --help/--version, so the full screen
// opens. The program's directory is found first (program::find_program_dir).
int run_command(int argc, char** argv);

// The text of `eep --help`, and the line of `eep --version`.
void program_help(std::FILE* out);
void program_version(std::FILE* out);

// Reports a bad command line on standard error: "eep COMMAND: text" (or
// "eep: text" without a command), the usage line and where to read more.
// Returns EXIT_USAGE.
int usage_error(const CliCommand* c, const std::string& text);

// What the commands print on standard error: a line of what is being done,
// and a message the screens would show in an error panel.
void say(std::string_view text);

// The commands themselves (each in its own file).
int cli_read(const CliArgs& args);
int cli_write(const CliArgs& args);
int cli_check(const CliArgs& args);
int cli_export_csv(const CliArgs& args);
int cli_import_csv(const CliArgs& args);
int cli_convert(const CliArgs& args);
int cli_backups(const CliArgs& args);
int cli_show(const CliArgs& args);
int cli_diff(const CliArgs& args);
int cli_sort(const CliArgs& args);
int cli_pack(const CliArgs& args);
int cli_ports(const CliArgs& args);

}  // namespace cli
