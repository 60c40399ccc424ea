// The one wait and the wait set on POSIX descriptors: what is ready is
// marked and nothing else, entries without a waitable are passed over, a
// hang-up is told, and the set reports its ready members by key only
// while they are in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "os/wait.h"
#include "os/wait_set.h"

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe()
    {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    os::Waitable reader() const { return fds[0]; }
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void hang_up()
    {
        ::close(fds[1]);
        fds[1] = -1;
    }
};

std::vector<std::uint32_t> keys_of(const std::vector<os::WaitSet::Ready>& ready)
{
    std::vector<std::uint32_t> keys;
    for (const auto& r : ready) keys.push_back(r.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(Wait, MarksOnlyTheReadyEntriesAndPassesOverThoseWithout)
{
    Pipe a, b;
    b.put();
    std::array<os::WaitEntry, 3> entries = {os::WaitEntry{a.reader(), os::WAIT_IN, 0}, os::WaitEntry{},
                                            os::WaitEntry{b.reader(), os::WAIT_IN, 0}};
    EXPECT_EQ(os::wait(entries, 1000), 1);
    EXPECT_EQ(entries[0].revents, 0);
    EXPECT_EQ(entries[1].revents, 0);
    EXPECT_EQ(entries[2].revents, os::WAIT_IN);

    // Nothing ready: the time runs out, and no entry keeps an old mark.
    std::array<os::WaitEntry, 2> idle = {os::WaitEntry{a.reader(), os::WAIT_IN, 7}, os::WaitEntry{}};
    EXPECT_EQ(os::wait(idle, 0), 0);
    EXPECT_EQ(idle[0].revents, 0);

    a.hang_up();
    EXPECT_EQ(os::wait(idle, 1000), 1);
    EXPECT_TRUE(idle[0].revents & os::WAIT_HUP);
}

TEST(Wait, ManyEntriesAreWaitedOnTogether)
{
    std::vector<Pipe> pipes(20);
    pipes[17].put();
    std::vector<os::WaitEntry> entries;
    for (const Pipe& p : pipes) entries.push_back(os::WaitEntry{p.reader(), os::WAIT_IN, 0});
    EXPECT_EQ(os::wait(entries, 1000), 1);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].revents != 0, i == 17) << i;
}

TEST(WaitSet, ReportsItsReadyMembersByKeyAndTheExtraEntries)
{
    Pipe a, b, c, stop;
    os::WaitSet set;
    ASSERT_TRUE(set.watch(10, a.reader(), os::WAIT_IN));
    ASSERT_TRUE(set.watch(11, b.reader(), os::WAIT_IN));
    ASSERT_TRUE(set.watch(12, c.reader(), os::WAIT_IN));
    EXPECT_TRUE(set.watch(12, c.reader(), os::WAIT_IN | os::WAIT_OUT)) << "changing a member's events";
    EXPECT_FALSE(set.watch(13, os::NO_WAITABLE, os::WAIT_IN));

    std::vector<os::WaitSet::Ready> ready;
    std::array<os::WaitEntry, 1> extra = {os::WaitEntry{stop.reader(), os::WAIT_IN, 0}};
    EXPECT_EQ(set.wait(extra, 0, ready), 0);
    EXPECT_TRUE(ready.empty());

    a.put();
    c.put();
    EXPECT_EQ(set.wait(extra, 1000, ready), 2);
    EXPECT_EQ(keys_of(ready), (std::vector<std::uint32_t>{10, 12}));
    EXPECT_EQ(extra[0].revents, 0);

    // A member taken out is not told any more, even while it is ready.
    set.forget(10, a.reader());
    stop.put();
    EXPECT_EQ(set.wait(extra, 1000, ready), 2);
    EXPECT_EQ(keys_of(ready), (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(extra[0].revents, os::WAIT_IN);

    // With every member gone, only the extra entries wake it.
    set.forget(11, b.reader());
    set.forget(12, c.reader());
    EXPECT_EQ(set.wait(extra, 1000, ready), 1);
    EXPECT_TRUE(ready.empty());
}

}  // namespace
