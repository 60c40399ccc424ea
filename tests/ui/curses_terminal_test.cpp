// The real terminal on a pseudo-terminal: what it sends when Ctrl-L asks for
// the screen again and when the terminal is resized, counted in bytes
// against the first frame.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ui/posix/curses_terminal.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace {

// The screen of the child: every cell a character, in three colours, so
// that a frame is the whole screen.
[[noreturn]] void run_screen()
{
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ui::CursesTerminal t;
    ui::set_terminal(&t);
    for (int r = 0; r < ui::ROWS; ++r)
        for (int c = 0; c < ui::COLS; ++c)
            ui::screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {
                static_cast<std::uint8_t>('A' + (r + c) % 26), static_cast<std::uint8_t>(0x17 + 0x10 * (c / 27))};
    for (;;) {
        ui::Key k = ui::get_key();
        if ((k.code & 0xFF) == 'q') break;
    }
    t.restore();
    ui::set_terminal(nullptr);
    std::_Exit(0);
}

// Everything the child sends until it is quiet for quiet_ms.
std::string take_output(int master, int quiet_ms = 400)
{
    std::string out;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, quiet_ms) <= 0) return out;
        char buf[4096];
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

struct Child {
    int master = -1;
    pid_t pid = -1;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (master >= 0) ::close(master);
    }
};

TEST(CursesTerminal, CtrlLPaintsTheWholeScreenAgainAndAResizePaintsItOnce)
{
    Child child;
    winsize size{25, 80, 0, 0};
    child.pid = ::forkpty(&child.master, nullptr, nullptr, &size);
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) run_screen();

    std::string first = take_output(child.master, 1000);
    ASSERT_GT(first.size(), 2000u) << "the first frame shows every cell";
    // Nothing changed: nothing more is sent until asked.
    ASSERT_EQ(take_output(child.master, 200).size(), 0u);

    ASSERT_EQ(::write(child.master, "\x0c", 1), 1);
    std::string again = take_output(child.master);
    EXPECT_GE(again.size(), first.size() * 8 / 10) << "Ctrl-L draws every cell again";
    EXPECT_LE(again.size(), first.size() * 13 / 10) << "and once";

    // A resize (the kernel sends the child SIGWINCH) draws the screen once.
    for (winsize bigger : {winsize{30, 100, 0, 0}, winsize{26, 81, 0, 0}}) {
        ASSERT_EQ(::ioctl(child.master, TIOCSWINSZ, &bigger), 0);
        std::string resized = take_output(child.master);
        EXPECT_GE(resized.size(), first.size() * 8 / 10) << bigger.ws_row << "x" << bigger.ws_col;
        EXPECT_LE(resized.size(), first.size() * 13 / 10) << bigger.ws_row << "x" << bigger.ws_col;
    }

    ASSERT_EQ(::write(child.master, "q", 1), 1);
    take_output(child.master);
    int status = -1;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
