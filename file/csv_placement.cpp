// Where the rows of an import went, in words: the runs of Locations (or of
// the file's lines) and the runs of channels they filled.
#include <string>
#include <vector>

#include "file/csv.h"
#include "text/format.h"

namespace file {

namespace {

// The runs of rising numbers one apart in values, in their order.
std::vector<std::pair<long, long>> runs_of(const std::vector<long>& values)
{
    std::vector<std::pair<long, long>> runs;
    for (long v : values) {
        if (!runs.empty() && v == runs.back().second + 1) runs.back().second = v;
        else runs.emplace_back(v, v);
    }
    return runs;
}

// "Locations 1-69", "Location 5", "Locations 1-5, 8, 10-12, ..." (channels:
// three digits each).
std::string runs_text(const std::vector<long>& values, const char* one, const char* more, bool channels)
{
    constexpr std::size_t SHOWN = 3;
    std::vector<std::pair<long, long>> runs = runs_of(values);
    auto number = [&](long n) { return channels ? text::format("%3.3ld", n) : std::to_string(n); };
    std::string out = values.size() == 1 ? one : more;
    for (std::size_t i = 0; i < runs.size() && i < SHOWN; ++i) {
        out += i ? ", " : " ";
        out += number(runs[i].first);
        if (runs[i].second != runs[i].first) out += "-" + number(runs[i].second);
    }
    if (runs.size() > SHOWN) out += ", ...";
    return out;
}

}  // namespace

std::string placement_text(const CsvImport& result, bool new_table)
{
    if (result.placed.empty()) return "no row into a channel";
    std::vector<long> from, to;
    bool located = true;
    for (const CsvPlaced& p : result.placed) located = located && p.location.has_value();
    bool channel_0 = false;
    for (const CsvPlaced& p : result.placed) {
        from.push_back(located ? *p.location : p.line);
        to.push_back(p.channel);
        channel_0 = channel_0 || p.channel == 0;
    }
    std::string out = located ? runs_text(from, "Location", "Locations", false) : runs_text(from, "Line", "Lines", false);
    out += " into " + runs_text(to, "channel", "channels", true);
    if (new_table && !channel_0) out += "; channel 000 left blank";
    return out;
}

}  // namespace file
