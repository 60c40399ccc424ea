// The table of the headless commands and their options.
#include "app/cli.h"

namespace app {

const std::vector<CliCommand>& cli_commands()
{
    static const std::vector<CliCommand> commands = {
        {"backups", "", "list the image backups of every read and write",
         "Prints the path of every backup, oldest first, on standard output. A\n"
         "read keeps the image it got as backups/YYYYMMDD-HHMMSS-read.img and a\n"
         "write the image it is about to send as -write.img, in the state\n"
         "directory ($XDG_STATE_HOME/eep, by default ~/.local/state/eep).\n",
         {}, 0, 0, cli_backups},
    };
    return commands;
}

}  // namespace app
