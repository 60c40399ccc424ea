// What a name is, looked at without opening it, and a folder made and taken
// away again, as a fleet's read makes its folder: the same on every system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/files.h"
#include "os/folder.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder, its names given whole.
struct Scratch : test::TempDir {
    std::string name(const char* n) const { return (path / n).string(); }
};

}  // namespace

TEST(FolderKinds, ANameIsLookedAtWithoutOpeningIt)
{
    Scratch s;
    {
        std::ofstream(s.name("five"), std::ios::binary) << "12345";
        std::ofstream(s.name("empty"), std::ios::binary);
    }
    fs::create_directory(s.name("folder"));
    const struct {
        const char* name;
        bool exists;
        long long size;
    } cases[] = {{"five", true, 5}, {"empty", true, 0}, {"folder", true, -1}, {"missing", false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os::exists(s.name(c.name)), c.exists);
        EXPECT_EQ(os::regular_size_of(s.name(c.name)), c.size);
    }
}

TEST(FolderKinds, AFolderIsMadeOnceAndTakenAwayOnlyWhenEmpty)
{
    Scratch s;
    const std::string dir = s.name("radios");
    EXPECT_EQ(os::make_folder(dir), "");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(os::make_folder(dir), std::strerror(EEXIST));
    EXPECT_EQ(os::make_folder(s.name("no/such")), std::strerror(ENOENT)) << "the parent is not made";
    {
        std::ofstream((fs::path(dir) / "R1.EEP").string()) << "x";
    }
    os::remove_empty_folder(dir);
    EXPECT_TRUE(fs::exists(fs::path(dir) / "R1.EEP")) << "a folder with a file stays";
    fs::remove(fs::path(dir) / "R1.EEP");
    os::remove_empty_folder(dir);
    EXPECT_FALSE(fs::exists(dir));
}
