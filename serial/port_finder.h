// The serial devices of the machine: on Linux as /sys/class/tty and
// /dev/serial show them (the name that stays when the cable is plugged in
// again, the driver, the USB adapter, whether the user may open it and who
// has it open); on Windows the COM ports the system lists.
#pragma once

#include <string>
#include <vector>

#include "program/com_devices.h"

namespace serial {

struct SerialDevice {
    std::string name;     // "ttyUSB0", "COM3"
    std::string node;     // "/dev/ttyUSB0", "\\.\COM3"
    std::string stable;   // "/dev/serial/by-id/usb-...", "" when there is none
    std::string driver;   // "ftdi_sio", "serial", "" when unknown
    std::string usb_id;   // "0403:6001" for a USB adapter, else ""
    std::string product;  // the adapter's product string, else ""
    bool may_open = false;
    std::string access;   // when not: what to do ("join the group dialout")
    std::string used_by;  // "minicom (pid 812)" when another program has it open

    // The node as the user knows and types it: the node itself on Linux
    // (/dev/ttyUSB0), the port's name on Windows (COM3).
    const std::string& shown_node() const;
    // The name to keep for it: the stable one where there is one.
    const std::string& path() const { return stable.empty() ? shown_node() : stable; }
};

// Whether the system gives a device a name that stays when its cable is
// plugged in again (Linux's /dev/serial/by-id); a COM port's name is its
// own on Windows.
bool has_stable_names();

// Every serial device, sorted by node: on Linux a tty with a device behind
// it (not a virtual console or a pseudo-terminal) and a node in /dev, a
// UART port whose type is 0 (unknown: nothing is there) left out; on
// Windows the COM ports present, by number.
std::vector<SerialDevice> find_serial_devices();

// The same devices by their names alone (name, node, stable, driver and
// USB fields), for naming ports: neither who may open them nor who has
// them open, for which every process's descriptors are read (long on a
// busy machine).
std::vector<SerialDevice> serial_device_names();

// What is amiss with device as a COM port's device, said after its name:
// "is not there now", "is not a character device, so no serial port now";
// "" for a device that is there, a network port or no device. On Linux
// the paths are looked at under devices_root().
std::string absent_device(const std::string& device);

// The next step after a device that is not there: "eep ports lists this
// machine's serial ports: /dev/ttyS0, /dev/ttyUSB1." (at most four named,
// as shown_node gives them: COM1, COM3 on Windows), or that it finds none.
std::string ports_hint();

// Whether a COM device path names d: its node, its stable name, or a link
// that leads to the node (on Windows: the same COM port by any of its
// names).
bool names_device(const std::string& path, const SerialDevice& d);

// The COM ports (1, 2) whose device in devices is d.
std::vector<int> coms_of(const SerialDevice& d, const program::ComDevices& devices);

// What else there is to say of d, fields two blanks apart: the driver, for
// USB the vendor:product and the product, whether the user may open it and
// who has it open ('ftdi_sio  0403:6001 "FT232R USB UART"  you may open it').
std::string device_summary(const SerialDevice& d);

}  // namespace serial
