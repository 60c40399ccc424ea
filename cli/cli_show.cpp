// eep show: a channel-table file or an image as text on standard output.
#include "cli/cli.h"
#include "cli/cli_json.h"
#include "cli/cli_output.h"
#include "cli/cli_tables.h"
#include "file/csv.h"
#include "file/diff_text.h"
#include "file/eep_file.h"
#include "os/standard_streams.h"

namespace cli {

// The forms are tried in order, so --csv wins over --json, and plain text is what remains. A file
// that fails to load and output that fails to print both give EXIT_FAILED.
int cli_show(const CliArgs& args)
{
    Table t;
    if (!load_table_file(args.operands[0], t)) return EXIT_FAILED;
    if (args.has("--csv")) return print_out(file::csv_text(t.records)) ? EXIT_DONE : EXIT_FAILED;
    bool utf8 = os::utf8_output(), all = args.has("--all");
    if (args.has("--json")) {
        std::vector<json::Value> channels;
        // n counts the blank records too, so a channel keeps its own number: with 0 and 5 in use,
        // the list holds channels 0 and 5, not 0 and 1.
        for (std::size_t n = 0; n < t.records.size(); ++n)
            if (all || !channel::is_blank_record(t.records[n]))
                channels.push_back(channel_json(static_cast<int>(n), t.records[n]));
        return print_out(json::document(json::object({{"origin", origin_json(args.operands[0])},
                                                      {"channels", json::array(channels)},
                                                      {"settings", settings_json(t.settings)}})))
                   ? EXIT_DONE
                   : EXIT_FAILED;
    }
    // The heading and the lines are in code page 437 and pass through output_text one by one.
    std::string out = output_text(file::channel_heading(), utf8) + "\n";
    for (const std::string& r : t.records)
        if (all || !channel::is_blank_record(r)) out += output_text(file::channel_line(r, false), utf8) + "\n";
    out += "\n";
    for (const file::SettingText& s : file::setting_texts(t.settings)) out += s.name + ": " + s.value + "\n";
    return print_out(out) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace cli
