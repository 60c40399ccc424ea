// A set of waitables kept from one wait to the next, each under a key of
// its owner's, so that a wake costs what is ready and not the whole set (a
// fleet of radios, a line each). On POSIX the set is an epoll instance; on
// Windows a list of handles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "os/wait.h"

namespace os {

class WaitSet {
public:
    WaitSet();
    ~WaitSet();
    WaitSet(const WaitSet&) = delete;
    WaitSet& operator=(const WaitSet&) = delete;

    // Puts what in the set under key, waiting for events, or changes the
    // events of key's entry; false when it cannot be in the set (the owner
    // then waits on it among the extra entries of wait()).
    bool watch(std::uint32_t key, Waitable what, short events);
    // Takes key's entry, watched with what, out of the set.
    void forget(std::uint32_t key, Waitable what);

    struct Ready {
        std::uint32_t key;
        short revents;
    };
    // Waits up to timeout_ms (-1: without end) on the set and on extra: the
    // members of the set that are ready go into ready (emptied first), the
    // entries of extra get their revents. The count and the failure as
    // os::wait's.
    int wait(std::span<WaitEntry> extra, int timeout_ms, std::vector<Ready>& ready);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
