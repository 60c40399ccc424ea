// What the user edits: the 244 channel records, the radio's settings, and
// where the table came from (the file it was read from or is saved to, and
// the radio's own image when it was read from a radio). Decoders return one,
// encoders and commands take one; nothing holds one but its owner.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "channel/record.h"
#include "program/state.h"

namespace channel {

// Where the settings of a table came from. A CSV list carries none and a
// new table has the start values: DEFAULTS, which a write into a radio
// does not put over the radio's own unless asked to. A settings dialog
// ended with OK makes them the user's.
enum class SettingsFrom : std::uint8_t { DEFAULTS, RADIO, FILE, USER };

// The channel table: record of channel n at index n.
using Table = std::array<std::string, CHANNELS>;

// 244 blank records.
Table blank_table();

// The bytes of the radio's memory as a read brought them.
using RadioImage = std::array<std::uint8_t, 2048>;

struct Document {
    Table channels = blank_table();
    // The radio's settings. The PC's serial port is not part of a table: it
    // belongs to EEP.CFG and to whoever runs the transfers (the full
    // screen's session, the command line's port).
    program::Settings settings;
    SettingsFrom settings_from = SettingsFrom::DEFAULTS;
    std::string filename = "UNTITLED";  // the title, and the target of Save
    bool is_saved = true;               // false while it holds edits the user may lose
    // The image this table was read from, when it came from a radio: what
    // could not be decoded from it is written back as the radio had it.
    std::optional<RadioImage> radio_image;

    bool operator==(const Document&) const = default;
};

}  // namespace channel
