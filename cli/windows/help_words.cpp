/*
 * Supplies the passages of the help that are worded for Windows. Each function returns a view of a
 * string literal, so the text stays valid for the whole program and nobody frees it. The functions
 * share no state and can be called in any order.
 */
#include "cli/help_words.h"

namespace cli {

// A COM port has one name, COM3, wherever its cable is plugged in; Ctrl-C
// and Ctrl-Break are the console's interrupts, and closing its window is
// the hang-up.
std::string_view read_fleet_words()
{
    // Adjacent literals join into one text, so each line carries its own \n; a doubled backslash
    // prints as one.
    return "With several ports (--port given again, or --ports-from) every radio is\n"
           "read at once into DIR\\NAME.EEP, NAME the port's name (COM3); DIR is\n"
           "made when missing. A live table shows each port, then a summary of the\n"
           "stage each radio reached (--json: also as one JSON document on standard\n"
           "output); the exit status is 0 only when every radio was read. Ctrl-C,\n"
           "Ctrl-Break and closing the console window stop every transfer, and the\n"
           "summary still comes.\n";
}

std::string_view diff_port_words() { return "port first, in the order given: eep diff MINE.EEP --port COM3.\n"; }

// The one piece without a line end, so it can stand inside a line.
std::string_view fleet_port_name_words() { return "COM3"; }

std::string_view backup_place_words()
{
    // Starts in mid-sentence, so the caller's text must lead into it. Its percent signs make it
    // unfit as a printf format.
    return "in %LOCALAPPDATA%\\eep. To get a file back, copy its backup over it:\n"
           "copy %LOCALAPPDATA%\\eep\\backups\\files\\20250101-120000-MINE.EEP MINE.EEP\n";
}

std::string_view ports_list_words()
{
    return "Prints every COM port of the machine on a line of its own: its name\n"
           "(COM3), the driver, for a USB adapter its vendor:product and the name\n"
           "Windows gives it, whether you may open it now (if not, why: another\n"
           "program holding it, say), and COM1 or COM2 when it is that port. Then\n"
           "where COM1 and COM2 are, and why.\n";
}

std::string_view ports_set_words()
{
    return "next start on (COM3, say; an empty DEVICE forgets it); --com1, --com2,\n"
           "EEP_COM1 and EEP_COM2 still win for a run.\n";
}

std::string_view stopped_status_words() { return "stopped by Ctrl-C or Ctrl-Break exits 130, by closing the console 129.\n"; }

}  // namespace cli
