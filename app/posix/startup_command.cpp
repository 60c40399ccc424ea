/*
 * Runs the shell command held in EEP_STARTUP_COMMAND, if there is one, and waits for it to end;
 * its exit status and a failed spawn are both ignored.
 */
#include "app/startup_command.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace app {

void run_startup_command()
{
    const char* env = std::getenv("EEP_STARTUP_COMMAND");
    if (!env || !*env) return;
    std::string cmd = env;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The command reads an empty input and its standard output and error are dropped, which keeps
    // them off the screen.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    char sh[] = "/bin/sh", c[] = "-c";
    char* argv[] = {sh, c, cmd.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv, environ) == 0) {
        int st;
        // A signal can interrupt the wait, which then starts again.
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&fa);
}

}  // namespace app
