// The wait set on POSIX: an epoll instance, itself waited on in one poll()
// with the extra entries.
#include "os/wait_set.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>

namespace os {

struct WaitSet::Impl {
    int fd = ::epoll_create1(EPOLL_CLOEXEC);
    std::vector<WaitEntry> entries;    // the set's own entry, then the extra ones
    std::vector<epoll_event> events;   // what epoll_wait fills
    // Successful adds less successful removals. It decides whether the epoll descriptor takes part
    // in a wait, and how large events has to be.
    std::size_t members = 0;
};

WaitSet::WaitSet() : impl_(std::make_unique<Impl>()) {}

WaitSet::~WaitSet()
{
    if (impl_->fd >= 0) ::close(impl_->fd);
}

bool WaitSet::watch(std::uint32_t key, Waitable what, short events)
{
    if (impl_->fd < 0 || what < 0) return false;
    epoll_event ev{};
    // Through an unsigned 16-bit type, so that a negative short cannot extend its sign into
    // epoll's high flag bits.
    ev.events = static_cast<std::uint16_t>(events);
    ev.data.u32 = key;
    int fd = static_cast<int>(what);
    if (::epoll_ctl(impl_->fd, EPOLL_CTL_MOD, fd, &ev) == 0) return true;
    // ENOENT means the descriptor is not in the set yet. Only this path raises members; changing
    // an entry that is there leaves the count alone.
    if (errno != ENOENT || ::epoll_ctl(impl_->fd, EPOLL_CTL_ADD, fd, &ev) != 0) return false;
    ++impl_->members;
    return true;
}

void WaitSet::forget(std::uint32_t key, Waitable what)
{
    (void)key;
    if (impl_->fd < 0 || what < 0) return;
    if (::epoll_ctl(impl_->fd, EPOLL_CTL_DEL, static_cast<int>(what), nullptr) == 0 && impl_->members > 0)
        --impl_->members;
}

int WaitSet::wait(std::span<WaitEntry> extra, int timeout_ms, std::vector<Ready>& ready)
{
    ready.clear();
    std::vector<WaitEntry>& all = impl_->entries;
    all.clear();
    // The set's entry is pushed even when the set is empty, as NO_WAITABLE, so that extra[i] is at
    // all[i + 1] in either case.
    all.push_back(WaitEntry{impl_->members > 0 ? impl_->fd : NO_WAITABLE, WAIT_IN, 0});
    all.insert(all.end(), extra.begin(), extra.end());
    int r = os::wait(all, timeout_ms);
    for (std::size_t i = 0; i < extra.size(); ++i) extra[i].revents = all[i + 1].revents;
    if (r <= 0) return r;
    // r counts the epoll descriptor as one entry, however many members are ready behind it. With
    // two extra entries and five members ready, r is 3, less 1 for the descriptor, plus 5: 7.
    int count = r;
    if (all.front().revents & WAIT_IN) {
        --count;
        impl_->events.resize(impl_->members + 1);
        // The wait is over by now, so a timeout of 0 only collects what is ready.
        int n = ::epoll_wait(impl_->fd, impl_->events.data(), static_cast<int>(impl_->events.size()), 0);
        for (int k = 0; k < n; ++k) {
            const epoll_event& ev = impl_->events[static_cast<std::size_t>(k)];
            ready.push_back(Ready{ev.data.u32, static_cast<short>(ev.events)});
        }
        count += n > 0 ? n : 0;
    }
    return count;
}

}  // namespace os
