// What an import does with the rows it took: put into a table from a
// channel on, and how large a list may be before it is read at all.
#include "file/csv.h"

#include <cerrno>

namespace file {

namespace {

// The lines of text that can hold a row: those that are not empty and not
// comments. A quoted field may run over several lines, so this is at least
// the number of rows.
std::size_t row_lines(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t lf = text.find('\n', pos);
        std::string_view line = text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        if (!line.empty() && line != "\r" && line[0] != '#') ++n;
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    return n;
}

}  // namespace

channel::Table merge_csv(const channel::Table& table, const CsvImport& result, int at)
{
    channel::Table out = table;
    for (int n = at; n >= 0 && n < at + result.imported && n < channel::CHANNELS; ++n)
        out[static_cast<std::size_t>(n)] = result.records[static_cast<std::size_t>(n)];
    return out;
}

base::Status check_csv_size(std::string_view text, bool more)
{
    if (more) return base::fail("it holds more than 4 MB, far more than a channel list", EFBIG);
    if (row_lines(text) > CSV_ROWS_MAX + 1)
        return base::fail("it holds more than 10000 rows, far more than a channel list", EFBIG);
    return {};
}

}  // namespace file
