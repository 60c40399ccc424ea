// The STATUS box of the main screen: the COM port, the LCD display and the
// display mode, drawn from the settings.
#pragma once

namespace program {

// Reads EEP.CFG, draws the box with its labels and then its values.
void status();

// Redraws the three values of the STATUS box.
void update_status();

}  // namespace program
