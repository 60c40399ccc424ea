// What a signal undoes before the terminal itself: the cleanups of later
// changes, the newest first, each once.
#include <gtest/gtest.h>

#include <string>

#include "ui/curses_terminal.h"

namespace {

std::string ran;
void first() { ran += '1'; }
void second() { ran += '2'; }
void third() { ran += '3'; }

TEST(EmergencyCleanup, RunsTheNewestFirstAndARemovedOneNot)
{
    ran.clear();
    ui::add_emergency_cleanup(first);
    ui::add_emergency_cleanup(second);
    ui::add_emergency_cleanup(third);
    ui::remove_emergency_cleanup(second);
    ui::add_emergency_cleanup(second);  // added again: now the newest, in the freed slot
    ui::run_emergency_cleanups();
    EXPECT_EQ(ran, "231");
    for (auto f : {first, second, third}) ui::remove_emergency_cleanup(f);
    ran.clear();
    ui::run_emergency_cleanups();
    EXPECT_EQ(ran, "");
}

}  // namespace
