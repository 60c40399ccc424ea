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
#include "app/screen_args.h"
#include "app/shell.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/curses_terminal.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/terminal_check.h"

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

}  // namespace

int main_program(int argc, char** argv)
{
    // The commands find EEP.CFG beside the program too.
    program::find_program_dir(argc > 0 ? argv[0] : nullptr);
    if (int status = run_command(argc, argv); status >= 0) return status;

    ScreenArgs args;
    if (std::string why = parse_screen_args(std::vector<std::string>(argv + (argc > 0), argv + argc), args);
        !why.empty())
        return usage_error(nullptr, why);
    if (args.help) {
        program_help(stdout);
        return EXIT_DONE;
    }
    if (args.version) {
        program_version(stdout);
        return EXIT_DONE;
    }
    if (std::string why = ui::full_screen_problem(); !why.empty()) {
        say("eep: " + why + "; see eep --help for the commands");
        return EXIT_USAGE;
    }
    for (int port : {1, 2})
        if (!args.com[static_cast<std::size_t>(port - 1)].empty())
            program::set_com_device(port, args.com[static_cast<std::size_t>(port - 1)]);

    run_startup_command();
    ui::help_file = program::find_help_file("TALVIR.R70", ui::help_looked_in);
    try {
        menu::Session session;
        ui::CursesTerminal term(ui::colour_wanted());
        ui::use_colour(term.has_colour());
        std::uint16_t shape = ui::my_getcursor();
        paint_main_screen(session);
        run_app(session, args.file);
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
