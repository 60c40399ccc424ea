/*
 * Holds the process's one handler in an atomic, so a swap and a failure on different threads each
 * see a whole pointer.
 */
#include "os/memory_failure.h"

#include <atomic>
#include <new>

namespace os {

namespace {

std::atomic<MemoryFailureHandler> installed{nullptr};

}  // namespace

MemoryFailureHandler set_memory_failure_handler(MemoryFailureHandler handler) { return installed.exchange(handler); }

void memory_failure(const char* module, const char* source, int line)
{
    if (MemoryFailureHandler h = installed.load()) h(module, source, line);
    // Reached with no handler or after one that returned, so the caller never goes on without its
    // memory.
    throw std::bad_alloc();
}

}  // namespace os
