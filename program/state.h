// Radio settings and program state shared by every part of the tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace program {

// The radio's settings as the program holds them. Every value is a small code counted from 1; nothing checks the codes when
// they are stored (a clone read can bring any value).
struct Settings {
    std::int16_t lcd_display = 1;  // 1 Frequency, 2 Channel
    std::int16_t disp_mode = 1;    // 1 VFO, 2 MR, 3 CALL
    std::int16_t bs = 1;           // carried through from the radio
    std::int16_t apo = 1;          // 1 off, 2 30min, 3 60min, 4 90min, 5 120min
    std::int16_t funclock = 2;     // key lock: 1 on, 2 off
    std::int16_t tbst = 3;         // tone burst: 1 1000, 2 1450, 3 1750, 4 2100
    std::int16_t beep = 1;         // 1 on, 2 off
    std::int16_t lamp = 1;         // 1 5sec timer, 2 Hold
    std::int16_t bell = 2;         // 1 on, 2 off
    std::int16_t power = 1;        // 1 High, 2 Low
    std::int16_t calltbst = 1;     // 1 CALL, 2 Tone Burst
    std::int16_t endp = 1;         // courtesy beep: 1 on, 2 off
    std::int16_t last_mem = 1;     // starting memory channel plus one (1..244)
    std::int16_t ifreq = 1;        // IF: 1 21.7, 2 30.85
    std::int16_t hetero = 1;       // 1 Lower, 2 Upper
    std::int16_t expansion = 1;    // the radio's byte plus one

    bool operator==(const Settings&) const = default;
};

// Names accepted in the file panel, offered again there.
struct History {
    std::vector<std::string> entries;
    bool operator==(const History&) const = default;
};

// What the full screen keeps beside the document: the file panel's pattern
// and names, and the list position.
struct ProgramState {
    std::string filespec = "*.*";       // pattern of the file panel
    History filename_history;
    int channel_start = 1;   // first list row shown, 1-based
    int channel_select = 1;  // selected list row, 1-based
    int channel_mark = 0;    // the other end of the marked rows, 1-based; 0 for no mark

    bool operator==(const ProgramState&) const = default;
};

}  // namespace program
