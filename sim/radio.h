// The radio in its cloning mode, as the simulator plays it: it takes the
// request frames byte by byte and answers each with one reply line, reading
// and writing its 2048-byte memory. The faults make it answer the way a
// broken cable or radio would, one kind per option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/layout.h"

namespace sim {

struct Faults {
    bool lower_hex = false;     // read replies in lower-case hexadecimal
    std::string noise;          // sent before every reply line
    bool echo = false;          // every request is echoed before its reply
    int error_at = 0;           // the write request of this number gets "ERROR"
    int com_error_at = 0;       // ... gets "COM ERROR"
    std::string ok_suffix;      // written after "OK"
    int silent_at = 0;          // the request of this number gets no reply
    int wrong_page_at = 0;      // the request of this number gets the reply of another page
    int wrong_page = -1;        //   that page (-1: the next one)
    int long_line_at = 0;       // the request of this number gets a line longer than 128 bytes
    int long_line_length = 150; //   of this many bytes between its CR LF pairs
    bool repeat_lock_pages = false;  // the reply for page 40 is followed by the lock pages again, unasked
    bool lock_bits_past_243 = false; // the lock bits after channel 243 are sent set
    bool bad_check_code = false;// page 0 carries another check code
    int hangup_at = 0;          // the line hangs up at the request of this number
    int flip_bit_on_write = 0;  // the write request of this number stores one bit wrong
    int stuck_bit_page = -1;    // every write of the page at this address stores one bit wrong
    int slow_at = 0;            // the reply to the request of this number trickles
    int slow_byte_ms = 200;     //   a byte every so many milliseconds
};

// What the radio does about one request.
struct Answer {
    std::string reply;     // the bytes sent back (may be empty)
    bool stored = false;   // the memory changed
    bool hangup = false;   // the line goes dead instead
    int byte_gap_ms = 0;   // sent a byte at a time, so far apart (0: as the line goes)
};

struct Radio {
    image::Image memory{};
    Faults faults;
    int requests = 0;  // requests answered so far, of either kind
    int writes = 0;    // write requests so far
    std::string log;   // one line per request: "R 010" or "W 7F8"

    // Takes one byte from the line; a completed request gives its answer.
    std::optional<Answer> take(std::uint8_t byte);

private:
    std::string line_;
    Answer answer(const std::string& request);
};

// A memory as the radio leaves the factory: check code, IF 21.7 MHz, no
// channel in use.
image::Image factory_memory();
// A factory memory with a few UHF channels in use.
image::Image demo_memory();

}  // namespace sim
