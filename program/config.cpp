/*
 * Turns the text of EEP.CFG into a port number and two remembered devices, and back again. Reading
 * fetches the bytes and leaves the parsing to read_config_text, which takes the port from the
 * first line and devices from the later ones. Saving builds the whole text first and then hands it
 * to os::atomic_write. Both directions use the same device prefixes, so a change to one of them
 * makes lines already saved unreadable.
 */
#include "program/config.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "os/atomic_write.h"
#include "os/files.h"
#include "program/paths.h"

namespace program {

static constexpr std::string_view PREFIX = "Default Com Port : COM";
// The first line as the DOS program reads it: at most 79 characters.
static constexpr std::size_t FIRST_LINE_MAX = 79;
// More than any EEP.CFG the program writes; the rest of a longer file is
// not read.
static constexpr std::size_t CONFIG_MAX = 64 * 1024;

std::string config_path() { return config_dir() + "EEP.CFG"; }

std::int16_t com_port_from_line(std::string_view s, std::int16_t current)
{
    if (s.substr(0, PREFIX.size()) != PREFIX) return current;
    // Only the character after the prefix counts: "COM2" and "COM25" both give 2, while "COM3"
    // gives 1.
    return (s.size() > PREFIX.size() && s[PREFIX.size()] == '2') ? 2 : 1;
}

static std::string device_prefix(int port) { return port == 2 ? "COM2 Device : " : "COM1 Device : "; }

base::Status check_device_path(std::string_view device)
{
    if (device.empty()) return base::fail("no device is named");
    // The explicit length 3 keeps the NUL in the set; a view of the bare literal would end before
    // it.
    if (device.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return base::fail("a device path with a line end or a NUL cannot be kept");
    return {};
}

std::string device_from_line(std::string_view line, int port)
{
    std::string prefix = device_prefix(port);
    if (!line.starts_with(prefix)) return "";
    line.remove_prefix(prefix.size());
    // The caller splits at LF, so the CR of a CR LF ending is still here, and check_device_path
    // would refuse it.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!check_device_path(line)) return "";
    return std::string(line);
}

void read_config_text(std::string_view text, std::int16_t& com_port, ComDevices& devices)
{
    // Cleared before the test for empty text, so an unreadable file leaves no device from an
    // earlier read.
    for (int port : {1, 2}) remember_device(devices, port, "");
    if (text.empty()) return;
    std::size_t end = text.find('\n');
    std::string_view first = text.substr(0, end);
    com_port = com_port_from_line(first.substr(0, FIRST_LINE_MAX), com_port);
    while (end != std::string_view::npos) {
        text.remove_prefix(end + 1);
        end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The first usable line for a port wins, as later ones find its slot filled.
        for (int port : {1, 2})
            if (remembered_device(devices, port).empty())
                if (std::string d = device_from_line(line, port); !d.empty()) remember_device(devices, port, d);
    }
}

base::Status read_config(std::int16_t& com_port, ComDevices& devices)
{
    // Anything but a regular file (a FIFO would block the start) is ignored
    // as a missing file is: read as an empty one, keeping the port.
    std::string path = config_path(), reason, text;
    bool more = false;
    errno = 0;  // a file of the wrong kind is refused without one
    os::Fd fd = os::open_for_reading(path, os::Special::refuse, reason);
    bool read = fd && os::read_all(fd.get(), text, CONFIG_MAX, more, reason);
    // Saved at once, since the calls below may change errno.
    int code = errno;
    if (!read) text.clear();
    read_config_text(text, com_port, devices);
    // ENOENT excuses only a failed open; a read that fails after the open is reported whatever its
    // code.
    if (read || (!fd && code == ENOENT)) return {};
    return base::fail("cannot read " + path + ": " + reason, code);
}

std::string config_text(std::int16_t com_port, const ComDevices& devices)
{
    std::string text = "Default Com Port : ";
    text += com_port == 2 ? "COM2" : "COM1";
    text += "\r\n";
    for (int port : {1, 2})
        if (const std::string& d = remembered_device(devices, port); !d.empty()) text += device_prefix(port) + d + "\r\n";
    return text;
}

base::Status save_config(std::int16_t com_port, const ComDevices& devices)
{
    std::string text = config_text(com_port, devices);
    bool made_on_write;
    std::string dir = config_dir(made_on_write);
    // Only the per-user directory is created; one named by EEP_HOME is not.
    if (made_on_write && !make_dirs(dir, 0700)) return base::fail("cannot create the directory " + dir, errno);
    std::string path = dir + "EEP.CFG";
    if (std::string why = os::atomic_write(path, text, {.special = os::Special::refuse, .before_replace = {}});
        !why.empty())
        return base::fail("cannot write " + path + ": " + why);
    return {};
}

bool write_config(std::int16_t com_port, const ComDevices& devices) { return save_config(com_port, devices).ok(); }

}  // namespace program
