// eep sort and eep pack: the channels of a channel-table file put in order
// or moved together, without the screen.
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "channel/organise.h"
#include "file/eep_file.h"

namespace cli {

namespace {

// Sorts (or packs) the channels in use of FILE, from the first in use to the
// last, and writes the table with its settings to the -o file, else over
// FILE, which then is kept in the backups first. A FILE already in order is
// not written again; -o is written whatever the order.
// Its line reads "LEAD N channels of FILE HOW into ...".
int organise_file(const CliCommand& command, const CliArgs& args, channel::SortKey key, std::string_view lead,
                  std::string_view how)
{
    const std::string& in = args.operands[0];
    std::string out = args.has("-o") ? args.get("-o") : in;
    if (in == STANDARD_INPUT && !args.has("-o"))
        return usage_error(&command, "standard input (-) cannot be replaced; -o OUT names where the result goes");
    // "-o -" with "-" reads standard input and writes standard output.
    const bool in_place = out == in && in != STANDARD_INPUT;
    if (!can_write(out, "-o OUT writes the result to another file")) return EXIT_FAILED;
    std::optional<TableInput> loaded = read_whole_table(in);
    if (!loaded) return EXIT_FAILED;
    if (loaded->kind == TableKind::IMAGE && in_place) {
        say("eep: " + in + " is a radio image and stays one; -o OUT.EEP writes the result as a channel-table file");
        return EXIT_FAILED;
    }
    const program::Settings& settings = loaded->settings;
    channel::Table table = loaded->records;
    std::string to = in_place ? "" : ", written to " + (out == "-" ? std::string("standard output") : out);
    if (std::optional<channel::Range> r = channel::in_use_range(table)) {
        channel::sort_channels(table, *r, key);
        int n = channel::channels_in_use(table);
        channel::Range filled{r->first, r->first + n - 1};
        say(std::string(lead) + " " + channel::count_text(n) + " of " + loaded->name + std::string(how) + " into " +
            channel::range_text(filled) + to);
    } else {
        say(loaded->name + " holds no channel in use" + to);
    }
    if (in_place && table == loaded->records) {
        say(in + " is in order already; it was not written");
        return EXIT_DONE;
    }
    return write_outputs({{out, file::eep_text(table, settings)}}) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace

int cli_sort(const CliArgs& args)
{
    std::string by = args.has("--by") ? args.get("--by") : "frequency";
    if (by != "frequency" && by != "tone")
        return usage_error(find_command("sort"), "--by takes frequency or tone, not '" + by + "'");
    bool tone = by == "tone";
    return organise_file(*find_command("sort"), args, tone ? channel::SortKey::FREQUENCY_TONE : channel::SortKey::FREQUENCY,
                         "Sorting the", tone ? " by frequency and tone" : " by frequency");
}

int cli_pack(const CliArgs& args)
{
    return organise_file(*find_command("pack"), args, channel::SortKey::KEEP_ORDER, "Closing the gaps: the", "");
}

}  // namespace cli
