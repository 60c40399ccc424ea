#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "channel/frequency.h"
#include "file/csv.h"
#include "text/format.h"

namespace file {

namespace {

using channel::Fields;
using text::format;

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A decimal number with at most `decimals` fraction digits, scaled by
// 10^decimals ("12.5" with 3 gives 12500). No sign, at most 9 whole digits.
std::optional<std::uint64_t> fixed_point(std::string_view s, int decimals)
{
    std::uint64_t whole = 0;
    std::size_t i = 0, digits = 0;
    for (; i < s.size() && s[i] != '.'; ++i, ++digits) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || digits == 9) return std::nullopt;
        whole = whole * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    std::uint64_t frac = 0;
    int places = 0;
    if (i < s.size()) {  // the point
        for (++i; i < s.size(); ++i, ++places) {
            if (!std::isdigit(static_cast<unsigned char>(s[i])) || places == decimals) return std::nullopt;
            frac = frac * 10 + static_cast<std::uint64_t>(s[i] - '0');
        }
    }
    if (digits == 0 && places == 0) return std::nullopt;
    for (; places < decimals; ++places) frac *= 10;
    std::uint64_t scale = 1;
    for (int p = 0; p < decimals; ++p) scale *= 10;
    return whole * scale + frac;
}

// How a refused frequency or offset is worded after its value.
const char* fault_text(channel::Fault fault)
{
    switch (fault) {
    case channel::Fault::out_of_band: return "is out of band (400-499.995 MHz)";
    case channel::Fault::off_raster: return "is off the 5/12.5 kHz raster";
    case channel::Fault::offset_too_large: return "is over 99.9975 MHz";
    case channel::Fault::none: break;
    }
    return "";
}

// Tone index 1..38 of a tone in Hz ("88.5", "88.50"), 0 when it is none of them.
int tone_index_of(std::string_view text)
{
    std::optional<std::uint64_t> hundredths = fixed_point(text, 2);
    if (!hundredths) return 0;
    for (std::size_t i = 0; i < channel::tone_list.size(); ++i)
        if (fixed_point(trim_field(channel::tone_list[i]), 2) == hundredths) return static_cast<int>(i) + 1;
    return 0;
}

constexpr int DEFAULT_TONE = 8;  // 88.5 Hz, for a tone the channel does not use

// The columns import looks at, found by name in the header: those it takes,
// then those the radio has no place for.
enum Column { LOCATION, FREQUENCY, DUPLEX, OFFSET, TONE, RTONE, CTONE, CROSS, MODE, TSTEP,
              NAME, SKIP, COMMENT, POWER, COLUMNS };
constexpr Column FIRST_NOT_KEPT = NAME;
constexpr std::array<std::string_view, COLUMNS> column_names = {
    "Location", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "CrossMode", "Mode", "TStep",
    "Name", "Skip", "Comment", "Power"};

struct Header {
    std::array<int, COLUMNS> index{};  // -1 when the column is absent
};

std::string_view field(const CsvRow& row, const Header& h, Column c)
{
    int i = h.index[c];
    if (i < 0 || static_cast<std::size_t>(i) >= row.fields.size()) return {};
    return trim_field(row.fields[static_cast<std::size_t>(i)]);
}

// A Location as a number, for saying where a row went; none for a word or
// one too long to be a memory of any radio.
std::optional<long> location_of(std::string_view text)
{
    std::optional<std::uint64_t> n = text.find('.') == std::string_view::npos ? fixed_point(text, 0) : std::nullopt;
    if (!n || *n > 999999999) return std::nullopt;
    return static_cast<long>(*n);
}

// The smallest of the radio's steps that divides the distance of a frequency
// (in Hz, in the band) from the band edge: the step_select 1..8, 0 when none
// does.
static_assert(std::is_sorted(channel::step_hz.begin(), channel::step_hz.end()));
int fitting_step(std::uint64_t freq_hz)
{
    std::uint64_t above = freq_hz - std::uint64_t{channel::BAND_EDGE.mhz} * 1000000;
    for (std::size_t i = 0; i < channel::step_hz.size(); ++i)  // smallest first
        if (above % channel::step_hz[i] == 0) return static_cast<int>(i) + 1;
    return 0;
}

// A split row (transmit frequency tx_text in the Offset column) as a shift:
// + or - and the distance, or no shift for the same frequency. False with
// the reason when the transmit frequency is no frequency, is out of the
// band, or lies off the raster of offsets from the receive frequency.
bool split_as_shift(std::uint64_t rx_hz, std::string_view tx_text, int& shift, std::optional<std::uint64_t>& offset_hz,
                    std::string& reason)
{
    std::string shown(tx_text);
    std::optional<std::uint64_t> tx_hz = fixed_point(tx_text, 6);
    if (!tx_hz) {
        reason = format("duplex \"split\": transmit frequency \"%s\" (the Offset column) is not in MHz with up to "
                        "6 decimals", shown.c_str());
        return false;
    }
    if (channel::frequency_fault_hz(*tx_hz) == channel::Fault::out_of_band) {
        reason = format("duplex \"split\": transmit frequency %s MHz is out of band (400-499.995 MHz), so the radio "
                        "cannot hold it as a shift", shown.c_str());
        return false;
    }
    std::uint64_t distance = *tx_hz > rx_hz ? *tx_hz - rx_hz : rx_hz - *tx_hz;
    if (channel::offset_fault_hz(distance) != channel::Fault::none) {
        reason = format("duplex \"split\": transmit frequency %s MHz is %u.%06u MHz away, an offset off the "
                        "5/12.5 kHz raster", shown.c_str(), static_cast<unsigned>(distance / 1000000),
                        static_cast<unsigned>(distance % 1000000));
        return false;
    }
    shift = *tx_hz > rx_hz ? 3 : *tx_hz < rx_hz ? 2 : 1;
    offset_hz = distance;
    return true;
}

// What one row gives beside its record: why it was refused, or what was
// changed to take it.
struct RowOutcome {
    std::string reason;   // refused when not empty
    std::string warning;  // taken with a change
    bool narrow = false;  // the row asked for NFM
};

// Builds the record of one row, or says why the radio cannot hold it.
// number is the row's channel, already checked.
std::string row_record(const CsvRow& row, const Header& h, int number, RowOutcome& out)
{
    std::string& reason = out.reason;
    Fields f;
    std::string mode(field(row, h, MODE));
    if (mode == "NFM") {
        out.narrow = true;
    } else if (!mode.empty() && mode != "FM") {
        reason = format("mode \"%s\" is not held by this radio (only FM and NFM)", mode.c_str());
        return {};
    }
    std::string_view freq_text = field(row, h, FREQUENCY);
    std::optional<std::uint64_t> freq_hz = fixed_point(freq_text, 6);
    if (!freq_hz) {
        reason = format("frequency \"%.*s\" is not in MHz with up to 6 decimals", static_cast<int>(freq_text.size()),
                        freq_text.data());
        return {};
    }
    std::string freq_shown(freq_text);
    if (channel::Fault fault = channel::frequency_fault_hz(*freq_hz); fault != channel::Fault::none) {
        reason = format("frequency %s MHz %s", freq_shown.c_str(), fault_text(fault));
        return {};
    }
    channel::Mhz freq = channel::mhz_from_hz(*freq_hz);
    f.freq = format("%03u.%04u", freq.mhz, freq.khz);
    f.freq_select = channel::fine_select(std::string_view(f.freq).substr(6));

    std::string duplex(field(row, h, DUPLEX));
    std::string_view offset_text = field(row, h, OFFSET);
    std::optional<std::uint64_t> offset_hz = offset_text.empty() ? 0 : fixed_point(offset_text, 6);
    std::string offset_shown(offset_text);
    if (duplex.empty()) f.shift_select = 1;
    else if (duplex == "-") f.shift_select = 2;
    else if (duplex == "+") f.shift_select = 3;
    else if (same_name(duplex, "split")) {
        // The Offset column holds the transmit frequency: the radio holds it
        // as a shift when it is in the band too.
        if (!split_as_shift(*freq_hz, offset_text, f.shift_select, offset_hz, reason)) return {};
        duplex = f.shift_select == 2 ? "-" : f.shift_select == 3 ? "+" : "";
        offset_shown = format("%u.%06u", static_cast<unsigned>(*offset_hz / 1000000),
                              static_cast<unsigned>(*offset_hz % 1000000));
    } else {
        reason = format("duplex \"%s\" is not held by this radio (only \"\", \"+\", \"-\" and \"split\")",
                        duplex.c_str());
        return {};
    }

    if (!offset_hz) {
        reason = format("offset \"%s\" is not in MHz with up to 6 decimals", offset_shown.c_str());
        return {};
    }
    if (channel::Fault fault = channel::offset_fault_hz(*offset_hz); fault != channel::Fault::none) {
        reason = format("offset %s MHz %s", offset_shown.c_str(), fault_text(fault));
        return {};
    }
    channel::Mhz offset = channel::mhz_from_hz(*offset_hz);
    f.offset = format("%02u.%04u", offset.mhz, offset.khz);
    f.offset_select = channel::fine_select(std::string_view(f.offset).substr(5));
    if (channel::combination_fault(freq, offset, f.shift_select) != channel::Fault::none) {
        reason = format("frequency %s MHz %s offset %s MHz is out of band", freq_shown.c_str(), duplex.c_str(),
                        offset_shown.c_str());
        return {};
    }

    // The tones: the ones the mode uses must be among the 38; the others
    // are kept when they are, so that an export reads back the same.
    // A list that fills one of the two tone columns means that tone for both.
    std::string_view rtone = field(row, h, RTONE), ctone = field(row, h, CTONE);
    if (rtone.empty()) rtone = ctone;
    else if (ctone.empty()) ctone = rtone;
    auto used_tone = [&](std::string_view text, const char* column, int& out) {
        out = tone_index_of(text);
        if (out == 0)
            reason = format("%s \"%.*s\" Hz is not one of the radio's 38 tones", column,
                            static_cast<int>(text.size()), text.data());
        return out != 0;
    };
    auto spare_tone = [](std::string_view text) {
        int i = tone_index_of(text);
        return i ? i : DEFAULT_TONE;
    };
    std::string tone(field(row, h, TONE));
    if (tone.empty()) {
        f.ctcss_select = 1;
        f.enc_select = spare_tone(rtone);
        f.tsq_select = spare_tone(ctone);
    } else if (tone == "Tone") {
        f.ctcss_select = 2;
        if (!used_tone(rtone, "rToneFreq", f.enc_select)) return {};
        f.tsq_select = spare_tone(ctone);
    } else if (tone == "TSQL") {
        f.ctcss_select = 3;
        if (!used_tone(ctone, "cToneFreq", f.tsq_select)) return {};
        f.enc_select = f.tsq_select;
    } else if (tone == "Cross") {
        std::string cross(field(row, h, CROSS));
        if (cross != "Tone->Tone") {
            reason = format("cross mode \"%s\" is not held by this radio (only Tone->Tone)", cross.c_str());
            return {};
        }
        f.ctcss_select = 3;
        if (!used_tone(rtone, "rToneFreq", f.enc_select) || !used_tone(ctone, "cToneFreq", f.tsq_select)) return {};
    } else {
        reason = format("tone mode \"%s\" is not held by this radio (only Tone, TSQL and Cross Tone->Tone)",
                        tone.c_str());
        return {};
    }

    // A step the radio lacks (6.25 kHz in most PMR lists) becomes the
    // smallest of its own that the frequency sits on.
    // A list without a TStep column gets the smallest step the frequency
    // sits on, as a step the radio lacks does.
    std::string step_text(field(row, h, TSTEP));
    if (h.index[TSTEP] < 0) {
        f.step_select = fitting_step(*freq_hz);
    } else if (!step_text.empty()) {
        std::optional<std::uint64_t> hz = fixed_point(step_text, 3);
        if (!hz) {
            reason = format("step \"%s\" is not a number of kHz", step_text.c_str());
            return {};
        }
        const auto& steps = channel::step_hz;
        auto it = std::find(steps.begin(), steps.end(), *hz);
        if (it != steps.end()) {
            f.step_select = static_cast<int>(it - steps.begin()) + 1;
        } else if (int fit = fitting_step(*freq_hz); fit > 0) {
            f.step_select = fit;
            std::string taken(trim_field(channel::step_list[static_cast<std::size_t>(fit - 1)]));
            out.warning = format("step %s kHz is not one of the radio's steps; %s kHz taken, the smallest that "
                                 "%s MHz sits on", step_text.c_str(), taken.c_str(), freq_shown.c_str());
        } else {
            reason = format("step %s kHz is not one of the radio's steps (5, 10, 12.5, 15, 20, 25, 30, 50), "
                            "and %s MHz sits on none of them", step_text.c_str(), freq_shown.c_str());
            return {};
        }
    }
    return channel::merge_channel(number, f);
}

}  // namespace

