// What a signal undoes before the terminal itself: the cleanups of later
// changes, the newest first, each once.
#include <gtest/gtest.h>

#include <string>

#include "os/emergency_cleanup.h"

namespace {

std::string ran;
void first() { ran += '1'; }
void second() { ran += '2'; }
void third() { ran += '3'; }

TEST(EmergencyCleanup, RunsTheNewestFirstAndARemovedOneNot)
{
    ran.clear();
    os::add_emergency_cleanup(first);
    os::add_emergency_cleanup(second);
    os::add_emergency_cleanup(third);
    os::remove_emergency_cleanup(second);
    os::add_emergency_cleanup(second);  // added again: now the newest, in the freed slot
    os::run_emergency_cleanups();
    EXPECT_EQ(ran, "231");
    for (auto f : {first, second, third}) os::remove_emergency_cleanup(f);
    ran.clear();
    os::run_emergency_cleanups();
    EXPECT_EQ(ran, "");
}

}  // namespace
