/*
 * Plays the serial line in memory: the arrive calls queue bytes with their error marks, and read
 * hands them out in order. write records each chunk in sent before it calls on_send, which can
 * queue an answer for the next read. A text in lost makes reads and writes fail until it is
 * cleared.
 */
#include "serial/fake_port.h"

#include <algorithm>

namespace serial {

void FakePort::arrive(std::string_view bytes)
{
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        incoming_.push_back(b);
        // Doubled so that a data byte of 0xFF is not taken for the start of an error mark.
        if (b == 0xFF) incoming_.push_back(0xFF);
    }
}

void FakePort::arrive_parity_error(std::uint8_t b)
{
    ++counters_.parity;
    incoming_.insert(incoming_.end(), {0xFF, 0x00, b});
}

void FakePort::arrive_framing_error(std::uint8_t b)
{
    ++counters_.frame;
    incoming_.insert(incoming_.end(), {0xFF, 0x00, b});
}

void FakePort::overrun() { ++counters_.overrun; }

base::Status FakePort::open(const std::string&)
{
    if (!open_reason.empty()) return base::fail(open_reason);
    is_open = true;
    ++opens;
    return {};
}

long FakePort::read(std::span<std::uint8_t> buf, std::string& reason)
{
    if (!lost.empty()) {
        reason = lost;
        return -1;
    }
    // A small cap can split a mark: with max_read 1, 0xFF 0x00 b takes three reads.
    std::size_t n = 0, most = max_read ? std::min(max_read, buf.size()) : buf.size();
    while (n < most && !incoming_.empty()) {
        buf[n++] = incoming_.front();
        incoming_.pop_front();
    }
    return static_cast<long>(n);
}

long FakePort::write(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if (!lost.empty()) {
        reason = lost;
        return -1;
    }
    std::string chunk(bytes.begin(), bytes.end());
    sent += chunk;
    if (on_send) on_send(*this, chunk);
    return static_cast<long>(bytes.size());
}

bool FakePort::counters(LineCounters& c)
{
    if (!keeps_counters) return false;
    c = counters_;
    return true;
}

}  // namespace serial
