// The clone frames: read and write requests built in SWORK and queued on
// the port, and the radio's reply lines (CR LF payload CR LF) assembled from
// the receive ring in RWORK by a state machine polled from the transfer loop.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "serial/port.h"

namespace serial {

constexpr std::size_t SWORK_SIZE = 128;
constexpr std::size_t RWORK_SIZE = 128;
constexpr std::size_t HEX_BUFF_SIZE = 2048;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t READ_FRAME_SIZE = 10;
constexpr std::uint8_t WRITE_FRAME_SIZE = 26;

// Step codes of read_rbuff_and_trans_to_rwork.
enum Step : std::uint8_t {
    RING_EMPTY = 0,
    LEADING_CR = 1,    // leading CR taken, waiting for the LF
    LEADING_LF = 2,    // leading LF taken, the ring ran empty
    IN_PAYLOAD = 3,    // payload taken, the ring ran empty before the CR
    TRAILING_CR = 4,   // trailing CR taken, the ring ran empty before the LF
    LINE_COMPLETE = 5,
    DISCARDED = 8,     // one byte outside a line, not a CR, was dropped
    FRAMING_ERROR = 16,
};

// A line with the clone frames on it: the request being sent, the reply
// being received and the state of its framing. The clone transfer drives
// it through the operations below; its buffers are its own.
class Link : public Line {
public:
    // Builds the request for page ptr ('R' read, 'W' write with the page's
    // characters from UPPER_BUFF and LOWER_BUFF) and queues it, when a
    // request is due; then write_count goes up and none is due.
    void make_format_s4(char rw, std::int16_t ptr);
    // A request for the next page is due (send_rq).
    void request_next() { send_rq = true; }
    bool request_due() const { return send_rq; }
    // Request frames sent since the count was put back to 0.
    std::int16_t requests_sent() const { return write_count; }
    void restart_count() { write_count = 0; }

    // The write image's characters, one high and one low nibble per image
    // byte, for the write requests; and the two tables as they stand.
    void load_write_image(std::span<const std::uint8_t> image);
    const std::array<char, HEX_BUFF_SIZE>& upper_buff() const { return UPPER_BUFF; }
    const std::array<char, HEX_BUFF_SIZE>& lower_buff() const { return LOWER_BUFF; }

    // Runs one step of the reply framing; when a line completes, its payload
    // is copied into buf (cut to buf's size) and a reply is delivered. A
    // broken line is dropped without a message.
    void sequence_chk(std::span<char> buf);
    // Whether a reply was delivered since the last call (receive_ok),
    // lowering the flag.
    bool take_delivery();
    // What the framing has to tell the user about the replies it delivered
    // (a line without payload), in order, taken once.
    std::vector<std::string> take_notes();
    // The receiver waits for a new reply: no payload taken, length 0, RWORK
    // empty.
    void await_reply();

    // RWORK all 0, its write position back to the start.
    void rwork_init();
    // Puts the framing state, the flags, the buffers and the notes back to
    // their start values (the rings stay as they are).
    void reset_frame();

protected:
    // One step of the reply framing state machine. A line that would not
    // fit in RWORK is broken (FRAMING_ERROR).
    std::uint8_t read_rbuff_and_trans_to_rwork();
    // Moves one byte from the receive ring to RWORK and returns it.
    std::uint8_t read_1b_rbuff_and_trans_to_rwork();
    // Copies size bytes of RWORK from index 2 on into dest (at most its size).
    void trans_rwork_to_mbuff(std::uint8_t size, std::span<char> dest);

    std::array<std::uint8_t, SWORK_SIZE> SWORK{};  // the request frame being sent
    std::array<std::uint8_t, RWORK_SIZE> RWORK{};  // the reply line being received
    std::uint8_t rwork_wptr = 0;                   // next slot of RWORK

    bool send_rq = false;           // a request frame is due
    bool receive_ok = false;        // a complete reply was delivered
    std::uint8_t cr_receive = 0;    // 0 none, 1 leading CR taken, 2 trailing CR taken
    bool lf_receive = false;        // the leading LF was taken, then the ring ran empty
    bool data_receive = false;      // payload was taken, then the ring ran empty
    std::uint8_t length = 0;        // bytes taken after the leading CR LF
    std::int16_t write_count = 0;   // request frames sent

    // The upper-case hexadecimal characters of the write image's high and
    // low nibbles, one per image byte.
    std::array<char, HEX_BUFF_SIZE> UPPER_BUFF{};
    std::array<char, HEX_BUFF_SIZE> LOWER_BUFF{};

    std::vector<std::string> notes;

private:
    bool rwork_full() const { return rwork_wptr >= RWORK_SIZE; }
};

// The value of an upper-case hexadecimal digit, 16 for any other character.
std::uint8_t to_hex(char data);
// The upper-case hexadecimal characters of bin's high and low nibble.
void convert_to_char(std::uint8_t bin, char& up, char& low);

}  // namespace serial
