// CSV import: any text gives a table whose every imported record is a
// well-formed channel record that the frequency rules accept, and a refusal
// or a file-level error for everything else; it never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "channel/frequency.h"
#include "channel/record.h"
#include "file/csv.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void check_record(int number, const std::string& r)
{
    if (channel::is_blank_record(r)) {
        check(r == channel::blank_record(number));
        return;
    }
    check(r.size() == 62);
    for (std::size_t col : {8, 20, 31, 39, 47, 55}) check(r[col] == channel::BAR);
    channel::Fields f;
    channel::split_channel(r, f);
    check(r == channel::merge_channel(number, f));
    channel::Mhz freq, offset;
    check(channel::convert_frequency(f.freq, freq) && channel::frequency_fault(freq) == channel::Fault::none);
    check(channel::convert_offset(f.offset, offset) && channel::offset_fault(offset) == channel::Fault::none);
    check(channel::combination_fault(freq, offset, f.shift_select) == channel::Fault::none);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    file::CsvImport r = file::read_csv(text);
    int filled = 0;
    for (int n = 0; n < channel::CHANNELS; ++n) {
        check_record(n, r.records[static_cast<std::size_t>(n)]);
        filled += !channel::is_blank_record(r.records[static_cast<std::size_t>(n)]);
    }
    check(filled == r.imported);
    if (!r.ok()) check(r.imported == 0 && r.refused.empty());
    // What was imported exports and imports again unchanged.
    file::CsvImport again = file::read_csv(file::csv_text(r.records));
    check(again.records == r.records && again.refused.empty());
    return 0;
}
