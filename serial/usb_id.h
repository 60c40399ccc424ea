// A USB adapter's vendor and product as a Windows hardware id gives them.
#pragma once

#include <string>
#include <string_view>

namespace serial {

// "0403:6001" (lower-case hex, as on Linux) from "USB\VID_0403&PID_6001&REV_0600"
// or the FTDI bus's "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000"; "" when
// the id names no vendor and product (a motherboard's "ACPI\PNP0501").
std::string usb_id_of(std::string_view hardware_id);

}  // namespace serial
