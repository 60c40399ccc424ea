// The command line of the full screen: eep [--com1 DEVICE] [--com2 DEVICE]
// [--] [FILE].
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScreenArgs {
    std::optional<std::string> file;  // the first file named; any further one is ignored
    std::array<std::string, 2> com;   // --com1 and --com2, empty when not given
    bool help = false;                // --help or -h
    bool version = false;             // --version
};

// Reads the arguments after the program's name into a; "" when they are
// good, else what is wrong ("unknown option '--frobnicate'"). A word that
// looks like a command (lower-case letters, digits and dashes) and names no
// existing file is an unknown command; after "--" every word is a file.
std::string parse_screen_args(const std::vector<std::string>& args, ScreenArgs& a);

// The command nearest to a mistyped word: the only one it begins, else the
// one at most two edits (a swap of neighbours counts as one) away; "" when
// none is near.
std::string nearest_command(std::string_view word);

}  // namespace app
