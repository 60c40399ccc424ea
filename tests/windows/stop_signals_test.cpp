// The stop signals' Windows side: the console's own Ctrl-C on a console
// of the test's own, and the events a test cannot raise
// (closing the window) through the console handler's own function.
#include "os/stop_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <windows.h>

#include "os/windows/stop_signals.h"

namespace {

bool ready(const os::StopSignals& guard, DWORD ms = 0)
{
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(guard.waitable()), ms) == WAIT_OBJECT_0;
}

}  // namespace

TEST(StopSignals, CtrlCAndCtrlBreakAreAnInterruptThatWakesTheWait)
{
    for (DWORD type : {DWORD(CTRL_C_EVENT), DWORD(CTRL_BREAK_EVENT)}) {
        SCOPED_TRACE(type);
        os::StopSignals guard;
        ASSERT_NE(guard.waitable(), os::NO_WAITABLE);
        EXPECT_FALSE(guard.interrupted());
        EXPECT_EQ(os::stopping_signal(), 0);
        EXPECT_FALSE(ready(guard));
        EXPECT_NE(os::windows::on_console_event(type), 0) << "taken: the program goes on to its summary";
        EXPECT_TRUE(guard.interrupted());
        EXPECT_EQ(os::stopping_signal(), os::STOP_INTERRUPT);
        EXPECT_TRUE(ready(guard));
        EXPECT_TRUE(ready(guard)) << "it stays ready";
    }
}

TEST(StopSignals, TheConsolesOwnCtrlCReachesTheGuard)
{
    // (Ctrl-Break cannot be raised for a whole console under wine: the
    // handler's test above has it.)
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << "a console of the test's own, whose events it can raise";
    ::SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl-C not ignored, as a started program may inherit
    os::StopSignals guard;
    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    // Taken by the guard on the console's thread, not the end of the test.
    ASSERT_TRUE(ready(guard, 10000));
    EXPECT_EQ(os::stopping_signal(), os::STOP_INTERRUPT);
}

TEST(StopSignals, WithoutAGuardTheEventsGoToTheHandlersBefore)
{
    { os::StopSignals gone; }
    for (DWORD type : {DWORD(CTRL_C_EVENT), DWORD(CTRL_CLOSE_EVENT)}) EXPECT_EQ(os::windows::on_console_event(type), 0);
    EXPECT_EQ(os::stopping_signal(), 0);
    os::StopSignals guard;
    EXPECT_EQ(os::windows::on_console_event(12345), 0) << "an event of no stop";
    EXPECT_FALSE(guard.interrupted());
}

TEST(StopSignals, ClosingTheWindowIsAHangUpThatWaitsForTheCommandToEnd)
{
    for (DWORD type : {DWORD(CTRL_CLOSE_EVENT), DWORD(CTRL_LOGOFF_EVENT), DWORD(CTRL_SHUTDOWN_EVENT)}) {
        SCOPED_TRACE(type);
        std::atomic<bool> guard_gone{false}, returned_after{false};
        std::thread handler;
        {
            os::StopSignals guard;
            handler = std::thread([&] {
                os::windows::on_console_event(type);
                returned_after = guard_gone.load();
            });
            ASSERT_TRUE(ready(guard, 10000));
            EXPECT_EQ(os::stopping_signal(), os::STOP_HANGUP);
            guard_gone = true;
        }
        handler.join();
        EXPECT_TRUE(returned_after) << "the handler lets the process go only after the guard";
    }
}
