// The one wait and the wait set on Windows handles: the signalled ones
// are marked and nothing else, also past the count one system call takes,
// and the set reports its ready members by key while they are in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "os/wait.h"
#include "os/wait_set.h"

namespace {

// Manual-reset events, unsignalled at first.
struct Events {
    std::vector<HANDLE> handles;
    explicit Events(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) handles.push_back(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    }
    ~Events()
    {
        for (HANDLE h : handles) ::CloseHandle(h);
    }
    os::Waitable operator[](std::size_t i) const { return reinterpret_cast<os::Waitable>(handles[i]); }
    void set(std::size_t i) { ::SetEvent(handles[i]); }
};

TEST(WindowsWait, MarksOnlyTheSignalledHandles)
{
    for (std::size_t count : {3u, 150u}) {  // within one call's reach, and past it
        Events ev(count);
        std::size_t late = count - 1;
        ev.set(1);
        ev.set(late);
        std::vector<os::WaitEntry> entries;
        for (std::size_t i = 0; i < count; ++i) entries.push_back(os::WaitEntry{ev[i], os::WAIT_IN, 0});
        entries.push_back(os::WaitEntry{});
        EXPECT_EQ(os::wait(entries, 1000), 2) << count;
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].revents, (i == 1 || i == late) ? os::WAIT_IN : 0) << count << " " << i;
    }
    Events idle(2);
    std::vector<os::WaitEntry> entries = {os::WaitEntry{idle[0], os::WAIT_IN, 5}, os::WaitEntry{idle[1], 0, 0}};
    EXPECT_EQ(os::wait(entries, 0), 0);
    EXPECT_EQ(entries[0].revents, 0);
    idle.set(1);
    EXPECT_EQ(os::wait(entries, 1000), 1);
    EXPECT_EQ(entries[1].revents, os::WAIT_IN) << "an entry that asked for nothing is told it can read";
}

TEST(WindowsWaitSet, ReportsItsReadyMembersByKeyAndTheExtraEntries)
{
    Events ev(4);
    os::WaitSet set;
    ASSERT_TRUE(set.watch(10, ev[0], os::WAIT_IN));
    ASSERT_TRUE(set.watch(11, ev[1], os::WAIT_IN | os::WAIT_OUT));
    EXPECT_FALSE(set.watch(12, os::NO_WAITABLE, os::WAIT_IN));
    std::vector<os::WaitSet::Ready> ready;
    std::vector<os::WaitEntry> extra = {os::WaitEntry{ev[3], os::WAIT_IN, 0}};
    EXPECT_EQ(set.wait(extra, 0, ready), 0);

    ev.set(1);
    EXPECT_EQ(set.wait(extra, 1000, ready), 1);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].key, 11u);
    EXPECT_EQ(ready[0].revents, os::WAIT_IN | os::WAIT_OUT);

    set.forget(11, ev[1]);
    ev.set(3);
    EXPECT_EQ(set.wait(extra, 1000, ready), 1);
    EXPECT_TRUE(ready.empty());
    EXPECT_EQ(extra[0].revents, os::WAIT_IN);
}

}  // namespace
