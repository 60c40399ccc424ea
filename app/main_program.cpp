#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/cli.h"
#include "app/shell.h"
#include "channel/record.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/curses_terminal.h"
#include "ui/help.h"
#include "ui/panels.h"

extern char** environ;

namespace app {

namespace {

// Runs the start-up command through /bin/sh with its input and output on
// /dev/null and waits for it; what it does and how it ends are its own.
void run_startup_command()
{
    const char* env = std::getenv("EEP_STARTUP_COMMAND");
    std::string cmd = env ? env : "us";
    if (cmd.empty()) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    char sh[] = "/bin/sh", c[] = "-c";
    char* argv[] = {sh, c, cmd.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv, environ) == 0) {
        int st;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&fa);
}

void usage(std::FILE* out)
{
    std::fputs("usage: eep [--com1 DEVICE] [--com2 DEVICE] [FILE]\n", out);
}

}  // namespace

int main_program(int argc, char** argv)
{
    if (int status = run_command(argc, argv); status >= 0) return status;

    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--com1" || a == "--com2") && i + 1 < argc) {
            program::set_com_device(a == "--com1" ? 1 : 2, argv[++i]);
        } else if (a == "--help" || a == "-h") {
            program_help(stdout);
            return 0;
        } else if (a == "--com1" || a == "--com2") {
            std::fprintf(stderr, "eep: %s needs a device\n", a.c_str());
            usage(stderr);
            return 2;
        } else {
            files.push_back(a);
        }
    }

    run_startup_command();
    program::find_program_dir(argc > 0 ? argv[0] : nullptr);
    ui::help_file = program::default_dir("TALVIR.R70");
    channel::reset_channels();
    try {
        ui::CursesTerminal term;
        ui::use_colour(term.has_colour());
        std::uint16_t shape = ui::my_getcursor();
        paint_main_screen();
        run_app(files.empty() ? std::nullopt : std::optional<std::string>(files.front()));
        ui::my_setcursor(shape);
        term.restore();
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("EEP", __FILE__, __LINE__);
    }
    ui::CursesTerminal::clear_after_restore();
    std::puts("Thank-you for using Talvir products!");
    return 0;
}

}  // namespace app
