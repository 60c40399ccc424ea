/*
 * Turns the full screen's arguments into a ScreenArgs in one pass from left to right and stops at
 * the first error, whose text it returns. The first word that is not an option is checked for a
 * mistyped or misplaced command before it is taken as the file. Fields set before an error stay
 * set, so the returned text must be looked at first.
 */
#include "app/screen_args.h"

#include <algorithm>

#include "cli/cli.h"
#include "cli/nearest.h"
#include "os/files.h"

namespace app {

namespace {

bool looks_like_command(std::string_view w)
{
    if (w.empty() || w[0] < 'a' || w[0] > 'z') return false;
    return std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::string unknown_command(const std::string& word)
{
    // A command given after an option of the full screen ("eep --com1
    // /dev/ttyUSB0 read OUT.EEP") is known, but in the wrong place.
    if (cli::find_command(word)) return "the command '" + word + "' comes first: eep " + word + " [OPTIONS] ...";
    std::string text = "unknown command '" + word + "'";
    if (std::string near = nearest_command(word); !near.empty()) text += " (did you mean '" + near + "'?)";
    return text;
}

}  // namespace

std::string nearest_command(std::string_view word)
{
    std::vector<std::string_view> names;
    for (const cli::CliCommand& c : cli::cli_commands()) names.push_back(c.name);
    return cli::nearest_name(word, names);
}

std::string parse_screen_args(const std::vector<std::string>& args, ScreenArgs& a)
{
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        // A lone "-" and an empty word are too short for an option and count as file words.
        if (options_end || w.size() < 2 || w[0] != '-') {
            // With no such file present, "raed" is refused here, while "./raed" and "RADIO.EEP"
            // pass as files.
            if (!options_end && !a.file && looks_like_command(w) && !os::exists(w)) return unknown_command(w);
            if (!a.file) a.file = w;
            continue;
        }
        if (w == "--") {
            options_end = true;
        } else if (w == "--help" || w == "-h") {
            a.help = true;
        } else if (w == "--version") {
            a.version = true;
        } else if (w == "--com1" || w == "--com2") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return w + " needs a device";
            // Stepping i takes the device unexamined: "--com1 --help" makes "--help" the device.
            a.com[w == "--com1" ? 0 : 1] = args[++i];
        } else if (w.starts_with("--com1=") || w.starts_with("--com2=")) {
            // The prefix has 7 characters: "--com2=/dev/ttyS1" gives "/dev/ttyS1", and w[5] is
            // '2', so index 1.
            std::string device = w.substr(7);
            if (device.empty()) return w.substr(0, 6) + " needs a device";
            a.com[w[5] == '1' ? 0 : 1] = device;
        } else {
            std::string text = "unknown option '" + w + "'";
            if (std::string near = cli::nearest_option(w, {"--com1", "--com2", "--help", "--version"}); !near.empty())
                text += " (did you mean '" + near + "'?)";
            return text;
        }
    }
    return "";
}

}  // namespace app
