// eep backups: the image backups that reads and writes kept.
#include <cstdio>

#include "app/cli.h"
#include "image/backup.h"

namespace app {

int cli_backups(const CliArgs&)
{
    std::string dir = image::backup_dir();
    if (dir.empty()) {
        say("No state directory: set HOME or XDG_STATE_HOME");
        return EXIT_FAILED;
    }
    std::vector<std::string> files = image::list_backups();
    for (const std::string& f : files) std::printf("%s\n", f.c_str());
    say(std::to_string(files.size()) + (files.size() == 1 ? " backup in " : " backups in ") + dir);
    return EXIT_DONE;
}

}  // namespace app
