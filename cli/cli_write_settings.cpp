/*
 * Decides whose settings a write sends: the radio keeps its own, a table file's replace the
 * document's, or the document's go as they are. Without any of the three options, a document that
 * holds only defaults leaves each radio its own settings, so a plain write does not reset them.
 */
#include "cli/cli_write_settings.h"

#include "cli/cli_tables.h"

namespace cli {

std::string defaults_kept_line(const std::string& source)
{
    return source +
           " holds only the default settings: each radio keeps its own (--write-default-settings writes the "
           "defaults, --settings FILE takes them from a table file)";
}

WriteSettings choose_write_settings(const CliArgs& args, channel::Document& doc, const std::string& source)
{
    WriteSettings w;
    // Each option present adds 1, so two of them give 2 and a usage error before doc is touched.
    int given = args.has("--keep-settings") + args.has("--settings") + args.has("--write-default-settings");
    if (given > 1) {
        say("eep write: give one of --keep-settings, --settings and --write-default-settings");
        w.status = EXIT_USAGE;
        return w;
    }
    if (args.has("--keep-settings")) {
        w.keep_radios = true;
    } else if (args.has("--settings")) {
        Table t;
        if (!load_table_file(args.get("--settings"), t)) {
            w.status = EXIT_FAILED;
            return w;
        }
        doc.settings = t.settings;
        // RADIO is kept as the origin; anything else becomes FILE, even defaults.
        doc.settings_from = t.settings_from == channel::SettingsFrom::RADIO ? t.settings_from
                                                                           : channel::SettingsFrom::FILE;
        say("The settings of " + t.name + " go with it");
    } else if (!args.has("--write-default-settings") && doc.settings_from == channel::SettingsFrom::DEFAULTS) {
        w.keep_radios = true;
        say(defaults_kept_line(source));
    }
    return w;
}

}  // namespace cli
