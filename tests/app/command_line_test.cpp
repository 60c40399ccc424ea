// The command line of the full screen: unknown words and options are usage
// errors, a file still opens by its name or after --, and the full screen
// refuses to start without a terminal that can move the cursor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/screen_args.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/terminal_check.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// Compared as a whole after the first error line, so a change to the program's short usage text
// has to be made here too.
const std::string USAGE =
    "usage: eep [--com1 DEVICE] [--com2 DEVICE] [FILE]\n"
    "       eep COMMAND [OPTIONS] ARGUMENTS\n"
    "Try 'eep --help'.\n";

// Calls the parser directly, without starting the program. Whether a plain word is a file or a
// mistyped command can depend on what exists in the current directory, so the test creates two
// files there first.
TEST(ScreenArgs, WordsAndOptions)
{
    test::TempDir dir;  // the current directory while it lives
    test::write_bytes(dir.path / "radio", "");
    // A misspelt command that is also a file: it must open, while "exprot-cs", which has no file,
    // must be refused with a suggestion.
    test::write_bytes(dir.path / "exprot-csv", "");
    // The defaulted members are checked too: a good case that names no device requires both com
    // entries to be empty, and one without a file requires file to be unset.
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" for a good command line
        std::optional<std::string> file = {};
        std::string com1 = {}, com2 = {};
    } cases[] = {
        {{"exprot-csv"}, "", "exprot-csv"},  // an existing file still opens
        {{"exprot-cs"}, "unknown command 'exprot-cs' (did you mean 'export-csv'?)"},
        {{"rade"}, "unknown command 'rade' (did you mean 'read'?)"},
        {{"imp"}, "unknown command 'imp' (did you mean 'import-csv'?)"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"radio"}, "", "radio"},
        {{"RADIO.EEP"}, "", "RADIO.EEP"},  // not a command word: opened, and reported if missing
        {{"new.eep"}, "", "new.eep"},
        {{"sub/read"}, "", "sub/read"},
        {{"--", "read"}, "", "read"},
        {{"--", "--frobnicate"}, "", "--frobnicate"},
        {{"-"}, "", "-"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--vresion"}, "unknown option '--vresion' (did you mean '--version'?)"},
        {{"--com"}, "unknown option '--com' (did you mean '--com1'?)"},
        {{"-help"}, "unknown option '-help' (did you mean '--help'?)"},
        {{"radio", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--com1"}, "--com1 needs a device"},
        {{"--com2="}, "--com2 needs a device"},
        {{"--com1", "/dev/ttyUSB0", "--com2=/dev/ttyUSB1", "radio"}, "", "radio", "/dev/ttyUSB0", "/dev/ttyUSB1"},
        {{"radio", "more"}, "", "radio"},  // only the first file is opened
        // a command after an option is in the wrong place, not unknown
        {{"--com1", "/dev/ttyUSB0", "read", "out.eep"}, "the command 'read' comes first: eep read [OPTIONS] ..."},
        {{"--", "--com1", "read"}, "", "--com1"},
    };
    for (const Case& c : cases) {
        // The joined arguments label a failure, since the cases have no names of their own.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        app::ScreenArgs a;
        EXPECT_EQ(app::parse_screen_args(c.args, a), c.error);
        // After an error only the message is compared; what the parser left in a is not part of
        // the test.
        if (!c.error.empty()) continue;
        EXPECT_EQ(a.file, c.file);
        EXPECT_EQ(a.com[0], c.com1);
        EXPECT_EQ(a.com[1], c.com2);
    }
}

// Runs the real program in an empty directory. "exprot-csv" is no file here, so the word that
// opened a file in the parser test is now an unknown command. Standard output must stay empty, and
// status 2 sets usage errors apart from the status 1 of a failed check or import.
TEST(CommandLine, UsageErrorsEndWithStatusTwoAndTheUsageLine)
{
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"exprot-csv", "a", "b"}, "eep: unknown command 'exprot-csv' (did you mean 'export-csv'?)\n"},
        {{"--frobnicate"}, "eep: unknown option '--frobnicate'\n"},
        {{"--com2"}, "eep: --com2 needs a device\n"},
    };
    for (const Case& c : cases) {
        test::Outcome o = test::run_program(EEP, c.args);
        EXPECT_EQ(o.status, 2) << c.first_line;
        EXPECT_EQ(o.err, c.first_line + USAGE);
        EXPECT_EQ(o.out, "");
    }
}

// The suggestion comes from the options of the command given, not from those of the whole program:
// "--verfy" finds "--verify" under write, but even a correctly spelt "--verify" is unknown to read
// and gets no suggestion.
TEST(CommandLine, AMistypedOptionGetsTheNearestOptionOfItsCommand)
{
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"write", "--verfy", "a.eep"}, "eep write: unknown option '--verfy' (did you mean '--verify'?)\n"},
        {{"write", "--ys", "a.eep"}, "eep write: unknown option '--ys' (did you mean '--yes'?)\n"},
        {{"read", "--skip", "a.eep"}, "eep read: unknown option '--skip' (did you mean '--skip-bad'?)\n"},
        {{"read", "--timout=3", "a.eep"}, "eep read: unknown option '--timout' (did you mean '--timeout'?)\n"},
        {{"read", "--ports-form", "f", "d"}, "eep read: unknown option '--ports-form' (did you mean '--ports-from'?)\n"},
        {{"read", "--hlep"}, "eep read: unknown option '--hlep' (did you mean '--help'?)\n"},
        // an option of another command is no option of this one
        {{"read", "--verify", "a.eep"}, "eep read: unknown option '--verify'\n"},
        {{"ports", "--frobnicate"}, "eep ports: unknown option '--frobnicate'\n"},
        {{"sort", "-x", "a.eep"}, "eep sort: unknown option '-x'\n"},
        {{"sort", "-b", "a.eep"}, "eep sort: unknown option '-b' (did you mean '--by'?)\n"},
    };
    for (const Case& c : cases) {
        test::Outcome o = test::run_program(EEP, c.args);
        EXPECT_EQ(o.status, 2) << c.first_line;
        // Only the first line is compared, its newline included. If there is no newline, find()
        // gives npos, adding 1 wraps to 0, and the empty result fails the comparison.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), c.first_line);
    }
}

