// What the full screen works on: the current document and the cut buffer,
// the file panel's pattern and names and the list position, the PC's COM
// port, the devices of COM1 and COM2 and what its transfers talk through,
// and the undo history. The shell owns one and passes it to every command.
#pragma once

#include <cstdint>

#include "channel/clip.h"
#include "channel/document.h"
#include "dialogs/radio_transfers.h"
#include "menu/history.h"
#include "program/com_devices.h"
#include "program/state.h"

namespace menu {

struct Session {
    channel::Document doc;
    channel::Clip clip;
    program::ProgramState view;
    std::int16_t com_port = 1;  // 1 COM1, 2 COM2: kept in EEP.CFG, not in the document
    program::ComDevices devices;  // the devices of COM1 and COM2
    dialogs::RadioLine line;      // the port and the clock of the Radio menu's transfers
    History history;
};

}  // namespace menu
