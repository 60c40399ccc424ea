// The table of the headless commands and their options.
#include "app/cli.h"

namespace app {

// Describes the headless commands as rows of data, so that names, help texts and handlers stay
// together. A row holds the command's name, its operands as shown in the usage, a one-line
// summary, a longer help text, its own options, two operand counts and the function that runs it.
// The counts have to agree with the operands the row names, since handlers such as cli_check index
// args.operands without testing its size.
const std::vector<CliCommand>& cli_commands()
{
    // Built once, at the first call. The adjacent string literals of a help text join into one
    // string, so a line of it ends only where its literal carries \n.
    static const std::vector<CliCommand> commands = {
        {"check", "FILE", "check a channel-table file as the open command reads it",
         "Prints every message of a file the open command would refuse, with its\n"
         "line number (FILE:LINE: message). Exit status 0 only for a file that\n"
         "opens.\n",
         {}, 1, 1, cli_check},
        {"export-csv", "IN.EEP OUT.csv", "write the channels of a channel-table file as CSV",
         "Writes one row per filled channel in the common CSV channel format:\n"
         "Location is the channel number, frequencies and offsets in MHz, TStep in\n"
         "kHz; Name is CH000 to CH243 and Mode FM. The settings are not in it.\n"
         "OUT.csv - writes to standard output.\n",
         {}, 2, 2, cli_export_csv},
        {"import-csv", "IN.csv OUT.EEP", "make a channel-table file from a CSV channel list",
         "Finds the columns by name (Location, Frequency, Duplex, Offset, Tone,\n"
         "rToneFreq, cToneFreq, CrossMode, TStep; the others are ignored), so old\n"
         "and new headers read alike. Location is the channel number, 0 to 243.\n"
         "A row the radio cannot hold (out of band or off the 5/12.5 kHz raster,\n"
         "split duplex, an offset over 99.9975 MHz, DTCS or another tone mode, a\n"
         "tone outside the radio's 38, a step it lacks, a Location past 243, a\n"
         "second row for a channel) is refused with its line number and reason;\n"
         "the others are written to OUT.EEP. Exit status 1 when any row was\n"
         "refused (OUT.EEP then holds the rows that were not).\n",
         {{"--settings", "FROM.EEP", "take the radio settings from this file (else the defaults)"}}, 2, 2,
         cli_import_csv},
        {"backups", "", "list the image backups of every read and write",
         "Prints the path of every backup, oldest first, on standard output. A\n"
         "read keeps the image it got as backups/YYYYMMDD-HHMMSS-read.img and a\n"
         "write the image it is about to send as -write.img, in the state\n"
         "directory ($XDG_STATE_HOME/eep, by default ~/.local/state/eep).\n",
         {}, 0, 0, cli_backups},
    };
    // The reference is to static storage, so it stays valid after the call.
    return commands;
}

}  // namespace app
