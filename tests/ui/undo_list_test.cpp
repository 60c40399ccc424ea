/*
 * Checks that undos run in reverse order of their pushing, are dropped once run, and that the list
 * can be used again.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/undo_list.h"

namespace {

TEST(UndoList, RunsTheUndosLastFirstAndEachOnce)
{
    ui::UndoList undo;
    std::string order;
    undo.push([&] { order += 'a'; });
    undo.push([&] { order += 'b'; });
    undo.push([&] { order += 'c'; });
    undo.run();
    EXPECT_EQ(order, "cba");
    // Nothing is left to run, so the string does not grow.
    undo.run();
    EXPECT_EQ(order, "cba");
}

TEST(UndoList, AnUndoPushedAfterARunIsRunByTheNext)
{
    ui::UndoList undo;
    std::string order;
    undo.push([&] { order += 'a'; });
    undo.run();
    undo.push([&] { order += 'b'; });
    undo.run();
    EXPECT_EQ(order, "ab");
}

}  // namespace
