/*
 * Turns the serial devices found on the machine into text for the user, and matches a device to
 * the COM ports set to it; the search itself and the name matching are called from here, not done
 * here.
 */
#include "serial/port_finder.h"

namespace serial {

std::string ports_hint()
{
    constexpr std::size_t SHOWN = 4;
    std::vector<SerialDevice> found = serial_device_names();
    if (found.empty()) return "eep ports finds no serial port on this machine.";
    std::string names;
    for (std::size_t i = 0; i < found.size() && i < SHOWN; ++i) names += (i ? ", " : "") + found[i].shown_node();
    // With six devices found, four are named and " and 2 more" follows.
    if (found.size() > SHOWN) names += " and " + std::to_string(found.size() - SHOWN) + " more";
    return "eep ports lists this machine's serial ports: " + names + ".";
}

std::vector<int> coms_of(const SerialDevice& d, const program::ComDevices& devices)
{
    std::vector<int> coms;
    for (int port : {1, 2})
        if (names_device(program::com_device(devices, port), d)) coms.push_back(port);
    return coms;
}

std::string device_summary(const SerialDevice& d)
{
    std::vector<std::string> parts;
    if (!d.driver.empty()) parts.push_back(d.driver);
    if (!d.usb_id.empty()) parts.push_back(d.usb_id + (d.product.empty() ? "" : " \"" + d.product + "\""));
    std::string access = d.may_open ? "you may open it" : "you may not open it";
    // The reason is added only when the user may not open the device; who holds it is added either
    // way.
    if (!d.may_open && !d.access.empty()) access += ": " + d.access;
    if (!d.used_by.empty()) access += ", in use by " + d.used_by;
    parts.push_back(access);
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "  ") + p;
    return out;
}

}  // namespace serial
