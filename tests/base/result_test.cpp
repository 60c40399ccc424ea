/*
 * Checks that a base::Result carries either a value or an error with its code and text, using a
 * unique_ptr so that a copy on the way would not compile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/result.h"

namespace {

base::Result<std::unique_ptr<int>> made(bool good)
{
    if (!good) return base::fail("Cannot open /dev/ttyS9: No such file or directory", 2);
    return std::make_unique<int>(7);
}

TEST(Result, HoldsTheValueOrTheErrorWithItsCodeAndText)
{
    auto good = made(true);
    ASSERT_TRUE(good.ok());
    EXPECT_TRUE(static_cast<bool>(good));
    // The first star reaches the unique_ptr, the second the int.
    EXPECT_EQ(**good, 7);
    std::unique_ptr<int> taken = std::move(good).value();  // a value that only moves is handed on
    EXPECT_EQ(*taken, 7);

    auto bad = made(false);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code, 2);
    EXPECT_EQ(bad.error().text, "Cannot open /dev/ttyS9: No such file or directory");

    base::Status done;
    EXPECT_TRUE(done.ok());
    base::Status refused = base::fail("Nothing to write");
    EXPECT_FALSE(refused.ok());
    // A failure made from a text alone has code 0.
    EXPECT_EQ(refused.error(), (base::Error{0, "Nothing to write"}));
}

}  // namespace
