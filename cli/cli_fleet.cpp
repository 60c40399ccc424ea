#include "cli/cli_fleet.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "cli/cli_output.h"
#include "cli/cli_transfer.h"
#include "cli/fleet.h"
#include "file/load_file.h"
#include "file/output_file.h"
#include "os/atomic_write.h"
#include "os/files.h"
#include "os/folder.h"
#include "os/open_files.h"
#include "os/printable.h"
#include "serial/net_address.h"

namespace cli {

namespace {

// A list of ports is a few lines; a larger file is no such list.
constexpr std::size_t PORTS_FILE_MAX = 64 * 1024;
// The descriptors a fleet holds beside one for each port: the standard
// streams, the signal pipe, and the table, dump and backup files of the
// moment.
constexpr std::size_t FILES_BESIDE_PORTS = 32;

// The devices --ports-from names; false after the message.
bool ports_from(const std::string& name, std::vector<std::string>& devices)
{
    std::string text, reason;
    os::Fd fd = os::open_for_reading(name, os::Special::through, reason);
    bool more = false;
    if (!fd || !os::read_all(fd.get(), text, PORTS_FILE_MAX, more, reason)) {
        say("eep: " + file::name_and_reason(name, reason));
        return false;
    }
    if (more) {
        say("eep: " + name + ": it holds more than 64 KB, which no list of ports does");
        return false;
    }
    std::size_t before = devices.size();
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        std::size_t first = line.find_first_not_of(" \t\r"), last = line.find_last_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        devices.push_back(line.substr(first, last - first + 1));
    }
    if (devices.size() == before) {
        say("eep: " + name + ": it names no port (one device a line)");
        return false;
    }
    return true;
}

// DIR of a fleet read: a directory, or a name one can be made at. "-"
// (standard output) holds one file, not one for each radio. False after the
// message, with status set.
bool fleet_directory_usable(const std::string& dir, int& status)
{
    status = EXIT_USAGE;
    if (dir == "-") {
        say("eep read: several radios are read into a directory, one file each; '-' (standard output) is none");
        return false;
    }
    status = EXIT_FAILED;
    if (os::exists(dir) && !file::is_directory(dir)) {
        say("eep: " + file::name_and_reason(dir, "it is not a directory"));
        return false;
    }
    return true;
}

// A radio's file in DIR: a regular file or none yet. A FIFO or a device
// there would hold the read up after the radio was read.
bool fleet_output_usable(const std::string& path)
{
    std::string reason = os::check_writable(path, os::Special::refuse);
    if (!reason.empty()) say("eep: " + file::name_and_reason(path, reason));
    return reason.empty();
}

}  // namespace

bool is_fleet(const CliArgs& args) { return args.all("--port").size() > 1 || args.has("--ports-from"); }

std::optional<SummaryRun> summary_run(const CliArgs& args, const char* command, const std::string& file)
{
    if (!args.has("--json")) return std::nullopt;
    return SummaryRun{command, file, args.has("--repeat"), args.has("--verify"), args.has("--diff"),
                      args.has("--keep-settings")};
}

bool fleet_ports(const CliArgs& args, std::vector<std::string>& devices, int& status)
{
    status = EXIT_USAGE;
    if (args.has("--com1") || args.has("--com2")) {
        say("eep: --com1 and --com2 name one radio; give the ports of several with --port or --ports-from");
        return false;
    }
    devices = args.all("--port");
    if (args.has("--ports-from") && !ports_from(args.get("--ports-from"), devices)) {
        status = EXIT_FAILED;
        return false;
    }
    // The port named twice that comes first, among a thousand without
    // comparing each with each.
    std::map<std::string_view, std::size_t> first;
    std::size_t twice = devices.size();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (auto [at, fresh] = first.emplace(devices[i], i); !fresh) twice = std::min(twice, at->second);
    if (twice < devices.size()) {
        say("eep: the port " + os::printable(devices[twice]) + " is given twice");
        return false;
    }
    // Every port is open at once: the descriptors must be there before the
    // first opens, not missing at the thousandth.
    if (std::string why = os::allow_open_files(devices.size() + FILES_BESIDE_PORTS); !why.empty()) {
        say("eep: " + std::to_string(devices.size()) + " ports cannot be open at once: " + why);
        status = EXIT_FAILED;
        return false;
    }
    return true;
}

