// Where the program's files live.
#pragma once

#include <string>
#include <string_view>

namespace program {

// Directory of the running program, ending in "/"; set once at start.
extern std::string program_dir;

// Sets program_dir from /proc/self/exe, else from argv0.
void find_program_dir(const char* argv0);

// program_dir followed by name.
std::string default_dir(std::string_view name);

// Directory of EEP.CFG: EEP_HOME when set, else program_dir (ends in "/").
std::string config_dir();

// The state directory ($XDG_STATE_HOME/eep, by default ~/.local/state/eep),
// created with mode 0700 when missing; ends in "/". Empty when it cannot be
// had.
std::string state_dir();

// Where the diagnostic dumps go: EEP_DUMP_DIR when set, else the state
// directory; ends in "/", empty when there is none.
std::string dump_dir();

// Creates a directory and its parents with the given mode; true when it
// exists afterwards.
bool make_dirs(const std::string& path, unsigned mode);

}  // namespace program

namespace program {

// The device of COM1 (port 1) or COM2 (port 2): a --com1/--com2 option,
// else EEP_COM1/EEP_COM2, else /dev/ttyS0 and /dev/ttyS1.
std::string com_device(int port);
// Set by the command-line options.
void set_com_device(int port, std::string device);
// Forgets the devices the options set.
void reset_com_devices();

}  // namespace program
