// The wait set on Windows: the members' handles kept by key, waited on
// with the extra entries in one os::wait.
#include "os/wait_set.h"

#include <map>

namespace os {

struct WaitSet::Impl {
    std::map<std::uint32_t, WaitEntry> members;
    std::vector<WaitEntry> entries;  // the extra ones, then the members'
    std::vector<std::uint32_t> keys;  // the members' keys, in entries' order
};

WaitSet::WaitSet() : impl_(std::make_unique<Impl>()) {}

WaitSet::~WaitSet() = default;

bool WaitSet::watch(std::uint32_t key, Waitable what, short events)
{
    if (what == NO_WAITABLE) return false;
    impl_->members[key] = WaitEntry{what, events, 0};
    return true;
}

void WaitSet::forget(std::uint32_t key, Waitable what)
{
    auto it = impl_->members.find(key);
    if (it != impl_->members.end() && it->second.what == what) impl_->members.erase(it);
}

int WaitSet::wait(std::span<WaitEntry> extra, int timeout_ms, std::vector<Ready>& ready)
{
    ready.clear();
    std::vector<WaitEntry>& all = impl_->entries;
    all.assign(extra.begin(), extra.end());
    impl_->keys.clear();
    for (const auto& [key, entry] : impl_->members) {
        all.push_back(entry);
        impl_->keys.push_back(key);
    }
    int r = os::wait(all, timeout_ms);
    for (std::size_t i = 0; i < extra.size(); ++i) extra[i].revents = all[i].revents;
    for (std::size_t k = 0; r > 0 && k < impl_->keys.size(); ++k)
        if (short ev = all[extra.size() + k].revents) ready.push_back(Ready{impl_->keys[k], ev});
    return r;
}

}  // namespace os
