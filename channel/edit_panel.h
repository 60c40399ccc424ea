// The channel edit dialog.
#pragma once

#include "channel/document.h"

namespace channel {

// Edits channel number (0..243) in the dialog; OK replaces its record and
// marks the table unsaved, Esc leaves everything as it was.
void edit_channel(Document& d, int number);

// Runs the dialog on the fields of channel number, updating them in place;
// 1 when the user confirmed (Enter or OK), 0 when he cancelled (Esc or
// Cancel). A confirmed dialog always holds a valid channel.
int channel_panel(int number, Fields& f);

}  // namespace channel
