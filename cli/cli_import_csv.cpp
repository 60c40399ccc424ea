// eep import-csv: a CSV channel list made into a channel-table file, or
// merged into one from a channel on.
#include <algorithm>
#include <charconv>

#include "channel/organise.h"
#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "text/format.h"

namespace cli {

namespace {

// The CSV text of path ("-": standard input), at most CSV_BYTES_MAX bytes
// and CSV_ROWS_MAX rows (beside the header); false after its message.
bool read_csv_text(const std::string& path, std::string& text)
{
    // read_input also returns true for input over the limit, and may then leave text empty. more
    // has to reach check_csv_size, or too large a file would pass for an empty one.
    bool more = false;
    if (!read_input(path, file::CSV_BYTES_MAX, text, more)) return false;
    std::string name = input_name(path);
    if (base::Status size = file::check_csv_size(text, more); !size) {
        say("eep: " + name + ": " + size.error().text + "; nothing was imported");
        return false;
    }
    return true;
}

// The channel of --at: 0 to 243; -1 after the usage message.
int first_channel(const CliArgs& args)
{
    std::string text = args.get("--at");
    int n = -1;
    // from_chars stops at the first character that is no digit, so end must be the end of the
    // text: "12a" yields 12 but is refused. "-1" parses whole and falls to the range test; an
    // empty text or an overflowing number sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n >= channel::CHANNELS) {
        usage_error(find_command("import-csv"), "--at takes a channel number, 0 to 243, not '" + text + "'");
        return -1;
    }
    return n;
}

// Prints the refused rows and the rows taken with a change, in file order.
void say_notes(const std::string& name, const file::CsvImport& result)
{
    // The notes point into result, which must outlive them. Refusals go in before warnings, and
    // the sort below relies on that.
    std::vector<std::pair<const file::CsvRefusal*, const char*>> notes;
    for (const file::CsvRefusal& r : result.refused) notes.emplace_back(&r, "");
    for (const file::CsvRefusal& r : result.warnings) notes.emplace_back(&r, "warning: ");
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
    std::vector<std::string> lines;
    for (const auto& [r, kind] : notes) lines.push_back(name + ":" + std::to_string(r->line) + ": " + kind + r->reason);
    say_capped(lines);
}

}  // namespace

// Settles the options first, then reads the base table, then the CSV text. Nothing is written
// before the last line, so a failure on the way leaves out as it was.
int cli_import_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    const CliCommand* command = find_command("import-csv");
    bool merging = args.has("--at");
    int at = -1;
    if (merging) {
        if ((at = first_channel(args)) < 0) return EXIT_USAGE;
        if (args.has("--settings"))
            return usage_error(command, "--at keeps the settings of " + out + "; --settings is for a new table");
        // A merge reads out as a table before writing it, and there "-" would mean standard input.
        if (out == "-") return usage_error(command, "--at merges into a channel-table file, not standard output");
    }
    if (!stdin_once("import-csv", {in, args.get("--settings")})) return EXIT_USAGE;
    if (!distinct_files(in, out) || !can_write(out)) return EXIT_FAILED;
    std::string name = input_name(in);

    // What the rows go into: the table of out, or a blank table with the
    // defaults or the settings of --settings.
    TableInput base;
    // base supplies the settings in all three cases, but its channels count only in a merge.
    // Without --at or --settings it stays as constructed.
    if (merging) {
        std::optional<TableInput> t = read_whole_table(out);
        if (!t) return EXIT_FAILED;
        // The result is written as channel-table text over out, which would replace the image.
        if (t->kind == TableKind::IMAGE) {
            say("eep: " + out + " is a radio image: --at merges into a channel-table file (eep convert " + out +
                " TABLE.EEP makes one)");
            return EXIT_FAILED;
        }
        base = std::move(*t);
    } else if (args.has("--settings")) {
        std::optional<TableInput> t = read_whole_table(args.get("--settings"));
        if (!t) return EXIT_FAILED;
        // Only the settings are taken; the channels of that file are ignored.
        base.settings = t->settings;
    }

    std::string text;
    if (!read_csv_text(in, text)) return EXIT_FAILED;
    // Without --at, at is still -1 here. A false ok() means the file as a whole failed; single bad
    // rows are listed in refused instead.
    file::CsvImport result = file::read_csv(text, at);
    if (!result.ok()) {
        say("eep: " + name + ": " + result.error);
        return EXIT_FAILED;
    }
    // Said before the tests below, so that the reasons are seen even when nothing is written.
    say_notes(name, result);
    // Comes before the --skip-bad test because skipping the refused rows would leave nothing to
    // write.
    if (result.imported == 0) {
        say("eep: " + name + ": it holds no row that could be imported, so " + out + " was not written");
        return EXIT_FAILED;
    }
    // Refused rows stop the write unless --skip-bad is given. Rows with a warning never do, as
    // they are imported.
    if (!result.refused.empty() && !args.has("--skip-bad")) {
        int n = static_cast<int>(result.refused.size());
        say("eep: " + name + ": " + text::counted(n, "row", "rows") + (n == 1 ? " was" : " were") + " refused, so " +
            out + " was not written; " + text::counted(result.imported, "row", "rows") + " could be imported: --skip-bad writes " +
            (result.imported == 1 ? "it" : "them"));
        return EXIT_FAILED;
    }
    channel::Table records = result.records;
    if (merging) {
        records = file::merge_csv(base.records, result, at);
        // Both ends of the range count, hence the minus one: 5 rows imported at 10 are channels 10
        // to 14.
        say("Importing " + name + " into " + (result.imported == 1 ? "channel " : "channels ") + channel::range_text({at, at + result.imported - 1}) + " of " + out + ": " +
            file::import_summary(result) +
            "; its other channels and its settings are kept");
        say(file::placement_text(result, false));
    } else {
        say("Importing " + name + " into " + out + ": " + file::import_summary(result));
        say(file::placement_text(result, true));
        if (!args.has("--settings"))
            say(out + " holds the default settings (beep, power and the rest), not a radio's: eep write leaves each "
                      "radio its own unless given --write-default-settings, and --settings FILE takes them from a "
                      "channel-table file or an image (a read's backup holds the radio's own)");
    }
    return write_outputs({{out, file::eep_text(records, base.settings)}}) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace cli
