/*
 * Makes a device name absolute by joining text alone: nothing checks that the device exists, and
 * any ".." stays in the path.
 */
#include "cli/device_path.h"

#include <unistd.h>

#include "serial/net_address.h"

namespace cli {

std::string full_device_path(const std::string& device)
{
    if (device.empty() || device[0] == '/' || serial::is_network_port(device)) return device;
    if (device.find('/') == std::string::npos) return "/dev/" + device;
    char cwd[4096];
    // On failure, as when the folder's path overflows cwd, the relative name is returned
    // unchanged.
    if (!::getcwd(cwd, sizeof cwd)) return device;
    return std::string(cwd) + "/" + device;
}

}  // namespace cli
