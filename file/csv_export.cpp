#include <algorithm>

#include "channel/frequency.h"
#include "file/csv.h"
#include "text/format.h"

namespace file {

// The common 21 columns but Power: the radio has one power setting for every
// channel, and readers that find the column take an empty value for a bad
// number of watts.
const std::string_view csv_header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

namespace {

// MHz with six decimals from a record's frequency or offset column.
std::string mhz_text(channel::Mhz m) { return text::format("%u.%04u00", m.mhz, m.khz); }

std::string tone_hz(int index) { return std::string(trim_field(channel::tone_text(index))); }

// The row of one filled record.
std::string csv_line(int number, const std::string& record)
{
    channel::Fields f;
    channel::split_channel(record, f);
    channel::Mhz freq, offset;
    channel::convert_frequency(f.freq, freq);
    channel::convert_offset(f.offset, offset);
    static constexpr std::array<std::string_view, 3> duplex = {"", "-", "+"};
    std::string_view shift = f.shift_select >= 1 && f.shift_select <= 3 ? duplex[static_cast<std::size_t>(f.shift_select - 1)] : "";

    // Tone is the ENC tone, cTone the TSQ tone; tone squelch with two tones
    // that differ is a cross mode.
    std::string_view tone = "";
    if (f.ctcss_select == 2) tone = "Tone";
    else if (f.ctcss_select == 3) tone = f.tsq_select == f.enc_select ? "TSQL" : "Cross";

    std::string step(trim_field(channel::step_list[static_cast<std::size_t>(std::clamp(f.step_select, 1, 8) - 1)]));
    if (step.find('.') != std::string::npos) step += '0';  // "12.5" -> "12.50"

    return text::format("%d,CH%03d,%s,%.*s,%s,%.*s,%s,%s,023,NN,023,Tone->Tone,FM,%s,,,,,,", number, number,
                      mhz_text(freq).c_str(), static_cast<int>(shift.size()), shift.data(), mhz_text(offset).c_str(),
                      static_cast<int>(tone.size()), tone.data(), tone_hz(f.enc_select).c_str(),
                      tone_hz(f.tsq_select).c_str(), step.c_str());
}

}  // namespace

std::string csv_text(const std::array<std::string, channel::CHANNELS>& table)
{
    std::string out(csv_header);
    out += "\r\n";
    for (int n = 0; n < channel::CHANNELS; ++n) {
        const std::string& record = table[static_cast<std::size_t>(n)];
        if (channel::is_blank_record(record)) continue;
        out += csv_line(n, record);
        out += "\r\n";
    }
    return out;
}

}  // namespace file
