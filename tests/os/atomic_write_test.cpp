// Writing through a symbolic link replaces the file it names and keeps the
// link; a pipe is written straight, never replaced by a file, unless the
// writer asks for it to be refused or replaced; a killed write's temporary
// file goes with the next write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "os/files.h"

#include "os/atomic_write.h"
#include "support/temp_dir.h"

namespace {

TEST(AtomicWrite, ALinkStaysAndTheFileItNamesIsReplaced)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.path / "real");
    test::write_bytes(dir.path / "real" / "radio.eep", "old");
    std::filesystem::create_symlink("real/radio.eep", dir.path / "link.eep");

    EXPECT_EQ(os::atomic_write((dir.path / "link.eep").string(), "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.eep"));
    EXPECT_EQ(test::read_bytes(dir.path / "real" / "radio.eep"), "new");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link.eep", "real"}));  // no temporary left
}

TEST(AtomicWrite, APipeIsWrittenStraight)
{
    test::TempDir dir;
    std::string fifo = (dir.path / "out.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // holds the pipe open
    ASSERT_GE(reader, 0);
    EXPECT_EQ(os::atomic_write(fifo, "a,b\r\n"), "");
    char buf[16] = {};
    EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "a,b\r\n");
    ::close(reader);
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST(AtomicWrite, WhatIsDoneWithANameThatIsNoRegularFile)
{
    test::TempDir dir;
    test::write_bytes(dir.path / "theirs.txt", "someone else's");
    fs::create_symlink("theirs.txt", dir.path / "planted.txt");
    std::string fifo = (dir.path / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Replaced: the link itself and the FIFO give way to new files; the
    // file the link named is untouched.
    os::WriteOptions replace{.special = os::Special::replace, .before_replace = {}};
    EXPECT_EQ(os::atomic_write((dir.path / "planted.txt").string(), "dump", replace), "");
    EXPECT_FALSE(fs::is_symlink(dir.path / "planted.txt"));
    EXPECT_EQ(test::read_bytes(dir.path / "planted.txt"), "dump");
    EXPECT_EQ(test::read_bytes(dir.path / "theirs.txt"), "someone else's");
    EXPECT_EQ(os::atomic_write(fifo, "dump", replace), "");
    EXPECT_TRUE(fs::is_regular_file(fifo));

    // Refused, at once and without opening it: nobody reads this FIFO.
    std::string fifo2 = (dir.path / "fifo2").string();
    ASSERT_EQ(::mkfifo(fifo2.c_str(), 0600), 0);
    os::WriteOptions refuse{.special = os::Special::refuse, .before_replace = {}};
    EXPECT_EQ(os::atomic_write(fifo2, "x", refuse), os::NOT_REGULAR);
    EXPECT_EQ(os::check_writable(fifo2, os::Special::refuse), os::NOT_REGULAR);
    std::string reason;
    EXPECT_FALSE(os::open_for_reading(fifo2, os::Special::refuse, reason));
    EXPECT_EQ(reason, os::NOT_REGULAR);
    EXPECT_FALSE(os::open_for_reading("/dev/null", os::Special::refuse, reason));
    EXPECT_EQ(reason, os::NOT_REGULAR);
    EXPECT_FALSE(os::open_for_reading(dir.path.string(), os::Special::through, reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_TRUE(os::open_for_reading("/dev/null", os::Special::through, reason));
    EXPECT_EQ(os::atomic_write(dir.path.string(), "x", replace), "Is a directory");
}

TEST(AtomicWrite, ALinkIsCheckedInTheDirectoryOfTheFileItNames)
{
    // The check made before a long task (eep read talks to the radio after
    // it) must say what the write will say: a link in a writable directory
    // to a file in one that is not cannot be written.
    test::TempDir dir;
    fs::create_directory(dir.path / "ro");
    test::write_bytes(dir.path / "ro" / "radio.eep", "old");
    fs::create_symlink("ro/radio.eep", dir.path / "link.eep");
    std::string ro = (dir.path / "ro").string(), link = (dir.path / "link.eep").string();
    ::chmod(ro.c_str(), 0555);
    int fd = ::open(ro.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool immutable = ::geteuid() == 0 && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (::geteuid() == 0 && !immutable) {
        ::close(fd);
        ::chmod(ro.c_str(), 0755);
        GTEST_SKIP() << "no way to make a directory read-only for root here";
    }
    for (os::Special special : {os::Special::through, os::Special::refuse}) {
        std::string why = os::check_writable(link, special);
        EXPECT_NE(why, "");
        EXPECT_EQ(os::atomic_write(link, "new", {.special = special, .before_replace = {}}), why);
    }
    if (immutable) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    ::chmod(ro.c_str(), 0755);
    EXPECT_EQ(test::read_bytes(dir.path / "ro" / "radio.eep"), "old");
    EXPECT_EQ(os::check_writable(link, os::Special::through), "");
}

TEST(AtomicWrite, TheNextWriteRemovesTheTemporaryFilesOfKilledWrites)
{
    test::TempDir dir;
    test::write_bytes(dir.path / "T.EEP", "old");
    // A process that has ended, one that lives (this one's parent), and
    // names that are not ours.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = ".T.EEP.eep-" + std::to_string(dead) + "-AbC123";
    const std::string living = ".T.EEP.eep-" + std::to_string(::getppid()) + "-XyZ789";
    const std::vector<std::string> others = {".T.EEP.AbC123", ".OTHER.eep-" + std::to_string(dead) + "-AbC123",
                                             ".T.EEP.eep-" + std::to_string(dead) + "-short"};
    for (const std::string& n : others) test::write_bytes(dir.path / n, "x");
    test::write_bytes(dir.path / stale, "half");
    test::write_bytes(dir.path / living, "busy");

    EXPECT_EQ(os::atomic_write((dir.path / "T.EEP").string(), "new"), "");
    std::vector<std::string> want = others;
    want.push_back(living);
    want.push_back("T.EEP");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want);
}

TEST(AtomicWrite, APreparedWriteThatIsNotCommittedLeavesNothing)
{
    test::TempDir dir;
    test::write_bytes(dir.path / "a", "old a");
    {
        os::PreparedWrite a = os::prepare_write((dir.path / "a").string(), "new a");
        os::PreparedWrite b = os::prepare_write((dir.path / "no/b").string(), "new b");
        EXPECT_FALSE(a.error);
        EXPECT_EQ(b.error.step, os::WriteStep::create);
        EXPECT_EQ(dir.names().size(), 2u);  // a and its temporary file
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a"});
    EXPECT_EQ(test::read_bytes(dir.path / "a"), "old a");

    os::PreparedWrite a = os::prepare_write((dir.path / "a").string(), "new a");
    EXPECT_FALSE(a.commit());
    EXPECT_EQ(test::read_bytes(dir.path / "a"), "new a");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a"});
}

TEST(Files, TheSameFileIsKnownThroughALinkAndAnotherName)
{
    test::TempDir dir;
    test::write_bytes(dir.path / "x.eep", "x");
    test::write_bytes(dir.path / "y.eep", "x");
    fs::create_symlink("x.eep", dir.path / "link");
    fs::create_hard_link(dir.path / "x.eep", dir.path / "hard");
    std::string x = (dir.path / "x.eep").string();
    EXPECT_TRUE(os::same_file(x, x));
    EXPECT_TRUE(os::same_file(x, (dir.path / "link").string()));
    EXPECT_TRUE(os::same_file(x, (dir.path / "hard").string()));
    EXPECT_FALSE(os::same_file(x, (dir.path / "y.eep").string()));
    EXPECT_FALSE(os::same_file(x, (dir.path / "none").string()));
}

}  // namespace
