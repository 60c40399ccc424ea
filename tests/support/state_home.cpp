// The tests' state and configuration directories: fresh ones for each
// test, so that the dumps and image backups of a transfer and an EEP.CFG
// never land in the user's own, nor in those of a test run before in the
// same process (the backups of a folder are counted).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/system.h"

namespace {

// Points the program's state and configuration directories at dir and
// dir + "/config".
void use_homes(const std::string& dir)
{
    ::setenv(test::STATE_HOME, dir.c_str(), 1);
    ::setenv(test::CONFIG_HOME, (dir + "/config").c_str(), 1);
}

struct StateHome : ::testing::EmptyTestEventListener {
    std::string run;  // the run's directory, one directory in it a test
    int tests = 0;
    std::string dir;

    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-state-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) run = tmpl;
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (run.empty()) return;
        dir = run + "/" + std::to_string(++tests);
        std::error_code ec;
        std::filesystem::create_directory(dir, ec);
        use_homes(dir);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        std::error_code ec;
        if (!run.empty()) std::filesystem::remove_all(run, ec);
    }
};

[[maybe_unused]] const bool state_home = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateHome);
    return true;
}();

}  // namespace