TEST(CommandLine, VersionIsTheProjects)
{
    test::Outcome o = test::run_program(EEP, {"--version"});
    EXPECT_EQ(o.status, 0);
    // EEP_VERSION is a string literal supplied by the build, joined to its neighbours at compile
    // time, so the expected text follows the version built.
    EXPECT_EQ(o.out, "eep " EEP_VERSION "\n");
}

// Runs eep with a pseudo-terminal on standard input and output and a pipe
// on standard error; what reached the terminal is in out.
test::Outcome run_on_pty(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // Returned as it stands if the terminal or the pipe cannot be made, so a caller sees the
    // default Outcome and no output.
    test::Outcome o;
    int master = -1, slave = -1;
    // 25 rows by 80 columns, so the program finds a real screen size and is judged on its terminal
    // type alone.
    winsize ws{25, 80, 0, 0};
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return o;
    int err[2];
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copy made by dup2 for
    // descriptor 2 does not inherit the flag and stays open.
    if (::pipe2(err, O_CLOEXEC) != 0) return o;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, slave, 0);
    posix_spawn_file_actions_adddup2(&fa, slave, 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    // The strings in all and envs own the text that argv and envp point into, so they must stay
    // alive and unchanged until posix_spawn returns. Both pointer lists end with a null, as exec
    // requires.
    std::vector<std::string> all = {EEP};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // This is the program's entire environment. Nothing is inherited from the test, so an env
    // without TERM really means that TERM is not set.
    std::vector<std::string> envs = env;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The path is used as given, with no search of PATH. A failed start leaves pid at -1, which
    // skips the wait below.
    if (posix_spawn(&pid, EEP.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(slave);
    ::close(err[1]);
    char buf[4096];
    // Reads up to end of file before waiting: a program blocked on a full pipe would never exit.
    // End of file can only come because the parent has closed its own copy of the write end.
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) o.err.append(buf, static_cast<std::size_t>(n));
    ::close(err[0]);
    int st = 0;
    // A death by signal is reported in the shell's manner, 128 plus the number: signal 11 gives
    // 139.
    if (pid > 0 && ::waitpid(pid, &st, 0) == pid) o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pollfd p{master, POLLIN, 0};
    // The program has ended by now, so a timeout of 0 is enough: what it wrote is already
    // buffered, and poll() returns at once when nothing is left. A read of 0 or an error, as after
    // the other side has closed, ends the loop too.
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        o.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(master);
    return o;
}

TEST(CommandLine, TheFullScreenNeedsATerminalThatMovesTheCursor)
{
    test::TempDir dir;
    const std::string tail = "; see eep --help for the commands\n";
    // No terminal at all: standard input is /dev/null, output a pipe.
    test::Outcome piped = test::run_program(EEP, {}, {{"EEP_STARTUP_COMMAND", "touch started"}});
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "eep: the full screen needs a terminal" + tail);
    EXPECT_EQ(piped.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "started")) << "nothing runs before the check";

    // The rows separate a TERM that is missing or empty, one that is known but cannot move the
    // cursor, and one that terminfo does not know; each has its own wording.
    struct Case {
        std::vector<std::string> env;
        std::string message;
    } cases[] = {
        {{}, "eep: the full screen needs a terminal that can move the cursor, and TERM is not set"},
        {{"TERM="}, "eep: the full screen needs a terminal that can move the cursor, and TERM is not set"},
        {{"TERM=dumb"}, "eep: the full screen needs a terminal that can move the cursor, and TERM=dumb cannot"},
        {{"TERM=no-such-terminal-type"},
         "eep: the full screen needs a terminal type that terminfo knows, and TERM=no-such-terminal-type is not one"},
    };
    // Not const, because the loop adds a variable to the case's own environment before running it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.env.push_back("EEP_STARTUP_COMMAND=");
        test::Outcome o = run_on_pty({}, c.env);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.message + tail);
        EXPECT_EQ(o.out, "") << "nothing reaches the terminal";
    }
}

// Changes the environment of the test process itself, since colour_wanted() is called directly.
// "0" turns colour off just as "1" does: what counts is that the value is not empty, not what it
// says.
TEST(CommandLine, NoColorAskedForByAnyNonEmptyValue)
{
    const char* saved = std::getenv("NO_COLOR");
    // Copied at once, because setenv() and unsetenv() may invalidate the pointer that getenv()
    // returned. Afterwards saved only tells whether the variable was set.
    std::string keep = saved ? saved : "";
    struct Case {
        const char* value;  // null: unset
        bool colour;
    } cases[] = {{nullptr, true}, {"", true}, {"1", false}, {"0", false}, {"yes", false}};
    for (const Case& c : cases) {
        if (c.value) ::setenv("NO_COLOR", c.value, 1);
        else ::unsetenv("NO_COLOR");
        // EXPECT rather than ASSERT: a mismatch does not leave the function, so the restoring
        // lines below still run.
        EXPECT_EQ(ui::colour_wanted(), c.colour) << (c.value ? c.value : "(unset)");
    }
    // Puts back the earlier state, unset or set, so that later tests in the same process see the
    // environment they started with.
    if (saved) ::setenv("NO_COLOR", keep.c_str(), 1);
    else ::unsetenv("NO_COLOR");
}

}  // namespace
