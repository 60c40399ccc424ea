// The user's own terminal named as the radio's port, from the command line:
// through /dev/tty, by its name and through a link, with the terminal as
// the controlling terminal or as standard input or output. It is refused,
// nothing is sent to it and its settings stay as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// How the terminal is the child's own.
enum class Attach {
    controlling,  // its controlling terminal only: standard input is /dev/null
    input,        // standard input, in the test's own session
    output,       // standard output, in the test's own session
};

struct Ran {
    int status = -1;
    std::string err;
};

// Runs eep with args, the pty's slave attached as said and standard error
// on a pipe.
Ran run_attached(const std::string& slave, Attach how, std::vector<std::string> args)
{
    Ran r;
    args.insert(args.begin(), EEP);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int err[2];
    if (::pipe(err) != 0) return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        if (how == Attach::controlling) {
            ::setsid();
            int t = ::open(slave.c_str(), O_RDWR);  // a session leader's first tty: its controlling terminal
            if (t < 0 || ::ioctl(t, TIOCSCTTY, 0) != 0) ::_exit(126);
            ::dup2(null, 0);
            ::dup2(null, 1);
        } else {
            int t = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
            if (t < 0) ::_exit(126);
            ::dup2(how == Attach::input ? t : null, 0);
            ::dup2(how == Attach::output ? t : null, 1);
        }
        ::dup2(err[1], 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<std::size_t>(n));
    ::close(err[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

// What the pty's master has to read now.
std::string pending(int master)
{
    std::string s;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

TEST(OwnTerminal, TheCommandsRefuseItBeforeSendingOrChangingAnything)
{
    test::TempDir dir;
    ::setenv("XDG_STATE_HOME", dir.path.c_str(), 1);
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string link = (dir.path / "radio-cable").string();
    std::filesystem::create_symlink(name, link);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    struct Case {
        const char* what;
        Attach how;
        std::string port;
    } cases[] = {
        {"/dev/tty, the controlling terminal", Attach::controlling, "/dev/tty"},
        {"the controlling terminal by its name", Attach::controlling, name},
        {"a link to the controlling terminal", Attach::controlling, link},
        {"standard input by its name", Attach::input, name},
        {"a link to standard input", Attach::input, link},
        {"standard output by its name", Attach::output, name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ran r = run_attached(name, c.how, {"read", "--port", c.port, "--timeout", "2", "out.eep"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Cannot open " + c.port + ": it is this terminal, not a serial port.\n"),
                  std::string::npos) << r.err;
        EXPECT_EQ(pending(master), "") << "nothing goes to the terminal";
        termios after{};
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        EXPECT_TRUE(same_settings(before, after)) << "the terminal's settings are as they were";
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.eep"));
    }
    // For a program whose terminal is another one, the same pty is a port
    // like any other: opened, asked, and the time-out ends the wait.
    int other_master = -1, other_slave = -1;
    char other[256];
    ASSERT_EQ(::openpty(&other_master, &other_slave, other, nullptr, nullptr), 0);
    Ran r = run_attached(other, Attach::controlling, {"read", "--port", name, "--timeout", "1", "out.eep"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No answer from the radio in 1 second"), std::string::npos) << r.err;
    EXPECT_NE(pending(master), "") << "the request went out";
    ::close(other_master);
    ::close(other_slave);
    ::unsetenv("XDG_STATE_HOME");
    ::close(master);
    ::close(slave);
}

}  // namespace
