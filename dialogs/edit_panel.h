// The channel edit dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "channel/document.h"

namespace dialogs {

// Edits channel number (0..243) in the dialog; OK replaces its record and
// marks the table unsaved, Esc leaves everything as it was.
void edit_channel(channel::Document& d, int number);

// Runs the dialog on the fields of channel number, updating them in place;
// true when the user confirmed (Enter or OK), false when he cancelled (Esc
// or Cancel). A confirmed dialog always holds a valid channel.
bool channel_panel(int number, channel::Fields& f);

// The checks the dialog runs as the frequency or the offset field is left
// (the offset's also as the shift changes): the normalised text, or nothing
// once the error panel has shown why the text is refused.
std::optional<std::string> checked_frequency(std::string_view freq, std::string_view offset, int shift);
std::optional<std::string> checked_offset(std::string_view freq, std::string_view offset, int shift);

}  // namespace dialogs
