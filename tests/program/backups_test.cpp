// The backups folders: a new file for every backup, the newest 100 kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "program/backups.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

// The path (of a backup, of a folder), or "" with reason set to why there is none.
std::string path_or_reason(const base::Result<std::string>& r, std::string& reason)
{
    if (r) return *r;
    reason = r.error().text;
    return "";
}

struct Backups : ::testing::Test {
    test::TempDir dir;
    std::string saved;
    void SetUp() override
    {
        if (const char* s = std::getenv(test::STATE_HOME)) saved = s;
        ::setenv(test::STATE_HOME, dir.path.c_str(), 1);
    }
    void TearDown() override { ::setenv(test::STATE_HOME, saved.c_str(), 1); }
};

TEST_F(Backups, AFolderKeepsItsNewestHundredAndTheOtherFolderIsApart)
{
    std::string reason;
    std::vector<std::string> made;
    for (std::size_t i = 0; i < program::BACKUPS_KEPT + 5; ++i) {
        made.push_back(path_or_reason(program::keep_backup(program::BackupFolder::FILES, "MINE.EEP", std::to_string(i)), reason));
        ASSERT_NE(made.back(), "") << reason;
    }
    std::string image = path_or_reason(program::keep_backup(program::BackupFolder::IMAGES, "read.img", "image"), reason);
    std::vector<std::string> kept = program::list_backups(program::BackupFolder::FILES);
    ASSERT_EQ(kept.size(), program::BACKUPS_KEPT);
    EXPECT_EQ(kept, std::vector<std::string>(made.begin() + 5, made.end()));  // oldest first
    EXPECT_EQ(test::read_bytes(kept.back()), std::to_string(program::BACKUPS_KEPT + 4));
    EXPECT_EQ(program::list_backups(program::BackupFolder::IMAGES), std::vector<std::string>{image});
    std::string folder = dir.path.string() + "/eep/backups/files/";
    EXPECT_EQ(program::backup_folder(program::BackupFolder::FILES).value(), folder);
    // Names: the time, then the file's own name, a number before its
    // extension when the second was taken.
    const std::regex name(R"(\d{8}-\d{6}-MINE(-\d+)?\.EEP)");
    for (const std::string& path : kept) {
        ASSERT_TRUE(path.starts_with(folder));
        EXPECT_TRUE(std::regex_match(path.substr(folder.size()), name)) << path;
    }
}

TEST_F(Backups, AFleetsFolderKeepsEveryBackupOfItsRunAndThenTheUsualNumber)
{
    // A fleet of 60 radios keeps up to 120 backups in one run: none of them
    // goes while it runs; the next backup kept as usual prunes to 100.
    std::string reason;
    const std::size_t fleet_keeps = program::BACKUPS_KEPT + 2 * 60;
    std::vector<std::string> made;
    for (std::size_t i = 0; i < fleet_keeps; ++i) {
        made.push_back(path_or_reason(
            program::keep_backup(program::BackupFolder::IMAGES, "radio.img", std::to_string(i), fleet_keeps), reason));
        ASSERT_NE(made.back(), "") << reason;
    }
    EXPECT_EQ(program::list_backups(program::BackupFolder::IMAGES), made);
    // Fewer than the usual number is never asked for.
    program::keep_backup(program::BackupFolder::IMAGES, "radio.img", "small", 3);
    EXPECT_EQ(program::list_backups(program::BackupFolder::IMAGES).size(), program::BACKUPS_KEPT);
}

TEST_F(Backups, AFileWhoseNameFillsADirectoryEntryIsKeptUnderAShorterOne)
{
    // 255 bytes is a name a file may have: its backup, with the time before
    // it, cannot, and the save would be refused for good.
    const std::string folder = dir.path.string() + "/eep/backups/files/";
    struct Case {
        std::string name;
        std::string ext;  // kept at the end of the backup's name
    } cases[] = {
        {std::string(251, 'a') + ".EEP", ".EEP"},
        {std::string(255, 'b'), ""},
        {"c." + std::string(253, 'x'), ""},  // an extension too long to keep apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 3));
        std::string reason;
        std::string first = path_or_reason(program::keep_backup(program::BackupFolder::FILES, c.name, "one"), reason);
        ASSERT_NE(first, "") << reason;
        std::string second = path_or_reason(program::keep_backup(program::BackupFolder::FILES, c.name, "two"), reason);
        ASSERT_NE(second, "") << reason;
        for (const std::string& path : {first, second}) {
            std::string own = path.substr(folder.size());
            EXPECT_LE(own.size(), 255u) << own;
            EXPECT_EQ(own.substr(16, 200), c.name.substr(0, 200)) << own;
            EXPECT_TRUE(own.ends_with(c.ext)) << own;
        }
        EXPECT_EQ(test::read_bytes(first), "one");
        EXPECT_EQ(test::read_bytes(second), "two");
    }
}

