// eep check and export-csv: channel-table files and images checked, and
// written in the CSV channel format, without the screen.
#include <algorithm>
#include <cstdio>

#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "channel/organise.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "os/files.h"
#include "program/state.h"

namespace cli {

// Succeeds when the whole file can be read as a table. An image with even one refused block fails,
// though its other channels decoded.
int cli_check(const CliArgs& args)
{
    std::optional<TableInput> t = read_whole_table(args.operands[0]);
    if (!t) return EXIT_FAILED;
    say(t->name + (t->kind == TableKind::IMAGE ? ": a radio image with " : ": an EEP Type File with ") +
        channel::count_text(channel::channels_in_use(t->records)));
    return EXIT_DONE;
}

// Only the channels go into the CSV text; the settings that were read with them are dropped.
int cli_export_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    // Tested before the input is read, so an output that cannot be used ends the command without
    // consuming standard input.
    if (!distinct_files(in, out) || !can_write(out)) return EXIT_FAILED;
    std::optional<TableInput> t = read_whole_table(in);
    if (!t) return EXIT_FAILED;
    say("Exporting " + channel::count_text(channel::channels_in_use(t->records)) + " of " + t->name + " to " +
        (out == "-" ? std::string("standard output") : out));
    return write_outputs({{out, file::csv_text(t->records)}}) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace cli
