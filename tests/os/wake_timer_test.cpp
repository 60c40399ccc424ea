// The wake timer as a wait sees it: ready once due and until it is set
// again, never ready while disarmed or before its time.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "os/wait.h"
#include "os/wake_timer.h"

namespace {

using namespace std::chrono_literals;

// Whether a wait of up to ms finds the timer ready.
bool ready_within(const os::WakeTimer& t, int ms)
{
    std::array<os::WaitEntry, 1> e = {os::WaitEntry{t.waitable(), os::WAIT_IN, 0}};
    int n = os::wait(e, ms);
    EXPECT_GE(n, 0);
    return n == 1 && (e[0].revents & os::WAIT_IN);
}

TEST(WakeTimer, ReadyWhenDueAndUntilSetAgain)
{
    os::WakeTimer t;
    ASSERT_NE(t.waitable(), os::NO_WAITABLE);
    EXPECT_FALSE(ready_within(t, 0)) << "a new timer is disarmed";

    t.arm({});
    EXPECT_TRUE(ready_within(t, 5000)) << "armed for now";
    EXPECT_TRUE(ready_within(t, 0)) << "a wait does not take the readiness away";

    t.arm(1h);
    EXPECT_FALSE(ready_within(t, 0)) << "armed again for later, a ready timer is not ready";

    t.arm(1ms, 1ms);
    EXPECT_TRUE(ready_within(t, 5000)) << "a period's first turn";
    t.disarm();
    EXPECT_FALSE(ready_within(t, 0)) << "disarmed after its turn came";
    EXPECT_FALSE(ready_within(t, 20)) << "a disarmed period does not come again";
}

}  // namespace
