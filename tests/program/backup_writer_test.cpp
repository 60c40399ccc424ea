// Backups kept off the caller's thread: every one whole on the disk under a
// name of its own before it is given, the folder cleared of killed writes'
// files before the first and pruned once, when the writer goes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "program/backup_writer.h"
#include "program/backups.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

struct BackupWriterTest : ::testing::Test {
    test::TempDir dir;
    std::string saved;
    std::string folder;  // the image backups' folder
    void SetUp() override
    {
        if (const char* s = std::getenv(test::STATE_HOME)) saved = s;
        ::setenv(test::STATE_HOME, dir.path.c_str(), 1);
        folder = dir.path.string() + "/eep/backups/";
    }
    void TearDown() override { ::setenv(test::STATE_HOME, saved.c_str(), 1); }

    // The files of the folder, sorted.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BackupWriterTest, EachOfManyBackupsAtOnceIsWholeUnderItsOwnNameWhenItIsGiven)
{
    // Radios of a fleet, a few under the same name (two devices whose
    // names end alike): each backup its own file, its own content.
    constexpr int RADIOS = 40;
    program::BackupWriter writer(program::BACKUPS_KEPT + 2 * RADIOS, 3);
    std::vector<program::BackupWriter::Ticket> tickets;
    for (int i = 0; i < RADIOS; ++i)
        tickets.push_back(writer.start(program::BackupFolder::IMAGES, "radio" + std::to_string(i % 30) + "-write.img",
                                       std::string(2048, static_cast<char>('A' + i % 26)) + std::to_string(i)));
    std::set<std::string> paths;
    const std::regex name(R"(\d{8}-\d{6}-radio(\d+)-write(-\d+)?\.img)");
    for (int i = 0; i < RADIOS; ++i) {
        // Asked before it is done, a backup is not given; waited for, it is.
        std::optional<base::Result<std::string>> kept = writer.take(tickets[static_cast<std::size_t>(i)]);
        base::Result<std::string> got = kept ? *kept : writer.wait(tickets[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(got) << got.error().text;
        ASSERT_TRUE(got->starts_with(folder)) << *got;
        std::smatch m;
        std::string file = got->substr(folder.size());
        ASSERT_TRUE(std::regex_match(file, m, name)) << file;
        EXPECT_EQ(std::stoi(m[1]), i % 30);
        // Whole on the disk the moment it is given, not later.
        EXPECT_EQ(test::read_bytes(*got), std::string(2048, static_cast<char>('A' + i % 26)) + std::to_string(i));
        paths.insert(*got);
        // Given once.
        EXPECT_FALSE(writer.take(tickets[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(RADIOS));
    EXPECT_EQ(files().size(), static_cast<std::size_t>(RADIOS)) << "no temporary file is left";
}

TEST_F(BackupWriterTest, NewFilesMadeAheadServeTheBackupsAndThoseLeftGoWithTheWriter)
{
    // A fleet of ten of which four write: four backups, each whole, and
    // nothing else in the folder once the writer is gone.
    std::vector<std::string> made;
    {
        program::BackupWriter writer(program::BACKUPS_KEPT, 2);
        writer.prepare(program::BackupFolder::IMAGES, 10);
        std::vector<program::BackupWriter::Ticket> tickets;
        for (int i = 0; i < 4; ++i)
            tickets.push_back(writer.start(program::BackupFolder::IMAGES, "r" + std::to_string(i) + "-write.img",
                                           "image " + std::to_string(i)));
        for (int i = 0; i < 4; ++i) {
            base::Result<std::string> kept = writer.wait(tickets[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(kept) << kept.error().text;
            EXPECT_EQ(test::read_bytes(*kept), "image " + std::to_string(i));
            made.push_back(kept->substr(folder.size()));
        }
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(files(), made);
}

TEST_F(BackupWriterTest, TheFolderIsPrunedOnceWhenTheWriterGoesNotWhileItWrites)
{
    // A folder already at its usual number: a writer that keeps 20 more
    // leaves them all while it lives, and the usual number after it.
    std::vector<std::string> old;
    for (std::size_t i = 0; i < program::BACKUPS_KEPT; ++i) {
        base::Result<std::string> kept = program::keep_backup(program::BackupFolder::IMAGES, "old.img", "old");
        ASSERT_TRUE(kept) << kept.error().text;
        old.push_back(*kept);
    }
    std::vector<std::string> made;
    {
        program::BackupWriter writer(program::BACKUPS_KEPT, 2);
        std::vector<program::BackupWriter::Ticket> tickets;
        for (int i = 0; i < 20; ++i)
            tickets.push_back(writer.start(program::BackupFolder::IMAGES, "new.img", "new" + std::to_string(i)));
        for (program::BackupWriter::Ticket t : tickets) {
            base::Result<std::string> kept = writer.wait(t);
            ASSERT_TRUE(kept) << kept.error().text;
            made.push_back(*kept);
        }
        EXPECT_EQ(files().size(), program::BACKUPS_KEPT + 20);
    }
    std::vector<std::string> after = program::list_backups(program::BackupFolder::IMAGES);
    ASSERT_EQ(after.size(), program::BACKUPS_KEPT);
    for (const std::string& m : made) EXPECT_NE(std::find(after.begin(), after.end(), m), after.end()) << m;
    for (std::size_t i = 0; i < 20; ++i) EXPECT_FALSE(std::filesystem::exists(old[i])) << old[i];
}

TEST_F(BackupWriterTest, WhatKilledWritesLeftGoesBeforeTheFirstBackup)
{
    std::filesystem::create_directories(folder);
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = ".20250101-120000-r1-write.img.eep-" + std::to_string(dead) + "-AbC123";
    test::write_bytes(folder + stale, "half");
    program::BackupWriter writer;
    base::Result<std::string> kept =
        writer.wait(writer.start(program::BackupFolder::IMAGES, "r1-write.img", "whole"));
    ASSERT_TRUE(kept) << kept.error().text;
    EXPECT_EQ(files(), std::vector<std::string>{kept->substr(folder.size())});
}

TEST_F(BackupWriterTest, AFolderThatCannotBeMadeIsToldAtOnceWithItsName)
{
    // The state directory is a file: no folder can be made in it.
    test::write_bytes(dir.path / "state", "");
    ::setenv(test::STATE_HOME, (dir.path / "state").c_str(), 1);
    program::BackupWriter writer;
    program::BackupWriter::Ticket t = writer.start(program::BackupFolder::IMAGES, "r1-write.img", "image");
    std::optional<base::Result<std::string>> kept = writer.take(t);
    ASSERT_TRUE(kept) << "a backup that cannot start is done at once";
    ASSERT_FALSE(*kept);
    EXPECT_NE(kept->error().text.find((dir.path / "state").string()), std::string::npos) << kept->error().text;
}

}  // namespace
