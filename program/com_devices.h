// The devices of COM1 and COM2: what names each for this run, what EEP.CFG
// remembers, and which of them wins. The full screen's session and each
// headless command keep a table of their own and hand it to what needs it.
#pragma once

#include <array>
#include <string>

namespace program {

// The device of COM1 (port 1) or COM2 (port 2) and what named it: a
// --com1/--com2 option (or a device chosen in the COM PORT dialog) for this
// run, else EEP_COM1/EEP_COM2, else the device EEP.CFG remembers, else
// default_device(port).
enum class DeviceSource { OPTION, ENVIRONMENT, CONFIG, DEFAULT };
struct ComDevice {
    std::string path;
    DeviceSource source = DeviceSource::DEFAULT;
};

// The devices given for this run and the ones EEP.CFG remembers, COM1's
// first; "" where none is.
struct ComDevices {
    std::array<std::string, 2> given;
    std::array<std::string, 2> remembered;
};

// The device of a port that nothing names: /dev/ttyS0 and /dev/ttyS1 on
// Linux, COM1 and COM2 on Windows.
std::string default_device(int port);

ComDevice com_device_of(const ComDevices& devices, int port);
std::string com_device(const ComDevices& devices, int port);
// How a source is named to the user: "--com1", "EEP_COM1", "EEP.CFG",
// "the default".
std::string source_name(int port, DeviceSource source);
// Set by the command-line options, for this run only; "" forgets.
void set_com_device(ComDevices& devices, int port, std::string device);
// The device EEP.CFG remembers for a port ("" for none), and setting it
// (EEP.CFG is written separately).
const std::string& remembered_device(const ComDevices& devices, int port);
void remember_device(ComDevices& devices, int port, std::string device);

}  // namespace program
