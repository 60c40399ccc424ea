// eep check, export-csv and import-csv: channel-table files and the CSV
// channel format, without the screen.
#include <algorithm>
#include <cstdio>

#include "app/cli.h"
#include "app/cli_output.h"
#include "channel/organise.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "os/files.h"
#include "program/state.h"
#include "ui/panels.h"

namespace app {

namespace {

// A channel list is far smaller than these: a larger input is refused
// before it is parsed, so that no input can exhaust the memory.
constexpr std::size_t CSV_BYTES_MAX = 4 * 1024 * 1024;
constexpr std::size_t CSV_ROWS_MAX = 10000;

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

// The CSV text of name, at most CSV_BYTES_MAX bytes and CSV_ROWS_MAX rows
// (beside the header); false after its message.
bool read_csv_text(const std::string& name, std::string& text)
{
    std::string reason;
    os::Fd fd = os::open_for_reading(name, os::Special::through, reason);
    bool more = false;
    if (fd && os::regular_size(fd.get()) > static_cast<long long>(CSV_BYTES_MAX)) more = true;
    else if (fd && !os::read_all(fd.get(), text, CSV_BYTES_MAX, more, reason)) fd.close();
    if (!fd) {
        say("eep: " + file::name_and_reason(name, reason));
        return false;
    }
    if (more) {
        say("eep: " + name + ": it holds more than 4 MB, far more than a channel list; nothing was imported");
        return false;
    }
    if (row_lines(text) > CSV_ROWS_MAX + 1) {
        say("eep: " + name + ": it holds more than 10000 rows, far more than a channel list; nothing was imported");
        return false;
    }
    return true;
}

}  // namespace

int cli_check(const CliArgs& args)
{
    const std::string& name = args.operands[0];
    std::optional<file::Loaded> loaded = load_or_say(name);
    if (!loaded) return EXIT_FAILED;
    say(name + ": an EEP Type File with " + channel::count_text(channel::channels_in_use(loaded->document.channels)));
    return EXIT_DONE;
}

int cli_export_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    if (!distinct_files(in, out) || !can_write(out)) return EXIT_FAILED;
    std::optional<file::Loaded> loaded = load_or_say(in);
    if (!loaded) return EXIT_FAILED;
    say("Exporting " + channel::count_text(channel::channels_in_use(loaded->document.channels)) + " of " + in + " to " +
        (out == "-" ? std::string("standard output") : out));
    return write_outputs({{out, file::csv_text(loaded->document.channels)}}) ? EXIT_DONE : EXIT_FAILED;
}

int cli_import_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    if (!distinct_files(in, out) || !can_write(out)) return EXIT_FAILED;
    program::Settings settings;  // the defaults, or those of --settings
    if (args.has("--settings")) {
        std::optional<file::Loaded> loaded = load_or_say(args.get("--settings"));
        if (!loaded) return EXIT_FAILED;
        file::apply_staging(loaded->staging, settings);
    }
    std::string text;
    if (!read_csv_text(in, text)) return EXIT_FAILED;
    file::CsvImport result = file::read_csv(text);
    if (!result.ok()) {
        say("eep: " + in + ": " + result.error);
        return EXIT_FAILED;
    }
    // Refused rows and rows taken with a change, in file order.
    std::vector<std::pair<const file::CsvRefusal*, const char*>> notes;
    for (const file::CsvRefusal& r : result.refused) notes.emplace_back(&r, "");
    for (const file::CsvRefusal& r : result.warnings) notes.emplace_back(&r, "warning: ");
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
    std::vector<std::string> lines;
    for (const auto& [r, kind] : notes) lines.push_back(in + ":" + std::to_string(r->line) + ": " + kind + r->reason);
    say_capped(lines);
    if (result.imported == 0) {
        say("eep: " + in + ": it holds no row that could be imported, so " + out + " was not written");
        return EXIT_FAILED;
    }
    if (!result.refused.empty() && !args.has("--skip-bad")) {
        int n = static_cast<int>(result.refused.size());
        say("eep: " + in + ": " + ui::counted(n, "row", "rows") + (n == 1 ? " was" : " were") + " refused, so " + out +
            " was not written; " + ui::counted(result.imported, "row", "rows") + " could be imported: --skip-bad writes " +
            (result.imported == 1 ? "it" : "them"));
        return EXIT_FAILED;
    }
    say("Importing " + in + " into " + out + ": " + file::import_summary(result));
    return write_outputs({{out, file::eep_text(result.records, settings)}}) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace app