CsvImport read_csv(std::string_view text, int at)
{
    CsvImport out;
    for (int n = 0; n < channel::CHANNELS; ++n) out.records[static_cast<std::size_t>(n)] = channel::blank_record(n);
    std::vector<CsvRow> rows = csv_rows(text);
    if (rows.empty()) {
        out.error = "Not a channel CSV file: it has no header line";
        return out;
    }
    Header h;
    h.index.fill(-1);
    const CsvRow& head = rows.front();
    if (!head.fault.empty()) {
        out.error = format("Not a channel CSV file: line %d of its header: %s", head.line, head.fault.c_str());
        return out;
    }
    for (std::size_t i = head.fields.size(); i-- > 0;)
        for (int c = 0; c < COLUMNS; ++c)
            if (same_name(trim_field(head.fields[i]), column_names[static_cast<std::size_t>(c)])) h.index[c] = static_cast<int>(i);
    // Rows placed from a channel on need no Location.
    for (Column c : {LOCATION, FREQUENCY})
        if (h.index[c] < 0 && !(c == LOCATION && at >= 0)) {
            out.error = format("Not a channel CSV file: the header on line %d has no %s column", head.line,
                               column_names[c].data());
            return out;
        }

    std::array<int, channel::CHANNELS> first_line{};  // line of the first row of each channel, 0 when none
    bool narrow_told = false;                         // the NFM warning is given once
    std::array<bool, COLUMNS> with_values{};          // columns not kept that an imported row filled
    int past_end = 0;                                 // rows placed from at that find no channel
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (!row.fault.empty()) {
            out.refused.push_back({row.line, row.fault});
            continue;
        }
        // An empty memory of the list: its frequency is 0.
        if (fixed_point(field(row, h, FREQUENCY), 6) == std::uint64_t{0}) {
            ++out.skipped;
            continue;
        }
        int n = 0;
        if (at >= 0) {
            n = std::min(at + out.imported + past_end, channel::CHANNELS - 1);
        } else {
            std::string location(field(row, h, LOCATION));
            std::optional<std::uint64_t> number = fixed_point(location, 0);
            if (!number || location.find('.') != std::string::npos) {
                out.refused.push_back({row.line, format("Location \"%s\" is not a channel number", location.c_str())});
                continue;
            }
            if (*number >= static_cast<std::uint64_t>(channel::CHANNELS)) {
                out.refused.push_back({row.line, format("Location %s is past 243", location.c_str())});
                continue;
            }
            n = static_cast<int>(*number);
            int& seen = first_line[static_cast<std::size_t>(n)];
            if (seen) {
                out.refused.push_back({row.line, format("channel %d is already given on line %d", n, seen)});
                continue;
            }
            seen = row.line;
        }
        RowOutcome row_out;
        std::string record = row_record(row, h, n, row_out);
        if (!row_out.reason.empty()) {
            out.refused.push_back({row.line, row_out.reason});
            continue;
        }
        if (at >= 0 && at + out.imported >= channel::CHANNELS) {
            ++past_end;
            continue;
        }
        if (row_out.narrow && !narrow_told) {
            narrow_told = true;
            out.warnings.push_back({row.line, "mode NFM is taken as FM: the radio has one bandwidth (so for "
                                              "every NFM row of the file)"});
        }
        if (!row_out.warning.empty()) out.warnings.push_back({row.line, row_out.warning});
        for (int c = FIRST_NOT_KEPT; c < COLUMNS; ++c)
            if (!field(row, h, static_cast<Column>(c)).empty()) with_values[static_cast<std::size_t>(c)] = true;
        out.records[static_cast<std::size_t>(n)] = std::move(record);
        ++out.imported;
        out.placed.push_back({location_of(field(row, h, LOCATION)), row.line, n});
    }
    for (int c = FIRST_NOT_KEPT; c < COLUMNS; ++c)
        if (with_values[static_cast<std::size_t>(c)]) out.not_kept.emplace_back(column_names[static_cast<std::size_t>(c)]);
    if (past_end > 0) {
        int rows_taken = out.imported + past_end;
        out.error = format("its %d rows from channel %d on would run past channel 243: %d of them %s; nothing was "
                           "imported", rows_taken, at, out.imported, out.imported == 1 ? "fits" : "fit");
    }
    return out;
}

std::string refusal_text(const CsvRefusal& r) { return format("Line %d: %s", r.line, r.reason.c_str()); }

std::string import_summary(const CsvImport& result)
{
    std::string text = format("%d %s imported, %d refused", result.imported, result.imported == 1 ? "row" : "rows",
                              static_cast<int>(result.refused.size()));
    if (result.skipped > 0)
        text += format(", %d skipped as empty (Frequency 0)", result.skipped);
    for (std::size_t i = 0; i < result.not_kept.size(); ++i) text += (i ? ", " : "; not kept: ") + result.not_kept[i];
    return text;
}

}  // namespace file
