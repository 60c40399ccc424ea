#include "sim/line.h"

#include <algorithm>

namespace sim {

std::int64_t Line::arrived(std::int64_t read_at)
{
    if (!paced) return read_at;
    in_free = std::max(read_at, in_free) + byte_ns;
    return in_free;
}

namespace {

// Hands each byte over alone, the first step_ns after from and each next
// one step_ns after the one before it.
bool send_bytewise(Cable& cable, std::string_view bytes, std::int64_t from, std::int64_t step_ns)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        from += step_ns;
        sleep_until_ns(from);
        if (!cable.write(bytes.substr(i, 1))) return false;
    }
    return true;
}

}  // namespace

bool Line::send(std::string_view bytes, std::int64_t start)
{
    start += turnaround_ns;
    if (!paced) {
        if (turnaround_ns > 0) sleep_until_ns(start);
        return cable->write(bytes);
    }
    // Byte i has arrived when its last bit has: byte_ns after byte i - 1.
    std::int64_t t = std::max(start, now_ns());
    if (latency_ns <= 0) return send_bytewise(*cable, bytes, t, byte_ns);
    std::int64_t tick = t + latency_ns;  // the adapter's timer runs from the first byte
    std::size_t handed = 0;              // bytes handed over so far
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        t += byte_ns;
        for (; tick < t; tick += latency_ns) {
            if (handed == i) continue;  // nothing had come by this tick
            sleep_until_ns(tick);
            if (!cable->write(bytes.substr(handed, i - handed))) return false;
            handed = i;
        }
    }
    sleep_until_ns(t);
    return cable->write(bytes.substr(handed));
}

bool Line::send_spaced(std::string_view bytes, int gap_ms)
{
    return send_bytewise(*cable, bytes, now_ns(), std::int64_t{gap_ms} * 1000000);
}

}  // namespace sim
