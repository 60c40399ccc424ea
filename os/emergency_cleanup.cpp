#include "os/emergency_cleanup.h"

#include <atomic>

namespace os {

namespace {

// The cleanups of what was changed after the terminal started (the serial
// port), each with the order in which it came, so an emergency runs the
// newest first.
constexpr int MAX_CLEANUPS = 8;
std::atomic<void (*)()> cleanups[MAX_CLEANUPS];
std::atomic<unsigned> cleanup_order[MAX_CLEANUPS];
std::atomic<unsigned> next_order{1};

}  // namespace

void run_emergency_cleanups()
{
    unsigned below = ~0u;
    for (;;) {
        int newest = -1;
        unsigned order = 0;
        for (int i = 0; i < MAX_CLEANUPS; ++i) {
            unsigned o = cleanup_order[i].load();
            if (cleanups[i].load() && o < below && o > order) {
                order = o;
                newest = i;
            }
        }
        if (newest < 0) return;
        below = order;
        if (auto f = cleanups[newest].load()) f();
    }
}

void add_emergency_cleanup(void (*f)())
{
    // Only the main flow adds and removes; a signal handler only reads.
    for (int i = 0; i < MAX_CLEANUPS; ++i) {
        if (cleanups[i].load()) continue;
        cleanup_order[i].store(next_order.fetch_add(1));
        cleanups[i].store(f);
        return;
    }
}

void remove_emergency_cleanup(void (*f)())
{
    for (auto& c : cleanups) {
        void (*expected)() = f;
        c.compare_exchange_strong(expected, nullptr);
    }
}

}  // namespace os
