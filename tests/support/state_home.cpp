// The tests' state and configuration directories: fresh ones for the whole
// run, so that the dumps and image backups of a transfer and an EEP.CFG
// never land in the user's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/homes.h"

namespace {

struct StateHome : ::testing::Environment {
    std::string dir;
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-state-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
        if (dir.empty()) return;
        test::use_homes(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

[[maybe_unused]] ::testing::Environment* const state_home = ::testing::AddGlobalTestEnvironment(new StateHome);

}  // namespace
