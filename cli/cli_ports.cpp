// eep ports: the serial devices of the machine and the COM port each is;
// with --set, the device EEP.CFG keeps for a COM port.
#include <algorithm>
#include <cstdio>

#include "cli/cli.h"
#include "cli/device_path.h"
#include "os/printable.h"
#include "cli/cli_output.h"
#include "cli/cli_json.h"
#include "cli/json.h"
#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "serial/net_address.h"
#include "serial/port_finder.h"

namespace cli {

namespace {

std::string com_name(int port) { return "COM" + std::to_string(port); }

// Where a COM port is, and why, for the lines after the list.
std::string com_line(const program::ComDevices& devices, int port, const std::vector<serial::SerialDevice>& found)
{
    program::ComDevice c = program::com_device_of(devices, port);
    std::string line = com_name(port) + " is " + os::printable(c.path) + " (" + program::source_name(port, c.source) + ")";
    // Answered before the search: found lists the serial devices of this machine, so a network
    // port would be reported as missing from them.
    if (serial::is_network_port(c.path)) return line + ", a port on the network";
    bool here = false;
    for (const serial::SerialDevice& d : found) here = here || serial::names_device(c.path, d);
    if (!here) line += ", which is not among them";
    return line;
}

// Checks the port, then the device, and touches the configuration only after both have passed. A
// device that comes out empty skips its checks and leaves the port without one in the file.
int set_device(const CliArgs& args)
{
    std::string com = args.get("--set");
    // Only the spellings all in lower or all in upper case count, so "Com1" gives 0 and is
    // refused. 0 can mean "neither" because the ports are 1 and 2.
    int port = com == "com1" || com == "COM1" ? 1 : com == "com2" || com == "COM2" ? 2 : 0;
    if (port == 0) return usage_error(find_command("ports"), "--set takes com1 or com2, not '" + com + "'");
    if (args.operands.empty()) return usage_error(find_command("ports"), "--set " + com + " needs a DEVICE");
    std::string device = full_device_path(args.operands[0]);
    // For messages only: the checks and the configuration use device itself, with its characters
    // as given.
    std::string shown = os::printable(device);
    if (!device.empty()) {
        if (base::Status kept = program::check_device_path(device); !kept) {
            say("eep ports: " + kept.error().text);
            return EXIT_FAILED;
        }
        // net is needed only for the call; what counts is the reason returned. An address that
        // does not parse ends the command, while a local device that is absent gets a remark and
        // is kept, so a port can be set before its adapter is plugged in.
        if (serial::NetAddress net; serial::is_network_port(device)) {
            // Whether the server is there now is for the transfer to find.
            if (std::string why = serial::parse_net_address(device, net); !why.empty()) {
                say("eep ports: " + shown + ": " + why);
                return EXIT_FAILED;
            }
        } else if (std::string amiss = serial::absent_device(device); !amiss.empty()) {
            say("eep ports: " + shown + " " + amiss + "; kept all the same");
        }
    }
    // The port the file names stays as it is.
    std::int16_t com_port = 1;
    program::ComDevices devices;
    // Read before the change because save_config is handed both values again: without this,
    // setting COM1 would save the initial com_port and an empty entry for COM2 over what the file
    // held.
    program::read_config(com_port, devices);
    program::remember_device(devices, port, device);
    if (base::Status saved = program::save_config(com_port, devices); !saved) {
        say("eep ports: " + saved.error().text);
        return EXIT_FAILED;
    }
    std::string cfg = program::config_path();
    if (device.empty()) say(com_name(port) + " has no device in " + cfg + " now");
    else say(com_name(port) + " is now " + shown + ", kept in " + cfg);
    // Asked again after the change, because another source can take precedence over the file. When
    // the path in effect is not the one just saved, the user learns which source names it;
    // otherwise the new setting would seem to have no effect.
    program::ComDevice now = program::com_device_of(devices, port);
    if (!device.empty() && now.path != device)
        say(program::source_name(port, now.source) + " names " + os::printable(now.path) + " and wins while it is set");
    return EXIT_DONE;
}

// One line per device in columns that line up: the stable name ("-" for a
// device without one; no column on a system without them), the node as
// the user knows it, then what else there is to say of it.
std::string ports_text(const program::ComDevices& devices, const std::vector<serial::SerialDevice>& found)
{
    bool stable_column = serial::has_stable_names();
    // Starts at 1, the width of the "-" that stands for a missing stable name.
    std::size_t stable_width = 1, node_width = 0;
    // The names as printed: control characters written out.
    for (const serial::SerialDevice& d : found) {
        stable_width = std::max(stable_width, os::printable(d.stable).size());
        node_width = std::max(node_width, os::printable(d.shown_node()).size());
    }
    std::string text;
    for (const serial::SerialDevice& d : found) {
        std::string stable = d.stable.empty() ? "-" : os::printable(d.stable), node = os::printable(d.shown_node());
        // Pads with spaces up to the widest name: 5 characters under a width of 7 gain two. The
        // widths were measured on the same printable text, so resize cuts nothing off.
        stable.resize(stable_width, ' ');
        node.resize(node_width, ' ');
        // Without stable names the column goes together with its gap of two spaces, so the line
        // begins with the node.
        std::string line = (stable_column ? stable + "  " : "") + node + "  " + serial::device_summary(d);
        // A device can stand for more than one port, so each that coms_of gives is added to the
        // same line.
        for (int port : serial::coms_of(d, devices)) line += "  " + com_name(port);
        text += line + "\n";
    }
    return text;
}

// {"devices": [...], "com1": {...}, "com2": {...}}, the fields named in the
// manual page.
std::string ports_json(const program::ComDevices& com_devices, const std::vector<serial::SerialDevice>& found)
{
    std::vector<json::Value> devices;
    for (const serial::SerialDevice& d : found) {
        std::vector<json::Value> coms;
        for (int port : serial::coms_of(d, com_devices)) coms.push_back(json::number(port));
        // The names go in as they are, not through os::printable as in ports_text, so that a
        // program reading the JSON gets the actual path to open.
        devices.push_back(json::object({
            {"name", json::string(d.name)},
            {"node", json::string(d.node)},
            {"stable", json::string_or_null(d.stable)},
            {"driver", json::string_or_null(d.driver)},
            {"usb_id", json::string_or_null(d.usb_id)},
            {"product", json::string_or_null(d.product)},
            {"may_open", json::boolean(d.may_open)},
            {"access", json::string_or_null(d.access)},
            {"used_by", json::string_or_null(d.used_by)},
            {"coms", json::array(coms)},
        }));
    }
    json::Members members = {{"devices", json::array(devices)}};
    for (int port : {1, 2}) {
        program::ComDevice c = program::com_device_of(com_devices, port);
        // Unlike com_line, this has no case of its own for a network port: "present" tells only
        // whether a device in found matches the path.
        bool here = false;
        for (const serial::SerialDevice& d : found) here = here || serial::names_device(c.path, d);
        members.emplace_back("com" + std::to_string(port),
                             json::object({{"device", json::string(c.path)},
                                           {"source", json::string(source_token(c.source))},
                                           {"present", json::boolean(here)}}));
    }
    return json::document(json::object(members));
}

}  // namespace

// --set is handled first, as it is the one form that takes an operand; a DEVICE without it is
// refused before anything is read or searched.
int cli_ports(const CliArgs& args)
{
    if (args.has("--set")) return set_device(args);
    if (!args.operands.empty()) return usage_error(find_command("ports"), "a DEVICE is taken only with --set");
    std::int16_t com_port = 1;
    program::ComDevices devices;
    program::read_config(com_port, devices);
    std::vector<serial::SerialDevice> found = serial::find_serial_devices();
    if (!print_out(args.has("--json") ? ports_json(devices, found) : ports_text(devices, found))) return EXIT_FAILED;
    // Finding nothing is no failure: the list is printed empty, the lines for both COM ports still
    // follow, and the result is EXIT_DONE. These remarks are said with --json too, apart from the
    // text given to print_out.
    if (found.empty()) say("No serial devices found");
    for (int port : {1, 2}) say(com_line(devices, port, found));
    return EXIT_DONE;
}

}  // namespace cli
