// The serial devices of the machine, as /sys/class/tty and /dev/serial show
// them: the name that stays when the cable is plugged in again, the driver,
// the USB adapter, whether the user may open it and who has it open.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "program/com_devices.h"

namespace serial {

// Who asks: root may open every device; anyone else by the mode bits.
struct User {
    uid_t uid = 0;
    std::string name;           // the login name, for the group database
    std::vector<gid_t> groups;  // the groups the process has now
};
User current_user();

struct SerialDevice {
    std::string name;     // "ttyUSB0"
    std::string node;     // "/dev/ttyUSB0"
    std::string stable;   // "/dev/serial/by-id/usb-...", "" when there is none
    std::string driver;   // "ftdi_sio", "serial", "" when unknown
    std::string usb_id;   // "0403:6001" for a USB adapter, else ""
    std::string product;  // the adapter's product string, else ""
    bool may_open = false;
    std::string access;   // when not: what to do ("join the group dialout")
    std::string used_by;  // "minicom (pid 812)" when another program has it open

    // The name to keep for it: the stable one where there is one.
    const std::string& path() const { return stable.empty() ? node : stable; }
};

// The directory under which /sys, /dev and /proc are read: EEP_PORTS_ROOT
// when set (the tests' fake tree), else "/". Ends in "/".
std::string devices_root();

// Every serial device, sorted by node: a tty with a device behind it (not a
// virtual console or a pseudo-terminal) and a node in /dev; a UART port
// whose type is 0 (unknown: nothing is there) is left out.
std::vector<SerialDevice> find_serial_devices(const User& who);
std::vector<SerialDevice> find_serial_devices();

// The same devices by their names alone (name, node, stable, driver and
// USB fields), for naming ports: neither who may open them nor who has
// them open, for which every process's descriptors are read (long on a
// busy machine).
std::vector<SerialDevice> serial_device_names();

// Who has the device at path (links followed) open: "minicom (pid 812)";
// "" when no process the user may look into has it.
std::string held_by(const std::string& path);

// What is amiss with device as a COM port's device, said after its name:
// "is not there now", "is not a character device, so no serial port now";
// "" for a device that is there, a network port or no device. The paths are
// looked at under devices_root().
std::string absent_device(const std::string& device);

// The next step after a device that is not there: "eep ports lists this
// machine's serial ports: /dev/ttyS0, /dev/ttyUSB1." (at most four named),
// or that it finds none.
std::string ports_hint();

// What the user is told when a device cannot be opened for want of
// permission, following what find_serial_devices says of it: the group to
// join ("Your user must be in the dialout group (sudo adduser $USER
// dialout, then log in again)."), that only root may open it, or its mode;
// "" when who may open it, or the device cannot be looked at.
std::string access_advice(const struct stat& st, const User& who);
std::string access_advice(const std::string& device);

// Whether a COM device path names d: its node, its stable name, or a link
// that leads to the node.
bool names_device(const std::string& path, const SerialDevice& d);

// The COM ports (1, 2) whose device in devices is d.
std::vector<int> coms_of(const SerialDevice& d, const program::ComDevices& devices);

// What else there is to say of d, fields two blanks apart: the driver, for
// USB the vendor:product and the product, whether the user may open it and
// who has it open ('ftdi_sio  0403:6001 "FT232R USB UART"  you may open it').
std::string device_summary(const SerialDevice& d);

}  // namespace serial
