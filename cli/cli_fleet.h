// eep read and eep write on several ports at once: the ports of the
// command line, the read's file names, and the fleet read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_transfer.h"
#include "cli/summary_json.h"
#include "serial/port_finder.h"

namespace cli {

// Whether the command line names several radios: --port more than once, or
// --ports-from.
bool is_fleet(const CliArgs& args);

// With --json, what the JSON summary of command tells of the run (file: the
// table written, or what is read into); nothing without it.
std::optional<SummaryRun> summary_run(const CliArgs& args, const char* command, const std::string& file);

// The devices of --port (each time it is given) and of --ports-from FILE
// (one a line; empty lines and lines starting with # are skipped), in that
// order. False after the message, with status set.
bool fleet_ports(const CliArgs& args, std::vector<std::string>& devices, int& status);

// The name of a port in a fleet, as its image backups carry it: the name of
// the device that stays when the cable is plugged in again (its
// /dev/serial/by-id name) where there is one, else the device's own name
// ("ttyUSB0", "pts-3" for /dev/pts/3, "radio-a" for a link of the user's,
// COM5); for a network port its host and port ("shack-2000" for
// rfc2217://shack:2000). known: the machine's serial devices.
std::string port_name(const std::string& device, const std::vector<serial::SerialDevice>& known);

// The name of the file a port is read into: its port_name, with "-port"
// after a name that is a device of the system whatever its folder (on
// Windows COM5.EEP would be COM5 itself).
std::string port_file_name(const std::string& device, const std::vector<serial::SerialDevice>& known);

// How many image backups the folder keeps after a fleet of that many
// ports: every one of its run's beside the usual number of older ones.
std::size_t fleet_backups_kept(std::size_t ports);

// A port of a fleet on device (as COM1): its image backups carry its
// port_name, so that each can be found again, and the folder keeps every
// image backup of a fleet of that many ports. known: the machine's serial
// devices (serial::serial_device_names), gathered once for the whole fleet.
// writer: where its writes keep their backups (made for
// fleet_backups_kept(ports); nullptr: each at once).
JobPort fleet_port(const std::string& device, const std::vector<serial::SerialDevice>& known, std::size_t ports,
                   program::BackupWriter* writer = nullptr);

// The writes of a fleet into the radios on devices: the writer that keeps
// their image backups off the fleet's loop, with the new files of one
// backup for each radio made ahead, and the port of each device, of which
// only the first's writes leave the dumps of the image sent.
struct FleetWrites {
    explicit FleetWrites(const std::vector<std::string>& devices);
    program::BackupWriter backups;
    std::map<std::string, JobPort> ports;  // by device
};

// eep read --port A --port B ... DIR: each radio into DIR/NAME.EEP.
int read_fleet(const CliArgs& args, int timeout_s);

}  // namespace cli
