// The table of the headless commands and their options.
#include "cli/cli.h"
#include "cli/help_words.h"

namespace cli {

// Builds the table on the first call and hands out the same one afterwards. Both vectors are
// function-local statics, so the language initialises each of them once, even when threads race,
// and port before the commands that copy it. run and the help texts read everything from here, so
// an entry decides what its command line accepts as well as what --help prints. find_command
// compares whole names and returns the first match: a new command needs a name that no other entry
// has, and a file of that name then opens only as ./NAME or after --.
const std::vector<CliCommand>& cli_commands()
{
    // The port options that read and write share, kept once so that both accept the same words. An
    // empty second text would make an option a flag; all five carry a word, so run demands a value
    // and refuses an empty one. The trailing true of --port sets repeats: a second --port is
    // accepted, and CliArgs::given keeps each device in order while options holds the last. A
    // second --com1, --com2, --ports-from or --timeout ends as a usage error, "--com1 is given
    // twice". diff spells out its own list because it takes no --ports-from and its ports name the
    // sides to compare.
    static const std::vector<CliOption> port = {
        {"--com1", "DEVICE", "use COM1 on DEVICE"},
        {"--com2", "DEVICE", "use COM2 on DEVICE"},
        {"--port", "DEVICE", "use DEVICE (as COM1); without these, the COM port of EEP.CFG; given again, "
                             "one radio on each port at once", true},
        {"--ports-from", "FILE", "one radio on each port that FILE names, one device a line, at once"},
        {"--timeout", "SECONDS", "give up when no byte has come from the radio for SECONDS (default: wait)"},
    };
    // Used for read and write while the command table is being built, and gone when this call
    // ends. The capture leaves nothing dangling, since port has static storage. The names in more
    // must differ from those in port: find_option stops at the first match, so an option present
    // in both would be printed twice by --help while only the shared entry decided whether it
    // takes a value or may repeat.
    auto with_port = [&](std::vector<CliOption> more) {
        // A copy, since port is const and serves two commands. Each appends to a vector of its
        // own, so what one adds does not reach the other: --skip-bad belongs to read, and "eep
        // write --skip-bad T.EEP" ends as an unknown option. Copying is cheap, as a CliOption
        // holds only views and a bool, and the literals those views point to live as long as the
        // program.
        std::vector<CliOption> all = port;
        // The shared options stay in front, so --help lists them before the command's own. read
        // ends up with 5 + 3 = 8 options and write with 5 + 9 = 14. command_help adds the lines
        // for --help and --version after these, and run answers both before it searches this list,
        // so neither belongs in the table. For parsing the order makes no difference as long as
        // the names are distinct.
        all.insert(all.end(), more.begin(), more.end());
        // Returned by value, so the entry owns its options and nothing refers back to this local.
        // The braces of the table below form an initializer_list, whose elements are const, so
        // each finished entry is copied once more into the vector, its options with it. That
        // happens on the first call only.
        return all;
    };
    // Entries are filled by position in the order of CliCommand; the two numbers are the least and
    // most operands. write allows 0 because --image can take the place of IN.EEP, yet a bare "eep
    // write" is refused by needs_arguments, as its operand text does not start with a bracket.
    // ports starts with one and runs bare. run checks names, values and counts; rules between
    // options, such as --yes going with --diff, stand only in the help text here. Where words of
    // help_words.h are joined in, one side of each + must be a std::string, since two literals
    // cannot be added.
    static const std::vector<CliCommand> commands = {
        {"read", "OUT.EEP|DIR", "read the radio into a channel-table file",
         "Put the radio into its cloning mode (U/D+PTT+PWR) and connect it\n"
         "through the LNK-7 cable first. Reads the radio's memory into a\n"
         "channel-table file with its settings, written whole or not at all, and\n"
         "keeps the raw image as a backup (see eep backups). Whether OUT.EEP can\n"
         "be written is checked before the radio is asked. When the radio sends\n"
         "a channel or setting block that is refused, nothing is written and the\n"
         "exit status is 1 (the image backup holds all it sent); --skip-bad\n"
         "writes the rest. A file that OUT.EEP replaces is kept in backups/files/\n"
         "first. Ctrl-C stops the read and closes the port.\n" + std::string(read_fleet_words()) +
         "--json prints the summary as one JSON document on standard output, of\n"
         "one port as of several, in the shape eep write gives it.\n",
         with_port({{"--image", "OUT.img", "also keep the raw 2048-byte image in OUT.img"},
                    {"--skip-bad", "", "write the table even when blocks were refused, without them"},
                    {"--json", "", "the summary also as one JSON document on standard output"}}),
         1, 1, cli_read},
        {"write", "IN.EEP", "write a channel-table file into the radio",
         "Writes the channels and settings of IN.EEP into the radio in its\n"
         "cloning mode, and keeps the image it sends as a backup. IN.EEP may be\n"
         "an image too (a backup, told apart by its bytes), and - reads it from\n"
         "standard input.\n"
         "With --verify every page written is read back and compared byte for\n"
         "byte; each page that differs is reported and the exit status is 1.\n"
         "With --diff the radio is read first and what the write would change is\n"
         "shown as eep diff shows it (the radio after \"<\", IN.EEP after \">\");\n"
         "nothing is written when nothing would change, and otherwise only after\n"
         "a yes to the question on the terminal, or with --yes; then only the\n"
         "pages that differ from what the radio holds are sent. --keep-settings\n"
         "leaves the radio's settings as they are and sends the channels only.\n"
         "A table whose settings are only the defaults (made from a CSV list, or\n"
         "a file whose settings lines all hold the defaults) is written so too,\n"
         "with a line saying so: --write-default-settings writes the defaults\n"
         "over each radio's own, --settings FILE writes those of another table.\n"
         "With several ports (--port given again, or --ports-from) the table is\n"
         "written into every radio at once, each port in a transfer of its own\n"
         "(--verify verifying each; --diff --yes comparing each and sending it\n"
         "only its own differences): a live table shows each port (waiting for\n"
         "the radio, writing page N of M, verifying page N of M), redrawn in\n"
         "place on a terminal, then a summary of the stage each radio reached:\n"
         "written and verified; written, verify cut short; cut at page K of N\n"
         "(the radio holds part of the new table); not started (still waiting\n"
         "for its radio); with the reason for each that failed (--json: also as\n"
         "one JSON document on standard output). A port that fails never stops\n"
         "the others; the exit status is 0 only when every radio was written\n"
         "(and verified).\n"
         "With --repeat one radio after another is written on the one port: after\n"
         "each, \"Put the next radio in cloning mode and press Enter (q to stop)\"\n"
         "and a tally (written, verified, failed). Each radio gets what a write\n"
         "of it alone sends (with --diff only its own differences). A radio that\n"
         "fails is counted and the run goes on; a silent one fails after\n"
         "--timeout (10 seconds by default). q, the end of the input or Ctrl-C\n"
         "ends the run with a summary naming each radio by its number in the run;\n"
         "the exit status is 1 when any failed. Off a terminal each line of\n"
         "standard input is the Enter for one radio. Each radio's image backups\n"
         "carry its number (YYYYMMDD-HHMMSS-radio3-write.img), a fleet's the\n"
         "port's name.\n"
         "--json prints the summary as one JSON document too, of one port, of\n"
         "several and of a repeat alike: {\"command\", \"file\", \"standard_input\",\n"
         "\"repeat\", \"verify\", \"diff\", \"keep_settings\", \"radios\": [{\"port\",\n"
         "\"number\", \"file\", \"outcome\", \"stage\", \"pages_written\", \"pages\",\n"
         "\"pages_read\", \"partial\", \"backup\", \"message\"}], \"counts\": {...},\n"
         "\"ended\"}; its schema is eep-summary.schema.json (see the manual page).\n",
         with_port({{"--image", "IN.img", "write the table and settings of a 2048-byte image instead"},
                    {"--verify", "", "read back every page written and compare"},
                    {"--diff", "", "read the radio first, show what would change, write only a change"},
                    {"--yes", "", "with --diff, write without the question"},
                    {"--keep-settings", "", "leave the radio's settings as they are: write the channels only"},
                    {"--settings", "FILE", "write the settings of the table file FILE with the channels of IN.EEP"},
                    {"--write-default-settings", "", "write a table's default settings over the radio's own"},
                    {"--repeat", "", "write radio after radio on the one port, Enter between them"},
                    {"--json", "", "the summary also as one JSON document on standard output"}}),
         0, 1, cli_write},
        {"show", "FILE", "print a channel-table file or an image as text",
         "Prints the channels in use of FILE (a channel-table file or a 2048-byte\n"
         "image; - reads standard input) in the columns of the screen's channel\n"
         "list, then its settings as the file's lines give them, on standard\n"
         "output. The bars are line characters in a UTF-8 locale, else '|'.\n"
         "--json prints one JSON document instead: {\"origin\": {\"file\",\n"
         "\"standard_input\", \"port\"}, \"channels\": [{\"number\", \"in_use\",\n"
         "\"frequency_mhz\", \"shift\", \"offset_mhz\", \"ctcss\", \"tsq_hz\", \"enc_hz\",\n"
         "\"step_khz\"}], \"settings\": {\"lcd_display\": \"frequency\", ...}} (see the\n"
         "manual page).\n",
         {{"--all", "", "every channel, blank ones too"},
          {"--csv", "", "the channels in the CSV channel format instead (as export-csv writes them)"},
          {"--json", "", "the table as one JSON document"}},
         1, 1, cli_show},
        {"diff", "[A] [B]", "show what differs between two tables, files or radios",
         "A and B are each a channel-table file, a 2048-byte image, or a radio:\n"
         "--port DEVICE (or --com1 DEVICE, --com2 DEVICE) reads the radio on that\n"
         + std::string(diff_port_words()) +
         "Prints the channels that differ as pairs of lines in the columns of the\n"
         "screen, A's after \"<\" and B's after \">\" (\"-\" for a blank channel),\n"
         "then the settings that differ by their names in the file, then \"N\n"
         "channels and M settings differ\". - reads a side from standard input.\n"
         "--json prints one JSON document instead: {\"a\", \"b\" (as show's\n"
         "\"origin\"), \"channels\":\n"
         "[{\"number\", \"a\", \"b\"}], \"settings\": [{\"name\", \"a\", \"b\"}],\n"
         "\"channels_differ\", \"settings_differ\"}. Exit status 0 when they are the\n"
         "same, 1 when they differ, 2 on a bad command line or when a side could\n"
         "not be read.\n",
         {{"--port", "DEVICE", "a side: the radio on DEVICE (as COM1); may be given twice", true},
          {"--json", "", "the differences as one JSON document"},
          {"--com1", "DEVICE", "a side: the radio on COM1 at DEVICE"},
          {"--com2", "DEVICE", "a side: the radio on COM2 at DEVICE"},
          {"--timeout", "SECONDS", "give up when no byte has come from a radio for SECONDS (default: wait)"}},
         0, 2, cli_diff},
        {"sort", "FILE", "sort the channels of a channel-table file by frequency",
         "Sorts the channels in use of FILE, from the first in use to the last,\n"
         "by frequency (--by tone: by frequency, then by the tone the channel\n"
         "uses: none first, then the ENC tone of Enc mode and the TSQ tone of TSQ\n"
         "mode, lowest first) and puts them together from the first in use on,\n"
         "the blank channels after them; channels that compare equal keep their\n"
         "order. Each channel takes the number of its new place. The settings are\n"
         "kept. FILE is replaced, its old content kept in backups/files/ first\n"
         "(see eep backups), unless -o names another file (- for standard\n"
         "output); a FILE in order already is not written again. FILE may be an\n"
         "image (then -o OUT.EEP is needed: an image is not replaced by a\n"
         "channel-table file), and - reads it from standard input (with -o).\n",
         {{"--by", "WAY", "frequency (the default) or tone (frequency, then tone)"},
          {"-o", "OUT", "write the result to OUT and leave FILE as it is"}},
         1, 1, cli_sort},
        {"pack", "FILE", "close the gaps between the channels of a channel-table file",
         "Moves the channels in use of FILE together, in their order, from the\n"
         "first in use on, the blank channels after them; each channel takes the\n"
         "number of its new place. The settings are kept. FILE is replaced, its\n"
         "old content kept in backups/files/ first (see eep backups), unless -o\n"
         "names another file (- for standard output); a FILE without gaps is not\n"
         "written again. FILE may be an image (then -o OUT.EEP is needed), and -\n"
         "reads it from standard input (with -o).\n",
         {{"-o", "OUT", "write the result to OUT and leave FILE as it is"}},
         1, 1, cli_pack},
        {"check", "FILE", "check a channel-table file as the open command reads it",
         "Prints every message of a file the open command would refuse, with its\n"
         "line number (FILE:LINE: message). An image (a backup) is checked as its\n"
         "decoder reads it, each refused block said. - reads standard input.\n"
         "Exit status 0 only for a file that opens whole.\n",
         {}, 1, 1, cli_check},
        {"export-csv", "IN.EEP OUT.csv", "write the channels of a channel-table file as CSV",
         "Writes one row per filled channel in the common CSV channel format:\n"
         "Location is the channel number, frequencies and offsets in MHz, TStep in\n"
         "kHz; Name is CH000 to CH243 and Mode FM. There is no Power column: the\n"
         "radio has one power setting for every channel, kept with the settings\n"
         "of the channel-table file, which are not in the CSV.\n"
         "IN.EEP may be an image; - reads it from standard input, and OUT.csv -\n"
         "writes to standard output.\n",
         {}, 2, 2, cli_export_csv},
        {"import-csv", "IN.csv OUT.EEP", "make a channel-table file from a CSV channel list",
         "Finds the columns by name (Location, Frequency, Duplex, Offset, Tone,\n"
         "rToneFreq, cToneFreq, CrossMode, Mode, TStep; the others are ignored),\n"
         "so old and new headers read alike. Location is the channel number, 0 to\n"
         "243. A row with Frequency 0 is an empty memory: it is skipped and\n"
         "counted. A filled rToneFreq or cToneFreq alone serves both tones; a\n"
         "split whose transmit frequency (in Offset) is in the band too is taken\n"
         "as a + or - shift; without a TStep column each row gets the smallest\n"
         "step its frequency sits on. A row the radio cannot hold (out of band or\n"
         "off the 5/12.5 kHz raster, a split out of the band, an offset over\n"
         "99.9975 MHz, DTCS or another tone mode, a tone outside the radio's 38, a\n"
         "mode other than FM and NFM, a Location past 243, a second row for a\n"
         "channel) is refused with its line number and reason (the first 50 of\n"
         "them, then how many more). NFM is taken as FM (the radio has one\n"
         "bandwidth) and a step the radio lacks as the smallest of its steps that\n"
         "the frequency sits on, each with a warning. The summary names the\n"
         "columns the radio has no place for (Name, Skip, Comment, Power) when\n"
         "rows filled them. When any row is refused nothing is written and the\n"
         "exit status is 1; --skip-bad writes the rows that could be imported. A\n"
         "file without one such row is never written. IN.csv (- for standard\n"
         "input) may hold at most 4 MB and 10000 rows.\n"
         "A new OUT.EEP gets the default settings, not a radio's: --settings FILE\n"
         "takes them from a channel-table file or an image (a read's backup).\n"
         "With --at N the rows go into the existing OUT.EEP instead, in file\n"
         "order from channel N on (Location is not looked at), its settings and\n"
         "other channels kept; rows that would run past channel 243 refuse the\n"
         "import. A file that OUT.EEP replaces is kept in backups/files/ first\n"
         "(see eep backups).\n",
         {{"--settings", "FROM.EEP", "take the radio settings from this file or image (else the defaults)"},
          {"--at", "N", "merge the rows into the existing OUT.EEP from channel N on"},
          {"--skip-bad", "", "write the rows that could be imported, leaving out those refused"}},
         2, 2,
         cli_import_csv},
        {"convert", "IMAGE OUT.EEP", "make a channel-table file from a radio image",
         "Writes the channels and the settings of IMAGE (a 2048-byte image: a\n"
         "backup, or what read --image kept; - reads standard input) as the\n"
         "channel-table file OUT.EEP. Blocks the image's decoder refuses are\n"
         "reported one by one; then nothing is written and the exit status is 1,\n"
         "unless --skip-bad writes the rest. A file that OUT.EEP replaces is kept\n"
         "in backups/files/ first (see eep backups).\n",
         {{"--skip-bad", "", "write the table even when blocks were refused, without them"}},
         2, 2, cli_convert},
        {"backups", "", "list the image backups and the replaced channel-table files",
         "Prints the path of every backup on standard output: the image backups,\n"
         "then the file backups, each oldest first. A read keeps the image it got\n"
         "as backups/YYYYMMDD-HHMMSS-read.img and a write the image it is about\n"
         "to send as -write.img; one radio of several puts its name before the\n"
         "kind: the port's name in a fleet (-" + std::string(fleet_port_name_words()) + "-read.img), its number in a\n"
         "repeated write (-radio3-write.img). A save that replaces a file (from\n"
         "the full screen or a command) first keeps the old file as\n"
         "backups/files/YYYYMMDD-HHMMSS-NAME. Each folder keeps its newest 100,\n"
         + std::string(backup_place_words()) +
         "--json prints one JSON document instead: {\"image_folder\", \"images\":\n"
         "[{\"path\", \"kind\", \"radio\"}], \"file_folder\", \"files\": [PATH]}.\n",
         {{"--json", "", "the backups as one JSON document"}}, 0, 0, cli_backups},
        {"ports", "[DEVICE]", "list the serial devices and the COM port each is",
         std::string(ports_list_words()) +
         "With --set COM DEVICE, EEP.CFG keeps DEVICE for COM1 or COM2 from the\n"
         + std::string(ports_set_words()) +
         "--json prints one JSON document instead: {\"devices\": [{\"name\", \"node\",\n"
         "\"stable\", \"driver\", \"usb_id\", \"product\", \"may_open\", \"access\",\n"
         "\"used_by\", \"coms\"}], \"com1\" and \"com2\": {\"device\", \"source\",\n"
         "\"present\"}}.\n",
         {{"--set", "COM", "keep DEVICE in EEP.CFG as the device of COM (com1 or com2)"},
          {"--json", "", "the devices and the COM ports as one JSON document"}}, 0, 1, cli_ports},
    };
    // The reference stays good until static objects are destroyed at exit, and as the vector is
    // const its entries never move. find_command relies on both: the pointer it returns into the
    // table is used by run through the parsing, the command's whole work and any usage error. A
    // table returned by value would leave that pointer in a destroyed copy. Loops over the result,
    // as in program_help, see the order written above, read first and ports last.
    return commands;
}

}  // namespace cli
