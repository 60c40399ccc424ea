#include "file/csv.h"

namespace file {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Skips to just after the next LF (or to the end).
std::size_t skip_line(std::string_view text, std::size_t pos, int& line)
{
    std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) return text.size();
    ++line;
    return lf + 1;
}

// A line holding nothing, or nothing but a CR.
bool empty_line_at(std::string_view text, std::size_t pos)
{
    // The end of the text counts as an empty line too.
    if (pos >= text.size() || text[pos] == '\n') return true;
    return text[pos] == '\r' && (pos + 1 == text.size() || text[pos + 1] == '\n');
}

// The separator of the fields: the one of comma, semicolon and tab that the
// header line at pos holds most often outside quotes (a list saved where the
// comma is the decimal point uses a semicolon or a tab); a comma when it
// holds none of them.
char separator_of(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && (text[pos] == '#' || empty_line_at(text, pos))) {
        int ignored = 0;
        pos = skip_line(text, pos, ignored);
    }
    static constexpr char candidates[] = {',', ';', '\t'};
    std::size_t count[std::size(candidates)] = {};
    bool quoted = false;
    for (; pos < text.size() && (quoted || text[pos] != '\n'); ++pos) {
        if (text[pos] == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t k = 0; k < std::size(candidates); ++k) count[k] += text[pos] == candidates[k];
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < std::size(candidates); ++k)
        if (count[k] > count[best]) best = k;
    return candidates[best];
}

}  // namespace

std::string_view trim_field(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<CsvRow> csv_rows(std::string_view text)
{
    std::vector<CsvRow> rows;
    std::size_t pos = 0;
    if (text.starts_with(BOM)) pos = BOM.size();
    const char separator = separator_of(text, pos);
    int line = 1;
    while (pos < text.size()) {
        if (text[pos] == '#' || empty_line_at(text, pos)) {
            pos = skip_line(text, pos, line);
            continue;
        }
        CsvRow row;
        row.line = line;
        std::string field;
        bool quoted = false;
        std::size_t quote_pos = 0;  // where the open quote stands
        int quote_line = 0;
        bool row_done = false;
        while (!row_done) {
            if (pos >= text.size()) {
                if (quoted) {
                    // The quote swallowed every line after it: the row is
                    // refused and the lines after the quote's are read again.
                    // Read again, they cannot end in an open quote once more
                    // (each of their quotes is one of a pair), so the text is
                    // read at most twice.
                    int last = text.back() == '\n' ? line - 1 : line;
                    row.line = quote_line;
                    row.fault = "a quote opened here is never closed";
                    if (last > quote_line)
                        row.fault += "; lines " + std::to_string(quote_line) + "-" + std::to_string(last) +
                                     " were read as one field";
                    line = quote_line;
                    pos = skip_line(text, quote_pos, line);
                }
                break;
            }
            char c = text[pos++];
            if (quoted) {
                if (c == '"') {
                    if (pos < text.size() && text[pos] == '"') {
                        field += '"';
                        ++pos;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++line;
                    if (!(c == '\r' && pos < text.size() && text[pos] == '\n')) field += c;
                }
                continue;
            }
            if (c == separator) {
                row.fields.push_back(std::move(field));
                field.clear();
                continue;
            }
            switch (c) {
            case '"':
                quoted = true;
                quote_pos = pos - 1;
                quote_line = line;
                break;
            case '\n':
                ++line;
                row_done = true;
                break;
            case '\r':
                if (pos == text.size() || text[pos] == '\n') break;  // a CR LF line end
                field += c;
                break;
            default: field += c;
            }
        }
        row.fields.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace file
