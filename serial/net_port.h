// A serial port on another machine, through TCP: raw (socket://), the bytes
// as they are, or RFC 2217 (rfc2217://), telnet with the COM port option, by
// which this side sets the clone line (9600 bit/s, 8 data bits, no parity,
// 2 stop bits, DTR on, RTS off) and hears of parity, overrun and framing
// errors, which it counts as a local driver does. The connection is made
// without waiting longer than a few seconds, and a connection the server
// drops is a line that hung up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "serial/net_address.h"
#include "serial/port.h"

namespace serial {

// How long a connection may take to be made, and how long the opening waits
// for the server's answer to the COM port option, for its answers to the
// settings, and, once the line's own are in, for the rest (a server before a
// pseudo-terminal leaves the modem lines unanswered: that is no error).
constexpr int CONNECT_TIMEOUT_MS = 5000;
constexpr int OPTION_WAIT_MS = 1000;
constexpr int ACK_WAIT_MS = 250;
constexpr int REST_WAIT_MS = 20;

class NetPort : public Port {
public:
    explicit NetPort(int connect_timeout_ms = CONNECT_TIMEOUT_MS) : connect_timeout_ms_(connect_timeout_ms) {}
    ~NetPort() override;
    NetPort(const NetPort&) = delete;
    NetPort& operator=(const NetPort&) = delete;

    base::Status open(const std::string& device) override;
    void close() override;
    int fd() const override { return fd_; }
    bool set_speed(unsigned long bps) override;
    long read(std::span<std::uint8_t> buf, std::string& reason) override;
    long write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool counters(LineCounters& c) override;
    bool set_low_latency() override { return false; }  // TCP_NODELAY is always on

private:
    // Where the telnet stream stands between reads.
    enum class In { DATA, IAC, OPTION, SB, SB_IAC };

    // Takes one byte off the connection: data goes to data (a 0xFF
    // doubled), telnet commands are answered or noted.
    void take(std::uint8_t b, std::string& data);
    void negotiate(std::uint8_t verb, std::uint8_t option);
    void subnegotiation();
    void queue_command(std::uint8_t command, std::string_view value);
    // Sends what is queued for the server, as far as the socket takes it.
    bool flush(std::string& reason);
    // Reads and handles what the server sent, for up to ms, until done().
    template <class Done> bool wait_for(int ms, Done done, std::string& reason);
    std::string negotiate_line();

    int connect_timeout_ms_;
    int fd_ = -1;
    NetKind kind_ = NetKind::RAW;
    std::string out_;      // bytes for the server that the socket did not take yet
    std::string pending_;  // data for the driver that did not fit its last read
    In in_ = In::DATA;
    std::uint8_t verb_ = 0;
    std::string sb_;       // the subnegotiation being received
    bool sb_overlong_ = false;
    LineCounters counters_;
    unsigned long speed_ = 0;

    // The opening's progress: the server's answer to the COM port option,
    // and the settings it acknowledged, by command (1 to 12).
    enum class Answer { NONE, YES, NO } com_option_ = Answer::NONE;
    std::uint32_t acked_ = 0;
    std::uint32_t wrong_ = 0;  // acknowledged with another value than asked
    std::array<std::string, 13> asked_{};
    bool will_com_ = false, will_binary_ = false, do_binary_ = false;
};

}  // namespace serial
