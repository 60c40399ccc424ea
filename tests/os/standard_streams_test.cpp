// The standard streams on POSIX: a terminal told from a pipe, with its
// width and its drawing in place, UTF-8 output by the locale, and whether
// standard input is something lines can come from.
#include "os/standard_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

// Descriptor fd stands for what (or is closed, for -1) while this lives.
struct Redirect {
    int fd;
    int saved;
    // The copy is taken before the body runs: dup2 closes whatever the number held, so without it
    // the real stream could not come back.
    Redirect(int which, int what) : fd(which), saved(::dup(which))
    {
        // The caller still owns what and closes it later, so one descriptor can serve several
        // cases in turn.
        if (what >= 0) ::dup2(what, fd);
        else ::close(fd);
    }
    // dup2 restores the stream even where the constructor closed the number; closing the copy then
    // keeps each case from leaking a descriptor.
    ~Redirect()
    {
        ::dup2(saved, fd);
        ::close(saved);
    }
};

}  // namespace

TEST(StandardStreams, ATerminalIsToldFromAPipeAndGivesItsWidth)
{
    // O_NOCTTY keeps the new terminal from becoming the process's controlling one. Its other side
    // can be opened only after grantpt and unlockpt.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int pty = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(pty, 0);
    struct winsize ws {};
    ws.ws_col = 123;
    ws.ws_row = 40;
    ASSERT_EQ(::ioctl(pty, TIOCSWINSZ, &ws), 0);
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const struct {
        const char* what;
        int fd;
        bool terminal;
        int columns;
    } cases[] = {{"a terminal", pty, true, 123}, {"a pipe", p[1], false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Redirect err(2, c.fd);
        EXPECT_EQ(os::is_terminal(os::Stream::error), c.terminal);
        EXPECT_EQ(os::draws_in_place(os::Stream::error), c.terminal);
        EXPECT_EQ(os::terminal_columns(os::Stream::error), c.columns);
    }
    {
        // Input is the terminal while error is the pipe, so an answer taken from the wrong
        // descriptor fails one of the two checks.
        Redirect in(0, pty), err(2, p[1]);
        EXPECT_TRUE(os::is_terminal(os::Stream::input));
        EXPECT_FALSE(os::is_terminal(os::Stream::error)) << "each stream is asked about itself";
    }
    for (int fd : {master, pty, p[0], p[1]}) ::close(fd);
}

TEST(StandardStreams, UTF8OutputFollowsTheLocale)
{
    std::optional<std::string> saved;
    // Copied at once, since a later setenv may invalidate what getenv returned. The optional tells
    // an unset variable from an empty one, so the end knows whether to restore or unset it.
    if (const char* v = std::getenv("LC_ALL")) saved = v;
    const struct {
        const char* locale;
        bool utf8;
    } cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(os::utf8_output(), c.utf8);
    }
    if (saved) ::setenv("LC_ALL", saved->c_str(), 1);
    else ::unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}

TEST(StandardStreams, StandardInputIsOpenWhenLinesCanComeFromIt)
{
    test::TempDir dir;
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes the two bytes
        // before the file is opened for reading.
        std::ofstream("file") << "y\n";
    }
    int file = ::open("file", O_RDONLY), folder = ::open(".", O_RDONLY | O_DIRECTORY), p[2];
    ASSERT_GE(file, 0);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::pipe(p), 0);
    const struct {
        const char* what;
        int fd;
        bool open;
    } cases[] = {{"a file", file, true}, {"a pipe", p[0], true}, {"a folder", folder, false}, {"closed", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Redirect in(0, c.fd);
        EXPECT_EQ(os::input_open(), c.open);
    }
    {
        // The loop already had this descriptor as standard input, and dup2 copies share one read
        // offset: the line is still there only if input_open consumed nothing.
        Redirect in(0, file);
        os::Fd own = os::standard_input();
        ASSERT_TRUE(own);
        EXPECT_NE(own.get(), 0);
        char got[8] = {};
        EXPECT_EQ(std::string(got, static_cast<std::size_t>(::read(own.get(), got, sizeof got))), "y\n");
    }
    for (int fd : {file, folder, p[0], p[1]}) ::close(fd);
}
