/*
 * Keeps the memory file current from a background thread, so a caller hands over a copy and goes
 * on. post() and the destructor wake run() through wake_, and mutex_ guards pending_, stop_ and
 * error_. Posts made during a save collapse into the newest one.
 */
#include "sim/store.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "os/atomic_write.h"

namespace sim {

bool load_memory(const std::string& path, image::Image& memory, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return false;
        why = std::strerror(errno);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != image::IMAGE_SIZE) {
        why = "the file does not hold 2048 bytes";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), memory.begin());
    return true;
}

// thread_ is declared last in the class, so the mutex and flags that run() uses exist before it
// starts.
Store::Store(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}

Store::~Store()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Store::post(const image::Image& memory)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = memory;
    }
    wake_.notify_one();
}

std::string Store::error()
{
    std::lock_guard lock(mutex_);
    return error_;
}

void Store::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        // Tested before stop_, so a memory posted just before destruction is still written.
        if (pending_) {
            image::Image m = *pending_;
            pending_.reset();
            // Unlocked during the disk write, so post() does not wait for it.
            lock.unlock();
            std::string why = os::atomic_write(
                path_, std::string_view(reinterpret_cast<const char*>(m.data()), m.size()));
            lock.lock();
            if (!why.empty()) error_ = why;
            continue;
        }
        if (stop_) return;
    }
}

}  // namespace sim
