// The stop signals on POSIX: each of SIGINT, SIGTERM and SIGHUP, while a
// guard lives, ends nothing but turns its waitable ready and is kept for
// the exit status; the handlers from before come back after.
#include "os/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "os/wait.h"

namespace {

volatile std::sig_atomic_t earlier_got = 0;
void earlier_handler(int sig) { earlier_got = sig; }

// Whether the guard's waitable is ready now, without waiting.
bool ready(const os::StopSignals& guard)
{
    os::WaitEntry e{guard.waitable(), os::WAIT_IN, 0};
    return os::wait({&e, 1}, 0) == 1 && (e.revents & os::WAIT_IN);
}

}  // namespace

TEST(StopSignals, EachStopIsKeptAndWakesTheWaitWhileTheGuardLives)
{
    const struct {
        int sig;
        int kept;
    } cases[] = {{SIGINT, os::STOP_INTERRUPT}, {SIGTERM, os::STOP_TERMINATE}, {SIGHUP, os::STOP_HANGUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        earlier_got = 0;
        struct sigaction sa {}, before{};
        sa.sa_handler = earlier_handler;
        sigemptyset(&sa.sa_mask);
        ASSERT_EQ(::sigaction(c.sig, &sa, &before), 0);
        {
            os::StopSignals guard;
            ASSERT_NE(guard.waitable(), os::NO_WAITABLE);
            EXPECT_FALSE(guard.interrupted());
            EXPECT_EQ(os::stopping_signal(), 0) << "a new guard starts with no stop";
            EXPECT_FALSE(ready(guard));
            ASSERT_EQ(std::raise(c.sig), 0);
            EXPECT_TRUE(guard.interrupted());
            EXPECT_EQ(os::stopping_signal(), c.kept);
            EXPECT_EQ(c.sig, c.kept) << "the number is the signal's own, for 128 + it";
            EXPECT_TRUE(ready(guard));
            EXPECT_TRUE(ready(guard)) << "the waitable stays ready for every later wait";
            EXPECT_EQ(earlier_got, 0) << "the earlier handler is not called while the guard lives";
        }
        ASSERT_EQ(std::raise(c.sig), 0);
        EXPECT_EQ(earlier_got, c.sig) << "the earlier handler is back";
        ::sigaction(c.sig, &before, nullptr);
    }
}

TEST(StopSignals, TheLastStopIsTheOneKept)
{
    os::StopSignals guard;
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(os::stopping_signal(), os::STOP_TERMINATE);
}
