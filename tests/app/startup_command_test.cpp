#include "app/startup_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

// Sets an environment variable (or unsets it, for nullopt) for the life of
// the object.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> saved;
    ScopedEnv(const char* n, std::optional<std::string> value) : name(n)
    {
        if (const char* old = std::getenv(n)) saved = old;
        if (value) ::setenv(n, value->c_str(), 1);
        else ::unsetenv(n);
    }
    ~ScopedEnv()
    {
        if (saved) ::setenv(name.c_str(), saved->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

std::string contents(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(StartupCommand, NothingRunsUnlessAsked)
{
    // A program named as the DOS keyboard step was, first on PATH: it must
    // not run by default.
    test::TempDir dir;
    std::filesystem::create_directory(dir.path / "bin");
    {
        std::ofstream us(dir.path / "bin/us");
        us << "#!/bin/sh\ntouch '" << (dir.path / "ran").string() << "'\n";
    }
    std::filesystem::permissions(dir.path / "bin/us", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ScopedEnv with_us("PATH", (dir.path / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));

    for (std::optional<std::string> value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        SCOPED_TRACE(value ? "set and empty" : "unset");
        ScopedEnv cmd("EEP_STARTUP_COMMAND", value);
        app::run_startup_command();
        EXPECT_FALSE(std::filesystem::exists(dir.path / "ran"));
    }
    ScopedEnv cmd("EEP_STARTUP_COMMAND", "us");
    app::run_startup_command();
    EXPECT_TRUE(std::filesystem::exists(dir.path / "ran")) << "asked for by name, it runs";
}

TEST(StartupCommand, RunsThroughTheShellToItsEndWhateverTheOutcome)
{
    test::TempDir dir;
    const std::string mark = (dir.path / "mark").string();
    struct Case {
        std::string command;
        std::string left;  // what the command leaves in the mark file
    } cases[] = {
        {"touch '" + mark + "'", ""},
        // the shell's pipes and redirections; finished before the call returns
        {"sleep 0.2; echo late | tr a-z A-Z >'" + mark + "'", "LATE\n"},
        // nothing to read and nowhere to write but the file it names
        {"cat; readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | cat >'" + mark + "'",
         "/dev/null\n/dev/null\n/dev/null\n"},
        // a failure or a death is its own affair
        {"echo failed >'" + mark + "'; exit 7", "failed\n"},
        {"echo killed >'" + mark + "'; kill -9 $$", "killed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::filesystem::remove(mark);
        ScopedEnv cmd("EEP_STARTUP_COMMAND", c.command);
        app::run_startup_command();
        ASSERT_TRUE(std::filesystem::exists(mark));
        EXPECT_EQ(contents(mark), c.left);
    }
}
