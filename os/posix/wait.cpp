// The one wait on POSIX: poll() over the entries' descriptors.
#include "os/wait.h"

#include <poll.h>

#include <array>
#include <vector>

namespace os {

static_assert(WAIT_IN == POLLIN && WAIT_OUT == POLLOUT && WAIT_ERR == POLLERR && WAIT_HUP == POLLHUP &&
              WAIT_NVAL == POLLNVAL);

namespace {

// The entries as poll() takes them; an entry of NO_WAITABLE is fd -1, which
// poll() passes over.
int poll_entries(std::span<WaitEntry> entries, pollfd* fds, int timeout_ms)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        fds[i] = pollfd{entries[i].what < 0 ? -1 : static_cast<int>(entries[i].what), entries[i].events, 0};
    int r = ::poll(fds, entries.size(), timeout_ms);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].revents = r > 0 ? fds[i].revents : 0;
    return r;
}

}  // namespace

int wait(std::span<WaitEntry> entries, int timeout_ms)
{
    constexpr std::size_t FEW = 8;
    if (entries.size() <= FEW) {
        std::array<pollfd, FEW> fds{};
        return poll_entries(entries, fds.data(), timeout_ms);
    }
    std::vector<pollfd> fds(entries.size());
    return poll_entries(entries, fds.data(), timeout_ms);
}

}  // namespace os
