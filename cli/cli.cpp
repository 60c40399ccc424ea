/*
 * Turns argv into the run of one command. run_command answers --help and --version itself, looks
 * the first word up in the table of cli_commands and passes the line to run, which splits the
 * words into options and operands, checks them against the command's table entry and only then
 * calls its function with a CliArgs. Each refusal returns through usage_error before that call, so
 * a bad line starts no work. Help goes to the stream it is given, messages to standard error
 * through say. A return of -1 tells the caller that no command was named.
 */
#include "cli/cli.h"

#include <cstdio>

#include "cli/cli_transfer.h"
#include "cli/help_words.h"
#include "cli/nearest.h"
#include "os/printable.h"
#include "os/standard_streams.h"
#include "program/com_devices.h"

namespace cli {

const std::string_view eep_version = EEP_VERSION;

// Empty both for an option that was not given and for a flag that was, so a flag has to be asked
// for with has.
std::string CliArgs::get(std::string_view name) const
{
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

std::vector<std::string> CliArgs::all(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [n, v] : given)
        if (n == name) values.push_back(v);
    return values;
}

void say(std::string_view text)
{
    // A message may carry a name or a field from outside: each of its lines
    // goes out with its control characters written out.
    std::string out;
    // Split before os::printable so that the line breaks survive it: "a\nb" goes out as two lines.
    // A text that ends in a newline gets an empty line after it, since pos may then equal the
    // size, which substr accepts.
    for (std::size_t pos = 0;;) {
        std::size_t nl = text.find('\n', pos);
        out += os::printable(text.substr(pos, nl == std::string_view::npos ? nl : nl - pos)) + "\n";
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    os::write_text(stderr, out);
}

namespace {

// Writes by length, as a string_view need not end in a null character. Control characters go out
// as they are, unlike in say.
void print(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

std::string usage_line(const CliCommand& c)
{
    std::string s = "usage: eep " + std::string(c.name);
    if (!c.options.empty()) s += " [OPTIONS]";
    if (!c.operands.empty()) s += " " + std::string(c.operands);
    return s + "\n";
}

void command_help(const CliCommand& c, std::FILE* out)
{
    print(out, usage_line(c) + "\n" + std::string(c.summary) + "\n");
    if (!c.details.empty()) print(out, "\n" + std::string(c.details));
    print(out, "\nOptions:\n");
    for (const CliOption& o : c.options) {
        std::string head = std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        // "--com1 DEVICE" has 13 characters and is padded to 20. A head of 20 or more, such as the
        // 24 of "--write-default-settings", would touch its help, so that goes on the next line,
        // indented by 22: the two leading spaces plus the column.
        if (head.size() < 20) head.resize(20, ' ');
        else head += "\n" + std::string(22, ' ');
        print(out, "  " + head + std::string(o.help) + "\n");
    }
    print(out, "  --help              this text\n");
    print(out, "  --version           the version of eep\n");
}

constexpr std::string_view PROGRAM_USAGE =
    "usage: eep [--com1 DEVICE] [--com2 DEVICE] [FILE]\n"
    "       eep COMMAND [OPTIONS] ARGUMENTS\n";

const CliOption* find_option(const CliCommand& c, std::string_view name)
{
    for (const CliOption& o : c.options)
        if (o.name == name) return &o;
    return nullptr;
}

std::string unknown_option(const CliCommand& c, const std::string& word)
{
    std::vector<std::string_view> names = {"--help", "--version"};
    for (const CliOption& o : c.options) names.push_back(o.name);
    std::string text = "unknown option '" + word + "'";
    if (std::string near = nearest_option(word, names); !near.empty()) text += " (did you mean '" + near + "'?)";
    return text;
}

// Whether the command does nothing without an argument: its usage line
// names an operand that is not in brackets (eep write IN.EEP), or the
// sides it compares (eep diff [A] [B]).
bool needs_arguments(const CliCommand& c)
{
    return c.min_operands > 0 || (!c.operands.empty() && c.operands[0] != '[') || c.name == "diff";
}

// The option a short one with its value attached names: -oOUT is -o OUT.
const CliOption* attached_value(const CliCommand& c, std::string& word, std::string& value)
{
    // A bare "-o" is left to take the next argument. word and value change only on a match, so any
    // other word reaches the lookup and the error text whole.
    if (word.size() <= 2 || word.starts_with("--")) return nullptr;
    const CliOption* o = find_option(c, word.substr(0, 2));
    if (!o || o->value.empty()) return nullptr;
    value = word.substr(2);
    word.resize(2);
    return o;
}

int run(const CliCommand& c, int argc, char** argv)
{
    if (argc == 2 && needs_arguments(c)) {
        std::string missing(c.operands);
        // The brackets mark optional operands in the usage line only: diff's "[A] [B]" is reported
        // as "missing A B".
        std::erase_if(missing, [](char ch) { return ch == '[' || ch == ']'; });
        return usage_error(&c, "missing " + missing);
    }
    CliArgs args;
    bool options_end = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // A lone "-" is shorter than two characters and so counts as an operand, which is how
        // commands receive standard input as a file.
        if (options_end || a.size() < 2 || a[0] != '-') {
            args.operands.push_back(a);
            args.given.emplace_back("", a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            command_help(c, stdout);
            return EXIT_DONE;
        }
        if (a == "--version") {
            program_version(stdout);
            return EXIT_DONE;
        }
        std::string value;
        bool inline_value = false;
        const CliOption* o = attached_value(c, a, value);
        if (o) {
            inline_value = true;
        } else if (std::size_t eq = a.find('='); eq != std::string::npos && a.starts_with("--")) {
            // Cut at the first '=', so a value may contain more of them: --port=a=b gives "a=b".
            value = a.substr(eq + 1);
            a.resize(eq);
            inline_value = true;
        }
        if (!o) o = find_option(c, a);
        if (!o) return usage_error(&c, unknown_option(c, a));
        if (o->value.empty()) {
            // inline_value rather than value is tested, so that "--json=" with nothing after it is
            // refused too.
            if (inline_value) return usage_error(&c, a + " takes no value");
        } else if (!inline_value) {
            if (i + 1 >= argc) return usage_error(&c, a + " needs " + std::string(o->value));
            // The next word is taken whatever it looks like: in "--com1 --help" the value is
            // "--help" and no help is printed.
            value = argv[++i];
        }
        // An empty DEVICE would leave the port to the environment or
        // EEP.CFG, and an empty file name names nothing.
        if (!o->value.empty() && value.empty()) return usage_error(&c, a + " needs " + std::string(o->value));
        if (args.has(a) && !o->repeats) return usage_error(&c, a + " is given twice");
        // For a repeated option the last value replaces the earlier one here; given keeps them all
        // in order, and all reads them from there.
        args.options[a] = value;
        args.given.emplace_back(a, value);
    }
    int n = static_cast<int>(args.operands.size());
    if (n < c.min_operands) return usage_error(&c, "missing " + std::string(c.operands));
    // Operand number max_operands, counted from 0, is the first one too many, and n > max_operands
    // ensures it exists: "eep show A B" names B.
    if (n > c.max_operands) return usage_error(&c, "too many arguments (" + args.operands[static_cast<std::size_t>(c.max_operands)] + ")");
    int status = c.run(args);
    // A transfer a signal stopped has told its summary; the status says
    // which signal it was, not a failure.
    if (int sig = os::stopping_signal(); sig != 0) return 128 + sig;
    return status;
}

}  // namespace

const CliCommand* find_command(std::string_view name)
{
    for (const CliCommand& c : cli_commands())
        if (c.name == name) return &c;
    return nullptr;
}

// Returns the status so that a caller can end with "return usage_error(...)". A null c stands for
// a line without a command and selects the general usage text.
int usage_error(const CliCommand* c, const std::string& text)
{
    std::string name = c ? "eep " + std::string(c->name) : std::string("eep");
    say(name + ": " + text);
    print(stderr, c ? usage_line(*c) : std::string(PROGRAM_USAGE));
    say("Try '" + name + " --help'.");
    return EXIT_USAGE;
}

void program_help(std::FILE* out)
{
    print(out, PROGRAM_USAGE);
    print(out,
          "\n"
          "Without a command eep opens its full screen, with FILE (a channel-table\n"
          "file) loaded when given. --com1 and --com2 name the serial devices of\n"
          "COM1 and COM2 for this run; without them EEP_COM1 and EEP_COM2, else the\n"
          "devices EEP.CFG remembers (see eep ports), else " +
              program::default_device(1) + " and " + program::default_device(2) + ".\n"
          "\n"
          "Commands run without the full screen and report on standard error:\n");
    for (const CliCommand& c : cli_commands()) {
        std::string name(c.name);
        // Pads to the summary column, but would also cut a name over 12 characters; the longest
        // now, export-csv and import-csv, have 10.
        name.resize(12, ' ');
        print(out, "  " + name + std::string(c.summary) + "\n");
    }
    print(out,
          "\n"
          "  --help      this text; eep COMMAND --help describes a command\n"
          "  --version   the version of eep\n"
          "\n"
          "Exit status: 0 done, 1 the work failed, 2 a bad command line; a transfer\n" +
              std::string(stopped_status_words()) +
          "A file whose name is a command or starts with a dash opens as ./NAME or\n"
          "after --: eep -- NAME.\n");
}

void program_version(std::FILE* out) { print(out, "eep " + std::string(eep_version) + "\n"); }

int run_command(int argc, char** argv)
{
    if (argc < 2) return -1;
    // Tables go in and out through standard input and output byte for byte,
    // and every line ends as on Linux, whichever system it runs on.
    os::binary_standard_streams();
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        program_help(stdout);
        return EXIT_DONE;
    }
    if (first == "--version") {
        program_version(stdout);
        return EXIT_DONE;
    }
    const CliCommand* c = find_command(first);
    // A first word that is no command, such as a file name, ends here as -1 with nothing printed.
    return c ? run(*c, argc, argv) : -1;
}

}  // namespace cli
