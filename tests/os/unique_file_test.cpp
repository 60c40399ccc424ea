// Files created side by side never take one another's name, also from
// processes at the same time, and never follow a link planted at a name.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "os/unique_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(UniqueFile, ATakenNameGetsTheNextNumberAndALinkIsNeverFollowed)
{
    test::TempDir dir;
    std::string d = dir.path.string() + "/";
    test::write_bytes(dir.path / "target", "keep me");
    // The link takes the first numbered name. A creation that followed it would overwrite target;
    // one that treats it as taken goes on to 3.
    fs::create_symlink("target", dir.path / "stamp-read-2.img");
    std::string reason;
    EXPECT_EQ(os::create_unique(d, "stamp-read", ".img", "one", reason), d + "stamp-read.img");
    EXPECT_EQ(os::create_unique(d, "stamp-read", ".img", "two", reason), d + "stamp-read-3.img");
    EXPECT_EQ(test::read_bytes(dir.path / "stamp-read.img"), "one");
    EXPECT_EQ(test::read_bytes(dir.path / "stamp-read-3.img"), "two");
    EXPECT_EQ(test::read_bytes(dir.path / "target"), "keep me");
    // A missing folder is not created: the result is empty and reason holds the system's text for
    // the error.
    EXPECT_EQ(os::create_unique(d + "none/", "x", "", "three", reason), "");
    EXPECT_EQ(reason, "No such file or directory");
    // The '-' sorts before '.', hence the numbered names first. The exact list also shows that no
    // temporary file stayed behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"stamp-read-2.img", "stamp-read-3.img", "stamp-read.img", "target"}));
}

TEST(UniqueFile, ProcessesAtTheSameTimeEachGetAFileOfTheirOwn)
{
    test::TempDir dir;
    std::string d = dir.path.string() + "/";
    // All 8 children ask for the same name 5 times, so 40 files must come out of one contested
    // name.
    constexpr int PROCESSES = 8, EACH = 5;
    std::vector<pid_t> children;
    for (int p = 0; p < PROCESSES; ++p) {
        pid_t c = ::fork();
        // The child leaves by _exit on both paths, which skips destructors and exit handlers: the
        // directory and the test run belong to the parent. A failed creation reaches it as status
        // 1.
        if (c == 0) {
            std::string reason;
            for (int i = 0; i < EACH; ++i)
                if (os::create_unique(d, "same", ".img", std::to_string(p) + "/" + std::to_string(i), reason).empty())
                    ::_exit(1);
            ::_exit(0);
        }
        children.push_back(c);
    }
    // Every child is reaped before the folder is read, so the counts below are final.
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each file holds its own "process/turn" text, such as "3/4". Counting distinct contents as
    // well as names shows that no file was overwritten by another's bytes.
    std::set<std::string> contents;
    for (const std::string& n : dir.names()) contents.insert(test::read_bytes(dir.path / n));
    EXPECT_EQ(dir.names().size(), static_cast<std::size_t>(PROCESSES * EACH));
    EXPECT_EQ(contents.size(), static_cast<std::size_t>(PROCESSES * EACH));
}

TEST(UniqueFile, TheNextFileRemovesWhatKilledCreationsLeft)
{
    // Every creation has a name of its own (a time, a number): a temporary
    // file of a killed one, whatever its name, goes with the next creation.
    test::TempDir dir;
    std::string d = dir.path.string() + "/";
    // A child that exits at once gives a process number that was real and is now dead. It must be
    // reaped first, as an unreaped child still holds its number.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string pid = std::to_string(dead);
    // Both have the full shape: a dot, a name, ".eep-", the dead process's number, a dash and six
    // characters. The second has ".eep" inside its name too, so the marker cannot be taken from
    // the first match.
    const std::vector<std::string> stale = {".20250101-120000-MINE.EEP.eep-" + pid + "-AbC123",
                                            ".a.eep.b.eep-" + pid + "-XyZ789"};
    // Each of these misses one condition of that shape: a living owner (the test's own parent), a
    // name before the marker, the leading dot, or six characters at the end.
    const std::vector<std::string> kept = {
        ".20250101-120000-read.img.eep-" + std::to_string(::getppid()) + "-AbC123",  // its process lives
        ".eep-" + pid + "-AbC123",                                                  // no name before .eep-
        "notes.eep-" + pid + "-AbC123",                                             // not hidden
        ".notes.eep-" + pid + "-short",
    };
    for (const std::string& n : stale) test::write_bytes(dir.path / n, "half");
    for (const std::string& n : kept) test::write_bytes(dir.path / n, "x");

    std::string reason;
    EXPECT_EQ(os::create_unique(d, "stamp-read", ".img", "new", reason), d + "stamp-read.img");
    std::vector<std::string> want = kept;
    want.push_back("stamp-read.img");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want);
}

TEST(UniqueFile, ADraftMadeAheadTakesItsNameWhenUsedAndLeavesNothingWhenNot)
{
    test::TempDir dir;
    std::string d = dir.path.string() + "/", reason;
    {
        // This draft is never handed over, so only its destructor at the end of the block can
        // remove its file.
        os::UniqueDraft unused = os::draft_unique(d, "stamp-write.img", reason);
        ASSERT_TRUE(unused) << reason;
        os::UniqueDraft used = os::draft_unique(d, "backup", reason);
        ASSERT_TRUE(used) << reason;
        EXPECT_EQ(dir.names().size(), 2u) << "each draft is a file of its own";
        // The final name comes from this call, not from the "backup" given to the draft. The
        // unused draft for "stamp-write.img" does not reserve that name either, so no number is
        // added.
        EXPECT_EQ(os::create_unique(std::move(used), d, "stamp-write", ".img", "image", reason), d + "stamp-write.img")
            << reason;
        // A name taken already gets the next number, as without a draft.
        os::UniqueDraft again = os::draft_unique(d, "backup", reason);
        EXPECT_EQ(os::create_unique(std::move(again), d, "stamp-write", ".img", "two", reason),
                  d + "stamp-write-2.img");
    }
    // Checked after the block, once the unused draft is gone: just the two files that got a name
    // remain.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"stamp-write-2.img", "stamp-write.img"}));
    EXPECT_EQ(test::read_bytes(dir.path / "stamp-write.img"), "image");
    // No draft where no file can be made; none, none used.
    EXPECT_FALSE(os::draft_unique(d + "none/", "backup", reason));
    EXPECT_NE(reason, "");
    // The folder is writable here, so the refusal comes from the empty draft alone: the call does
    // not fall back to making a file itself.
    EXPECT_EQ(os::create_unique(os::UniqueDraft{}, d, "x", "", "y", reason), "");
}

}  // namespace
