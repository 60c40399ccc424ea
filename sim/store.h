// The simulator's memory file: read at start, and kept up to date after
// every write by a thread of its own, so that saving never holds up the line.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "image/layout.h"

namespace sim {

// Reads a 2048-byte memory file: true when it was read, false when it does
// not exist; anything else (a short file, a read error) sets why.
bool load_memory(const std::string& path, image::Image& memory, std::string& why);

class Store {
public:
    explicit Store(std::string path);
    ~Store();  // saves what is still pending
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Queues the memory to be saved; a later post replaces an unsaved one.
    void post(const image::Image& memory);
    // The reason of the last failed save, "" when none failed.
    std::string error();

private:
    void run();
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<image::Image> pending_;
    bool stop_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace sim
