/*
 * Checks that a memory failure reaches the installed handler with its module, source and line, and
 * ends in std::bad_alloc when there is no handler or the handler returns.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "os/memory_failure.h"

namespace {

std::string seen;

struct Reported {};

void report(const char* module, const char* source, int line)
{
    seen = std::string(module) + " " + source + ":" + std::to_string(line);
    throw Reported{};
}

void returns(const char*, const char*, int) { seen = "returned"; }

TEST(MemoryFailure, GoesToTheInstalledHandlerWithItsPlaceElseThrowsBadAlloc)
{
    EXPECT_THROW(os::memory_failure("CHANNEL", "clip.cpp", 12), std::bad_alloc);

    // Setting a handler gives back the one before it, here none.
    EXPECT_EQ(os::set_memory_failure_handler(report), nullptr);
    EXPECT_THROW(os::memory_failure("EEPROM_S", "channel_block.cpp", 149), Reported);
    EXPECT_EQ(seen, "EEPROM_S channel_block.cpp:149");

    // A handler that comes back does not let the failure pass as success.
    EXPECT_EQ(os::set_memory_failure_handler(returns), report);
    EXPECT_THROW(os::memory_failure("CHANNEL", "clip.cpp", 12), std::bad_alloc);
    EXPECT_EQ(seen, "returned");

    // Takes the handler out, so that it does not outlast this test.
    os::set_memory_failure_handler(nullptr);
}

}  // namespace
