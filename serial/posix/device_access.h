// Who may open a device node, who has it open, and where the device tree is
// read: the POSIX side of finding the serial devices and of the advice
// after a port that does not open.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "serial/port_finder.h"

namespace serial {

// Who asks: root may open every device; anyone else by the mode bits.
struct User {
    uid_t uid = 0;
    std::string name;           // the login name, for the group database
    std::vector<gid_t> groups;  // the groups the process has now
};
User current_user();

// The directory under which /sys, /dev and /proc are read: EEP_PORTS_ROOT
// when set (the tests' fake tree), else "/". Ends in "/".
std::string devices_root();

// Every serial device as find_serial_devices(), whether who may open it.
std::vector<SerialDevice> find_serial_devices(const User& who);

// Who has the device at path (links followed) open: "minicom (pid 812)";
// "" when no process the user may look into has it.
std::string held_by(const std::string& path);

// What the user is told when a device cannot be opened for want of
// permission, following what find_serial_devices says of it: the group to
// join ("Your user must be in the dialout group (sudo adduser $USER
// dialout, then log in again)."), that only root may open it, or its mode;
// "" when who may open it, or the device cannot be looked at.
std::string access_advice(const struct stat& st, const User& who);
std::string access_advice(const std::string& device);

}  // namespace serial
