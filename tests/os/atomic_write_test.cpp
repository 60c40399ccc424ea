// Writing through a symbolic link replaces the file it names and keeps the
// link; a pipe is written straight, never replaced by a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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
