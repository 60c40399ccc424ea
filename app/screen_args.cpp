#include "app/screen_args.h"

#include <algorithm>
#include <sys/stat.h>

#include "app/cli.h"

namespace app {

namespace {

bool looks_like_command(std::string_view w)
{
    if (w.empty() || w[0] < 'a' || w[0] > 'z') return false;
    return std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string unknown_command(const std::string& word)
{
    // A command given after an option of the full screen ("eep --com1
    // /dev/ttyUSB0 read OUT.EEP") is known, but in the wrong place.
    if (find_command(word)) return "the command '" + word + "' comes first: eep " + word + " [OPTIONS] ...";
    std::string text = "unknown command '" + word + "'";
    if (std::string near = nearest_command(word); !near.empty()) text += " (did you mean '" + near + "'?)";
    return text;
}

}  // namespace

std::string nearest_command(std::string_view word)
{
    std::string best;
    int starting = 0;  // commands that begin with the word
    for (const CliCommand& c : cli_commands())
        if (word.size() >= 2 && c.name.starts_with(word) && ++starting == 1) best = c.name;
    if (starting == 1) return best;
    best.clear();
    std::size_t best_d = 3;  // at most two edits away
    for (const CliCommand& c : cli_commands()) {
        std::size_t d = edit_distance(word, c.name);
        if (d < best_d && d < c.name.size()) {
            best_d = d;
            best = c.name;
        }
    }
    return best;
}

std::string parse_screen_args(const std::vector<std::string>& args, ScreenArgs& a)
{
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (options_end || w.size() < 2 || w[0] != '-') {
            if (!options_end && !a.file && looks_like_command(w) && !exists(w)) return unknown_command(w);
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
            a.com[w == "--com1" ? 0 : 1] = args[++i];
        } else if (w.starts_with("--com1=") || w.starts_with("--com2=")) {
            std::string device = w.substr(7);
            if (device.empty()) return w.substr(0, 6) + " needs a device";
            a.com[w[5] == '1' ? 0 : 1] = device;
        } else {
            return "unknown option '" + w + "'";
        }
    }
    return "";
}

}  // namespace app
