// The STATUS box of the main screen: the COM port, the LCD display and the
// display mode, drawn from the settings.
#pragma once

#include <cstdint>

#include "program/com_devices.h"
#include "program/state.h"

namespace dialogs {

// Reads EEP.CFG into com_port and devices, draws the box with its labels
// and then its values.
void status(const program::Settings& s, std::int16_t& com_port, program::ComDevices& devices);

// Redraws the three values of the STATUS box.
void update_status(const program::Settings& s, std::int16_t com_port);

}  // namespace dialogs
