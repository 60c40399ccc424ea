// The common CSV channel format that radio programmers exchange: one row per
// memory with named columns. Export writes every filled channel; import finds
// the columns by name, so older headers with fewer columns read too, reads
// the lists as the other programs write them (one tone column for both
// tones, a split that is a shift, empty memories of frequency 0), refuses
// each row this radio cannot hold with its line number and reason, and warns
// of each row it takes with a change (NFM as FM, a step the radio lacks).
// Pure functions: text in, table and messages out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "channel/document.h"
#include "channel/record.h"

namespace file {

// The header line written on export.
extern const std::string_view csv_header;

// The CSV text of every filled channel of table in rising channel number,
// the header first, CR LF line ends.
std::string csv_text(const std::array<std::string, channel::CHANNELS>& table);

// One row of a CSV file: its fields, unquoted, and the line it starts on.
// A row whose quote is never closed has its fault instead ("a quote opened
// here is never closed; lines 6-8 were read as one field") and the line of
// that quote.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
    std::string fault;
};

// Splits CSV text into rows: a byte-order mark at the start, empty lines and
// lines starting with # are skipped; the fields are separated by the comma,
// semicolon or tab that the header line (the first row) uses, the one of them
// it holds most outside quotes (a comma when it holds none); quoted fields
// may hold separators, doubled quotes and line ends; a CR right before an LF
// is dropped. After a quote that is never closed the lines that follow its
// line are read again as rows.
std::vector<CsvRow> csv_rows(std::string_view text);

// A field without the spaces and tabs around it.
std::string_view trim_field(std::string_view s);

// A row that was not imported, or one taken with a change (a warning).
struct CsvRefusal {
    int line = 0;
    std::string reason;
    bool operator==(const CsvRefusal&) const = default;
};

// Where one imported row went: its Location as the file gives it (none when
// the file has no Location or the row a word there) and its channel.
struct CsvPlaced {
    std::optional<long> location;
    int line = 0;
    int channel = 0;
    bool operator==(const CsvPlaced&) const = default;
};

// The outcome of an import. Nothing outside it changes.
struct CsvImport {
    std::array<std::string, channel::CHANNELS> records;  // blank where no row was imported
    int imported = 0;                 // rows taken into records
    int skipped = 0;                  // empty memories of the list (Frequency 0), left out
    std::vector<CsvRefusal> refused;  // in file order
    std::vector<CsvRefusal> warnings; // rows taken with a change, in file order
    std::vector<std::string> not_kept;// columns with values the radio has no place for
    std::vector<CsvPlaced> placed;    // each row taken, in file order
    std::string error;                // why the whole file was refused, else ""
    bool ok() const { return error.empty(); }
};

// Where the rows of result went, for the user: "Locations 1-69 into
// channels 001-069; channel 000 left blank" for a new table by Location
// (000 is the channel the radio starts on), "Locations 1-69 into channels
// 000-068" for rows placed from a channel on, "Lines 2-7 into ..." when the
// rows carry no Location. At most three runs of each are named.
std::string placement_text(const CsvImport& result, bool new_table);

// With at of 0 or more the rows taken go to channels at, at + 1, ... in
// file order, Location not looked at; rows that would run past channel 243
// refuse the whole file (error). Otherwise each row goes to its Location.
CsvImport read_csv(std::string_view text, int at = -1);

// table with the rows that read_csv(text, at) took in place of its
// channels at, at + 1, ...; its other channels as they were.
channel::Table merge_csv(const channel::Table& table, const CsvImport& result, int at);

// A channel list is far smaller than these: a larger text is refused before
// it is parsed, so that no input can exhaust the memory.
constexpr std::size_t CSV_BYTES_MAX = 4 * 1024 * 1024;
constexpr std::size_t CSV_ROWS_MAX = 10000;

// Whether text (read up to CSV_BYTES_MAX bytes; more when the file held
// more) is small enough to be a channel list; the error says why not: "it
// holds more than 4 MB, far more than a channel list".
base::Status check_csv_size(std::string_view text, bool more);

// "Line 7: frequency 520.000000 MHz out of band (400-499.995 MHz)".
std::string refusal_text(const CsvRefusal& r);
// "12 rows imported, 2 refused", ", 3 skipped as empty (Frequency 0)" when
// the list had empty memories, and "; not kept: Name, Comment" when some
// column was not kept.
std::string import_summary(const CsvImport& result);

}  // namespace file
