// The client's side of a telnet stream with the COM port option (RFC 854,
// RFC 2217), apart from the socket: what the server sends is taken a byte
// at a time into data for the driver (a real 0xFF doubled, as a local
// driver marks one), options are answered, the settings' acknowledgements
// and the line-state reports noted, and what goes back to the server is
// queued. A subnegotiation longer than the option ever needs is a fault of
// the server's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "serial/port.h"

namespace serial {

namespace telnet {

constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr std::uint8_t BINARY = 0, COM_PORT_OPTION = 44;
// Client to server; the server answers each with the same number plus 100.
constexpr std::uint8_t SET_BAUDRATE = 1, SET_DATASIZE = 2, SET_PARITY = 3, SET_STOPSIZE = 4, SET_CONTROL = 5,
                       NOTIFY_LINESTATE = 6, SET_LINESTATE_MASK = 10, SET_MODEMSTATE_MASK = 11, PURGE_DATA = 12;
constexpr std::uint8_t SERVER = 100;
// Line state bits.
constexpr std::uint8_t OVERRUN = 0x02, PARITY_ERROR = 0x04, FRAMING_ERROR = 0x08;
// A subnegotiation longer than this is no answer of the COM port option.
constexpr std::size_t SB_MAX = 64;

}  // namespace telnet

class TelnetClient {
public:
    // Takes one byte from the server: data goes to data, telnet commands are
    // answered or noted. After a fault (fault() not empty) it takes nothing.
    void take(std::uint8_t b, std::string& data);
    // What the server did wrong, as the user reads it ("" while nothing).
    const std::string& fault() const { return fault_; }

    // Offers the COM port option and binary both ways.
    void offer_options();
    // Queues a COM port command with its value (any 0xFF doubled).
    void queue_command(std::uint8_t command, std::string_view value);
    // Queues data for the server, any 0xFF doubled.
    void queue_data(std::string_view bytes);
    // What waits to go to the server.
    std::string& out() { return out_; }

    enum class Answer { NONE, YES, NO };
    // The server's answer to the COM port option.
    Answer com_option() const { return com_option_; }
    // The commands (1 to 12) the server acknowledged, as bits, and those it
    // acknowledged with another value than asked (the line's own settings).
    std::uint32_t acked() const { return acked_; }
    std::uint32_t wrong() const { return wrong_; }
    // The line errors the server told of.
    const LineCounters& counters() const { return counters_; }
    void clear_counters() { counters_ = {}; }

private:
    enum class In { DATA, IAC, OPTION, SB, SB_IAC };

    void negotiate(std::uint8_t verb, std::uint8_t option);
    void subnegotiation();
    void sb_byte(std::uint8_t b);

    In in_ = In::DATA;
    std::uint8_t verb_ = 0;
    std::string sb_;  // the subnegotiation being received
    std::string out_;
    std::string fault_;
    LineCounters counters_;
    Answer com_option_ = Answer::NONE;
    std::uint32_t acked_ = 0;
    std::uint32_t wrong_ = 0;
    std::array<std::string, 13> asked_{};
    bool will_com_ = false, will_binary_ = false, do_binary_ = false;
};

}  // namespace serial
