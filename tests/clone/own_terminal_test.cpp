// The user's own terminal as COM1 of the full screen: the Radio menu's read
// and write show why it is refused in the error panel, send nothing to it
// and leave its settings as they were. Standard input is the pty here, as
// it is when the screen runs on it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "clone/clone_fixture.h"
#include "support/temp_dir.h"

namespace {

struct OwnTerminalScreen : test::CloneTest {
    test::TempDir dir;
    int master = -1, slave = -1, saved_input = -1;
    std::string name;

    void SetUp() override
    {
        CloneTest::SetUp();
        char n[256];
        ASSERT_EQ(::openpty(&master, &slave, n, nullptr, nullptr), 0);
        name = n;
        saved_input = ::dup(0);
        ASSERT_EQ(::dup2(slave, 0), 0);
    }
    void TearDown() override
    {
        ::dup2(saved_input, 0);
        ::close(saved_input);
        ::close(master);
        ::close(slave);
        CloneTest::TearDown();
    }
    std::string pending() const
    {
        std::string s;
        char buf[256];
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            s.append(buf, static_cast<std::size_t>(n));
        }
        return s;
    }
};

TEST_F(OwnTerminalScreen, ReadAndWriteShowWhyAndLeaveTheTerminalAlone)
{
    const std::string link = "cable";  // in the current directory, the test's own
    std::filesystem::create_symlink(name, dir.path / link);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    doc.channels[3] = some_channel(3);
    for (const std::string& port : {std::string("/dev/tty"), name, link}) {
        for (bool write : {false, true}) {
            SCOPED_TRACE(port + (write ? ", write" : ", read"));
            connect(port, dir.path.string());
            const std::string refused = "Cannot open " + port + ": it is this terminal, not a serial port.";
            int shown = rec.count_saw(refused);
            rec.push(ui::key::ENTER);  // the radio is ready
            answer_panel();
            write ? write_all() : read_all();
            EXPECT_GT(rec.count_saw(refused), shown);
            EXPECT_EQ(pending(), "");
            termios after{};
            ASSERT_EQ(::tcgetattr(slave, &after), 0);
            EXPECT_EQ(after.c_lflag, before.c_lflag);
            EXPECT_EQ(after.c_iflag, before.c_iflag);
            EXPECT_EQ(after.c_cflag, before.c_cflag);
            EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
        }
    }
}

}  // namespace
