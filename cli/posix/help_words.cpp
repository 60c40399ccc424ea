/*
 * Holds the POSIX wording of the help, each function returning a view of a string literal. The
 * literals last as long as the program, so a caller may keep a view without copying it.
 */
#include "cli/help_words.h"

namespace cli {

std::string_view read_fleet_words()
{
    return "With several ports (--port given again, or --ports-from) every radio is\n"
           "read at once into DIR/NAME.EEP, NAME the port's name that stays when\n"
           "the cable is plugged in again (its /dev/serial/by-id name) where there\n"
           "is one, else the device's (ttyUSB0); DIR is made when missing. A live\n"
           "table shows each port, then a summary of the stage each radio reached\n"
           "(--json: also as one JSON document on standard output); the exit status\n"
           "is 0 only when every radio was read. Ctrl-C, SIGTERM and SIGHUP stop\n"
           "every transfer, and the summary still comes.\n";
}

// Starts in mid-sentence, so it has to follow words the caller prints.
std::string_view diff_port_words() { return "port first, in the order given: eep diff MINE.EEP --port /dev/ttyUSB0.\n"; }

// Has no line end, unlike the other texts here, so it can stand inside a line.
std::string_view fleet_port_name_words() { return "ttyUSB0"; }

std::string_view backup_place_words()
{
    // The cp example spells out the default folder; with XDG_STATE_HOME set, the backup's path
    // differs.
    return "in the state directory ($XDG_STATE_HOME/eep, by default\n"
           "~/.local/state/eep). To get a file back, copy its backup over it:\n"
           "cp ~/.local/state/eep/backups/files/20250101-120000-MINE.EEP MINE.EEP\n";
}

std::string_view ports_list_words()
{
    return "Prints every serial device of the machine on a line of its own: the name\n"
           "that stays when the cable is plugged in again (/dev/serial/by-id/...,\n"
           "or - where there is none) and the device node, in columns that line up,\n"
           "the driver, for a USB adapter\n"
           "its vendor:product and product name, whether you may open it (if not,\n"
           "the group to join), whether another program has it open, and COM1 or\n"
           "COM2 when it is that port. Then where COM1 and COM2 are, and why.\n";
}

std::string_view ports_set_words()
{
    // The rule for a bare name has to agree with full_device_path, which puts /dev/ before a name
    // without a slash.
    return "next start on (a bare name such as ttyUSB0 is in /dev; an empty DEVICE\n"
           "forgets it); --com1, --com2, EEP_COM1 and EEP_COM2 still win for a run.\n";
}

// Each status is 128 plus the signal's number: SIGINT is 2, SIGTERM 15 and SIGHUP 1.
std::string_view stopped_status_words() { return "stopped by Ctrl-C exits 130, by SIGTERM 143, by SIGHUP 129.\n"; }

}  // namespace cli
