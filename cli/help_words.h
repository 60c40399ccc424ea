// The lines of the command-line help that name the system's own things:
// its device names, the places of its backups, the stops it has. Each text
// is whole lines, each ending in a line end; the rest of the help is the
// same on every system.
#pragma once

#include <string_view>

namespace cli {

// eep read --help: a read of several ports at once, the names their files
// get, and what stops it.
std::string_view read_fleet_words();
// eep diff --help: the line of the example with a radio's port.
std::string_view diff_port_words();
// A fleet's port as its backups' names show it: ttyUSB0, COM3 on Windows.
std::string_view fleet_port_name_words();
// eep backups --help: where the backup folders are and how a file is put
// back from one.
std::string_view backup_place_words();
// eep ports --help: what the list holds, and what --set takes for DEVICE.
std::string_view ports_list_words();
std::string_view ports_set_words();
// eep --help: the exit statuses of a transfer that was stopped.
std::string_view stopped_status_words();

}  // namespace cli
