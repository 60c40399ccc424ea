// The example channel-table file of the default settings with two channels,
// as lines without their line ends, and helpers to build variants of it.
#pragma once

#include <string>
#include <vector>

#include "channel/record.h"

namespace test {

// The field values of a channel, in the order of the record's columns.
inline channel::Fields fields(std::string freq, int fsel, int shift, std::string offset, int osel, int ctcss,
                              int tsq, int enc, int step)
{
    channel::Fields f;
    f.freq = freq;
    f.freq_select = fsel;
    f.shift_select = shift;
    f.offset = offset;
    f.offset_select = osel;
    f.ctcss_select = ctcss;
    f.tsq_select = tsq;
    f.enc_select = enc;
    f.step_select = step;
    return f;
}

inline const std::string REC_000 = " 000 ch \xB3 433.5000  \xB3  00.0000 \xB3 None  \xB3  67.0 \xB3  67.0 \xB3 12.5 ";
inline const std::string REC_005 = " 005 ch \xB3 439.7250  \xB3 -05.0000 \xB3 TSQ   \xB3  88.5 \xB3  88.5 \xB3 25.0 ";
inline const std::string HEADER = " number \xB3 Frequency \xB3  Offset  \xB3 CTCSS \xB3  TSQ  \xB3  ENC  \xB3 STEP  ";

inline std::vector<std::string> example_lines()
{
    return {"LCD Display: Frequency", "Display mode: VFO", "IF Frequency: 21.7", "Heterodyne: Lower", "",
            "Auto Power Off: off", "Key Lock: off", "Tone Burst: 1750", "Beep: on", "Lamp mode: 5sec timer",
            "Bell: off", "Power: High", "CALL/Tone Burst: CALL", "Courtesy Beep: on",
            "Starting memory number: 0 ch", "", HEADER, REC_000, REC_005};
}

// The lines joined, each ended by end.
inline std::string join(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string s;
    for (const auto& l : lines) s += l + end;
    return s;
}

// The example with line n (from 1) replaced.
inline std::vector<std::string> with_line(int n, const std::string& text)
{
    auto lines = example_lines();
    lines[static_cast<std::size_t>(n - 1)] = text;
    return lines;
}

// The first n lines of the example.
inline std::vector<std::string> first_lines(int n)
{
    auto lines = example_lines();
    lines.resize(static_cast<std::size_t>(n));
    return lines;
}

// A channel line: REC_000 with the characters from col replaced by what.
inline std::string rec_with(std::size_t col, const std::string& what, const std::string& base = REC_000)
{
    std::string r = base;
    r.replace(col, what.size(), what);
    return r;
}

}  // namespace test
