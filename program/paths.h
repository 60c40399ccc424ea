// Where the program's files live.
#pragma once

#include <string>
#include <string_view>

namespace program {

// Directory of the running program, ending in "/"; set once at start.
extern std::string program_dir;

// Sets program_dir from /proc/self/exe, else from argv0.
void find_program_dir(const char* argv0);

// Directory of EEP.CFG, ending in "/": EEP_HOME when set; else
// program_dir when an EEP.CFG is there (a portable copy); else
// $XDG_CONFIG_HOME/eep (by default ~/.config/eep), which may not exist yet:
// made_on_write is then true, and writing EEP.CFG creates it.
std::string config_dir(bool& made_on_write);
std::string config_dir();

// Where a help file of the program is: beside the program, else in
// ../share/eep/ beside it (an installed copy). When neither has it, the
// path beside the program, and looked says where it was looked for
// ("/usr/bin/ and /usr/share/eep/"); else looked is empty.
std::string find_help_file(std::string_view name, std::string& looked);

// The state directory ($XDG_STATE_HOME/eep, by default ~/.local/state/eep),
// created with mode 0700 when missing; ends in "/". Empty when it cannot be
// had; reason then says why ("DIR: REASON", or that neither variable is set).
std::string state_dir(std::string& reason);
std::string state_dir();

// Where the diagnostic dumps go: EEP_DUMP_DIR when set, else the state
// directory; ends in "/", empty when there is none.
std::string dump_dir();

// Creates a directory and its parents with the given mode; true when it
// exists afterwards, else false with errno set.
bool make_dirs(const std::string& path, unsigned mode);

}  // namespace program
