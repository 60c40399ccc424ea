// eep convert: a radio image (a backup, or what read --image kept) made into
// a channel-table file with the image's channels and settings.
#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "channel/organise.h"
#include "file/eep_file.h"

namespace cli {

int cli_convert(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    if (!distinct_files(in, out) || !can_write(out)) return EXIT_FAILED;
    std::optional<TableInput> t = read_table_input(in);
    if (!t) return EXIT_FAILED;
    if (t->kind != TableKind::IMAGE) {
        say("eep: " + t->name + " is a channel-table file already, not a radio image; nothing was written");
        return EXIT_FAILED;
    }
    if (t->refused > 0 && !args.has("--skip-bad")) {
        say("eep: " + out + ": not written, " + std::to_string(t->refused) + " channel or setting " +
            (t->refused == 1 ? "block was" : "blocks were") + " refused; --skip-bad writes the rest");
        return EXIT_FAILED;
    }
    say("Converting " + t->name + " into " + out + ": " + channel::count_text(channel::channels_in_use(t->records)) +
        " and the image's settings" + (t->refused > 0 ? ", without the blocks refused" : ""));
    return write_outputs({{out, file::eep_text(t->records, t->settings)}}) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace cli