std::string port_name(const std::string& device, const std::vector<serial::SerialDevice>& known)
{
    namespace fs = std::filesystem;
    if (serial::NetAddress net; serial::is_network_port(device) && serial::parse_net_address(device, net).empty())
        return serial::net_port_name(net);
    if (device.starts_with("/dev/serial/")) return fs::path(device).filename().string();
    for (const serial::SerialDevice& d : known)
        if (serial::names_device(device, d)) return fs::path(d.path()).filename().string();
    std::string name = fs::path(device).filename().string();
    if (device.starts_with("/dev/") && device.find('/', 5) != std::string::npos) {
        name = device.substr(5);  // /dev/pts/3: pts-3
        for (char& c : name)
            if (c == '/') c = '-';
    }
    return name.empty() ? "port" : name;
}

std::string port_file_name(const std::string& device, const std::vector<serial::SerialDevice>& known)
{
    // COM5.EEP would be the port itself on Windows: COM5-port.EEP.
    std::string name = port_name(device, known);
    return os::names_a_device(name) ? name + "-port" : name;
}

// Each radio may leave two image backups (a read's and a write's).
std::size_t fleet_backups_kept(std::size_t ports) { return program::BACKUPS_KEPT + 2 * ports; }

JobPort fleet_port(const std::string& device, const std::vector<serial::SerialDevice>& known, std::size_t ports,
                   program::BackupWriter* writer)
{
    JobPort port{device, 1, port_name(device, known)};
    port.backups_kept = fleet_backups_kept(ports);
    port.backup_writer = writer;
    return port;
}

FleetWrites::FleetWrites(const std::vector<std::string>& devices) : backups(fleet_backups_kept(devices.size()))
{
    // Each radio's write keeps its backup once the radio has told what it
    // holds: the backups' new files are made while it tells.
    backups.prepare(program::BackupFolder::IMAGES, devices.size());
    const std::vector<serial::SerialDevice> known = serial::serial_device_names();
    for (const std::string& device : devices) {
        JobPort port = fleet_port(device, known, devices.size(), &backups);
        port.write_dumps = device == devices.front();
        ports.emplace(device, std::move(port));
    }
}

int read_fleet(const CliArgs& args, int timeout_s)
{
    int status = EXIT_USAGE;
    std::vector<std::string> devices;
    if (!fleet_ports(args, devices, status)) return status;
    if (args.has("--image")) {
        say("eep read: --image keeps the image of one radio; with several, each read keeps its image backup "
            "(see eep backups)");
        return EXIT_USAGE;
    }
    std::string dir = args.operands[0];
    if (!fleet_directory_usable(dir, status)) return status;
    std::vector<serial::SerialDevice> known = serial::serial_device_names();
    std::map<std::string, std::string> out_of, device_of;  // device to file, file to device
    for (const std::string& d : devices) {
        std::string out = os::in_folder(dir, port_file_name(d, known) + ".EEP");
        if (auto other = device_of.find(out); other != device_of.end()) {
            say("eep read: " + os::printable(other->second) + " and " + os::printable(d) + " would both be read into " +
                os::printable(out));
            return EXIT_USAGE;
        }
        device_of[out] = d;
        out_of[d] = out;
    }
    // A DIR this command makes is taken away again when no radio was read
    // into it: a command that fails leaves nothing behind.
    bool made = !file::is_directory(dir);
    if (std::string why = made ? os::make_folder(dir) : std::string(); !why.empty()) {
        say("eep: " + file::name_and_reason(dir, why));
        return EXIT_FAILED;
    }
    auto unmake = [&] {
        if (made) os::remove_empty_folder(dir);  // only while it is empty
    };
    for (const std::string& d : devices)
        if (!fleet_output_usable(out_of[d])) {
            unmake();
            return EXIT_FAILED;
        }
    say("Reading " + std::to_string(devices.size()) + " radios at once into " + os::in_folder(dir, ""));
    int outcome = run_fleet(devices, [&](const std::string& device, const InterruptGuard& guard, Voice voice) {
        return read_job(args, fleet_port(device, known, devices.size()), out_of[device], timeout_s, guard, std::move(voice));
    }, "read", [&] {
        std::optional<SummaryRun> run = summary_run(args, "read", dir);
        if (run) run->files = out_of;
        return run;
    }());
    unmake();
    return outcome;
}

}  // namespace cli
