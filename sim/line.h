// The line in both directions, as a 9600 bit/s line would carry it, on top
// of the simulator's end of the cable.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/cable.h"

namespace sim {

// Paced, a byte takes byte_ns on the wire in each direction: it has arrived
// only when its last bit has, and the next byte follows the previous one.
// With a latency, the replies reach the tool as through a USB serial
// adapter: what has arrived is handed over in a chunk each time the
// adapter's latency timer runs out, and the rest as soon as the line falls
// quiet after the reply's last byte. Without one, each byte is handed over
// the moment it has arrived.
struct Line {
    Cable* cable = nullptr;  // not owned
    bool paced = true;
    std::int64_t byte_ns = 0;
    std::int64_t turnaround_ns = 0;
    std::int64_t latency_ns = 0;
    std::int64_t in_free = 0;  // when the incoming direction is next free

    // The time by which a byte read now has fully arrived.
    std::int64_t arrived(std::int64_t read_at);
    // Sends bytes starting no earlier than start; false when the line is gone.
    bool send(std::string_view bytes, std::int64_t start);
    // Sends bytes one at a time, gap_ms apart (a radio that trickles).
    bool send_spaced(std::string_view bytes, int gap_ms);
};

}  // namespace sim
