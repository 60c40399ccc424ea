// The simulator's end of the cable, the system's side. On Linux it is a
// pseudo-terminal made for the tool to open as its serial device (or a
// serial device given with --port); on Windows it is a COM port, one end of
// a null-modem pair whose other end the tool opens. A stop asked for from
// outside (SIGINT, SIGTERM, SIGHUP; Ctrl-C or closing the console) ends the
// wait for bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sim/options.h"

namespace sim {

class Cable {
public:
    Cable();
    ~Cable();  // as close()
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;

    // Opens the end that the options ask for and lets a stop end the wait;
    // "" or the whole reason, naming the device.
    std::string open(const Options& opt);
    // The device the tool opens, as it is printed first.
    const std::string& name() const;
    // Waits for bytes until a stop is asked for: the count read (> 0); 0
    // when none came (a stop, or a line that no program holds, waited on a
    // little); -1 when the line has failed, with why set.
    long read(std::uint8_t* buf, std::size_t size, std::string& why);
    // Sends all of bytes; false when the line is gone.
    bool write(std::string_view bytes);
    bool stop_asked() const;
    // Closes the line and takes away what open made beside it (the link).
    void close();

private:
    struct System;  // the system's own state of the line
    std::unique_ptr<System> system_;
};

// Times on the line, in nanoseconds of a monotonic clock.
std::int64_t now_ns();
void sleep_until_ns(std::int64_t t);

}  // namespace sim