TEST_F(Backups, WhenNoFolderCanBeHadTheReasonNamesTheDirectory)
{
    // A save that cannot keep its backup is refused: its message must say
    // which directory failed and why.
    const std::string state = dir.path.string();
    test::write_bytes(dir.path / "plain", "not a directory");
    std::string reason;
    ::setenv(test::STATE_HOME, (state + "/plain").c_str(), 1);
    EXPECT_EQ(path_or_reason(program::keep_backup(program::BackupFolder::FILES, "T.EEP", "x"), reason), "");
    EXPECT_EQ(reason, state + "/plain/eep: Not a directory");

    ::setenv(test::STATE_HOME, state.c_str(), 1);
    std::filesystem::create_directories(dir.path / "eep/backups");
    test::write_bytes(dir.path / "eep/backups/files", "in the way");
    EXPECT_EQ(path_or_reason(program::backup_folder(program::BackupFolder::FILES), reason), "");
    EXPECT_EQ(reason, state + "/eep/backups/files: Not a directory");

    const char* had_home = std::getenv("HOME");
    std::string home = had_home ? had_home : "";
    ::unsetenv(test::STATE_HOME);
    ::unsetenv("HOME");
    EXPECT_EQ(path_or_reason(program::keep_backup(program::BackupFolder::IMAGES, "read.img", "x"), reason), "");
    EXPECT_EQ(reason, "no state directory: neither XDG_STATE_HOME nor HOME is set");
    if (had_home) ::setenv("HOME", home.c_str(), 1);
}

TEST_F(Backups, AFileIsKeptAsItIsAndAnythingElseIsRefused)
{
    test::write_bytes(dir.path / "T.EEP", "table\r\n");
    std::string reason;
    std::string kept = path_or_reason(program::keep_file_backup((dir.path / "T.EEP").string()), reason);
    ASSERT_NE(kept, "") << reason;
    EXPECT_TRUE(kept.ends_with("-T.EEP"));
    EXPECT_EQ(test::read_bytes(kept), "table\r\n");
    std::string fifo = (dir.path / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(path_or_reason(program::keep_file_backup(fifo), reason), "");
    EXPECT_EQ(reason, "it is not a regular file");
}

TEST_F(Backups, ANewBackupIsKeptWhenTheOthersSeemNewerThanIt)
{
    // A clock set back (a machine that starts without one until the network
    // gives it the time) or backups brought from another machine: a full
    // folder whose files were written "later" than now must not lose the
    // backup just made, the only copy of the file it replaces.
    std::string reason;
    std::vector<std::string> older;
    for (std::size_t i = 0; i < program::BACKUPS_KEPT; ++i) {
        older.push_back(path_or_reason(program::keep_backup(program::BackupFolder::FILES, "OLD.EEP", std::to_string(i)), reason));
        ASSERT_NE(older.back(), "") << reason;
        // some 80 years ahead, a second apart
        std::error_code ec;
        std::filesystem::last_write_time(older.back(), std::filesystem::file_time_type::clock::now() +
                                                           std::chrono::hours(24 * 365 * 80) + std::chrono::seconds(i), ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    // Each new one is kept, and so are those made before it since: the
    // ones that seem to come from the future go first.
    std::vector<std::string> made;
    for (const char* content : {"first", "second", "third"}) {
        SCOPED_TRACE(content);
        made.push_back(path_or_reason(program::keep_backup(program::BackupFolder::FILES, "MINE.EEP", content), reason));
        ASSERT_NE(made.back(), "") << reason;
        std::vector<std::string> kept = program::list_backups(program::BackupFolder::FILES);
        EXPECT_EQ(kept.size(), program::BACKUPS_KEPT);
        for (const std::string& m : made) EXPECT_TRUE(std::find(kept.begin(), kept.end(), m) != kept.end()) << m;
        EXPECT_TRUE(std::find(kept.begin(), kept.end(), older[made.size() - 1]) == kept.end());  // the oldest of them went
    }
    EXPECT_EQ(test::read_bytes(made[0]), "first");
}

}  // namespace
