// A serial line in memory for the tests: it keeps what the driver sends,
// hands back what a test queued, marks bytes with line errors the way the
// termios driver does, and counts parity, framing and overrun errors.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/port.h"

namespace serial {

class FakePort : public Port {
public:
    // Why open() fails: "" opens.
    std::string open_reason;
    // Everything the driver sent, and whether the port is open now.
    std::string sent;
    bool is_open = false;
    int opens = 0;
    // Called with each chunk the driver sends, to answer it.
    std::function<void(FakePort&, std::string_view)> on_send;
    // Set to make the next read report a lost line.
    std::string lost;
    bool keeps_counters = true;
    // The most bytes one read hands back (0: all that is queued).
    std::size_t max_read = 0;
    // Whether the driver takes the low-latency request, how often it was
    // asked, and whether the line is in low latency now (until the close).
    bool takes_low_latency = true;
    int low_latency_requests = 0;
    bool low_latency = false;

    // Queues bytes that arrive without error (a 0xFF as the marked 0xFF 0xFF).
    void arrive(std::string_view bytes);
    // A byte received with a parity error, with a framing error, and an
    // overrun (the byte lost, never marked).
    void arrive_parity_error(std::uint8_t b);
    void arrive_framing_error(std::uint8_t b);
    void overrun();

    base::Status open(const std::string& device) override;
    void close() override
    {
        is_open = false;
        low_latency = false;
    }
    os::WaitEntry wait_entry(bool) override { return {}; }
    bool set_speed(unsigned long bps) override { return bps == 9600; }
    long read(std::span<std::uint8_t> buf, std::string& reason) override;
    long write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool counters(LineCounters& c) override;
    bool set_low_latency() override
    {
        ++low_latency_requests;
        low_latency = takes_low_latency;
        return takes_low_latency;
    }

private:
    std::deque<std::uint8_t> incoming_;
    LineCounters counters_;
};

}  // namespace serial
