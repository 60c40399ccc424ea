/*
 * Picks each port's device from the one given for this run, the environment, the remembered one
 * and a default, in that order. com_device_of decides, and path and source travel together, so a
 * message can say where the device came from. An empty string counts as unset.
 */
#include "program/com_devices.h"

#include <cstdlib>

namespace program {

namespace {

// Any port but 2 lands on slot 0, so the setters test the port first; otherwise port 7 would
// overwrite COM1's entry.
std::size_t index_of(int port) { return port == 2 ? 1 : 0; }

}  // namespace

void set_com_device(ComDevices& devices, int port, std::string device)
{
    if (port == 1 || port == 2) devices.given[index_of(port)] = std::move(device);
}

const std::string& remembered_device(const ComDevices& devices, int port)
{
    return devices.remembered[index_of(port)];
}

void remember_device(ComDevices& devices, int port, std::string device)
{
    if (port == 1 || port == 2) devices.remembered[index_of(port)] = std::move(device);
}

ComDevice com_device_of(const ComDevices& devices, int port)
{
    std::size_t i = index_of(port);
    if (!devices.given[i].empty()) return {devices.given[i], DeviceSource::OPTION};
    // A variable set to nothing falls through to the remembered device.
    if (const char* e = std::getenv(i == 0 ? "EEP_COM1" : "EEP_COM2"); e && *e) return {e, DeviceSource::ENVIRONMENT};
    if (!devices.remembered[i].empty()) return {devices.remembered[i], DeviceSource::CONFIG};
    return {default_device(port), DeviceSource::DEFAULT};
}

std::string com_device(const ComDevices& devices, int port) { return com_device_of(devices, port).path; }

std::string source_name(int port, DeviceSource source)
{
    std::string n = port == 2 ? "2" : "1";
    switch (source) {
    case DeviceSource::OPTION: return "--com" + n;
    case DeviceSource::ENVIRONMENT: return "EEP_COM" + n;
    case DeviceSource::CONFIG: return "EEP.CFG";
    case DeviceSource::DEFAULT: break;
    }
    return "the default";
}

}  // namespace program
