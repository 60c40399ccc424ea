/*
 * Takes one run of the program from its arguments to its exit status. A command line that
 * cli::run_command handles ends there; otherwise the arguments are read as those of the full
 * screen, and an error in them, help, version or an unsuitable terminal each end the run early.
 * Only after that do the startup command, the help file and the session come up.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "app/screen_args.h"
#include "app/shell.h"
#include "app/startup_command.h"
#include "hypertext/viewer.h"
#include "os/memory_failure.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/system_terminal.h"
#include "ui/terminal_check.h"

namespace app {

int main_program(int argc, char** argv)
{
    // The commands find EEP.CFG beside the program too.
    program::find_program_dir(argc > 0 ? argv[0] : nullptr);
    // A negative status leaves the arguments to the full screen; zero or above is the exit status.
    if (int status = cli::run_command(argc, argv); status >= 0) return status;

    ScreenArgs args;
    // With argc 0 nothing is skipped and the list is empty; otherwise it starts after the
    // program's name.
    if (std::string why = parse_screen_args(std::vector<std::string>(argv + (argc > 0), argv + argc), args);
        !why.empty())
        return cli::usage_error(nullptr, why);
    if (args.help) {
        cli::program_help(stdout);
        return cli::EXIT_DONE;
    }
    if (args.version) {
        cli::program_version(stdout);
        return cli::EXIT_DONE;
    }
    if (std::string why = ui::full_screen_problem(); !why.empty()) {
        cli::say("eep: " + why + "; see eep --help for the commands");
        return cli::EXIT_USAGE;
    }
    run_startup_command();
    hypertext::Help help;
    help.file = program::find_help_file("TALVIR.R70", help.looked_in);
    hypertext::install_help(std::move(help));
    os::set_memory_failure_handler(ui::tcua_assertfail);
    try {
        menu::Session session;
        // Ports count from 1 but args.com from 0; an empty entry leaves the session's device
        // alone.
        for (int port : {1, 2})
            if (!args.com[static_cast<std::size_t>(port - 1)].empty())
                program::set_com_device(session.devices, port, args.com[static_cast<std::size_t>(port - 1)]);
        std::unique_ptr<ui::SystemTerminal> term = ui::make_system_terminal(ui::colour_wanted());
        ui::use_colour(term->has_colour());
        // Read before the first painting, so that the shape found here can be set again after
        // run_app.
        std::uint16_t shape = ui::my_getcursor();
        paint_main_screen(session);
        run_app(session, args.file);
        ui::my_setcursor(shape);
        term->restore();
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("EEP", __FILE__, __LINE__);
    }
    ui::clear_after_restore();
    std::puts("Thank-you for using Talvir products!");
    return 0;
}

}  // namespace app
