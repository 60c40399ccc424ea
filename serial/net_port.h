// A serial port on another machine, through TCP: raw (socket://), the bytes
// as they are, or RFC 2217 (rfc2217://), telnet with the COM port option, by
// which this side sets the clone line (9600 bit/s, 8 data bits, no parity,
// 2 stop bits, DTR on, RTS off) and hears of parity, overrun and framing
// errors, which it counts as a local driver does. The connection is made
// and set up in the background of the transfer's loop (begin_open, then a
// step a turn), each wait with its own time-out, so that a dead server
// holds neither the keys nor the other ports of a fleet; a read does one
// receive at most. A connection the server drops is a line that hung up.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "os/socket.h"
#include "serial/net_address.h"
#include "serial/port.h"
#include "serial/telnet.h"

namespace serial {

// How long a connection may take to be made, and how long the opening waits
// for the server's answer to the COM port option, for its answers to the
// settings, and, once the line's own are in, for the rest (a server before a
// pseudo-terminal leaves the modem lines unanswered: that is no error).
constexpr int CONNECT_TIMEOUT_MS = 5000;
constexpr int OPTION_WAIT_MS = 1000;
constexpr int ACK_WAIT_MS = 250;
constexpr int REST_WAIT_MS = 20;
// A server whose port is held by another connection takes a new one and
// closes it at once; one that is still letting the last one go takes the
// next after a moment. How long a raw connection is watched for that, and
// the pause before the one more try.
constexpr int RAW_SETTLE_MS = 100;
constexpr int RETRY_GAP_MS = 200;

// The clock the opening's waits are counted by: the steady clock, or one a
// test or a fuzzer turns.
using NetClock = std::function<std::chrono::steady_clock::time_point()>;

class NetPort : public Port {
public:
    explicit NetPort(int connect_timeout_ms = CONNECT_TIMEOUT_MS, NetClock clock = std::chrono::steady_clock::now)
        : connect_timeout_ms_(connect_timeout_ms), clock_(std::move(clock))
    {
    }
    ~NetPort() override;
    NetPort(const NetPort&) = delete;
    NetPort& operator=(const NetPort&) = delete;

    // The whole opening, waiting for it (a caller without a loop of its own).
    base::Status open(const std::string& device) override;
    base::Status begin_open(const std::string& device) override;
    bool opening() const override { return phase_ != Phase::CLOSED && phase_ != Phase::OPEN; }
    void opening_wait(os::WaitEntry& entry, int& timeout_ms) override;
    base::Status opening_step(short revents) override;
    // The opening on a connection already made (a test's or a fuzzer's
    // socket): its first step is the telnet negotiation, or the raw
    // connection's watch.
    void begin_on(os::Socket made, NetKind kind);

    void close() override;
    os::WaitEntry wait_entry(bool writing) override;
    bool set_speed(unsigned long bps) override;
    long read(std::span<std::uint8_t> buf, std::string& reason) override;
    long write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool counters(LineCounters& c) override;
    bool set_low_latency() override { return false; }  // TCP_NODELAY is always on
    bool buffered() const override { return !pending_.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { CLOSED, CONNECTING, AGAIN, OPTION, SETTINGS, REST, SETTLE, OPEN };

    // The connect to the next address of the list; false when none is left
    // (reason_ says why the last failed).
    bool connect_next();
    // The connection is made: the negotiation or the watch begins.
    void connected();
    // The server closed the connection before the opening was done.
    base::Status closed_at_once();
    // Reads once and takes what came; false when the connection ended
    // (reason set; closed tells whether the server closed it).
    bool receive_once(std::size_t most, std::string& reason, bool& closed);
    // Takes bytes from the server: data to pending_, telnet to the client.
    void take(const std::uint8_t* bytes, std::size_t n);
    // Moves the negotiation on as far as what the server said allows; "" or
    // why the line cannot be set.
    std::string negotiation_moves();
    void queue_settings();
    bool flush(std::string& reason);
    base::Status fail(std::string reason, int code = 0);
    Clock::time_point deadline() const;
    Clock::time_point after(int ms) const { return clock_() + std::chrono::milliseconds(ms); }
    int ms_left(Clock::time_point end) const;
    void drop_connection();

    int connect_timeout_ms_;
    NetClock clock_;
    os::Socket sock_;
    Phase phase_ = Phase::CLOSED;
    NetKind kind_ = NetKind::RAW;
    std::vector<os::SocketAddress> addrs_;  // the server's addresses, as the name resolved
    std::size_t next_addr_ = 0;
    std::string reason_;               // why the last connect failed
    int tries_ = 0;                    // connections made in this opening
    Clock::time_point connect_end_{};  // the connect time-out
    Clock::time_point phase_end_{};    // the wait of the phase
    Clock::time_point acks_end_{};     // the settings' answers
    std::string pending_;  // data for the driver that did not fit its last read
    TelnetClient telnet_;  // the telnet stream, and for a raw port the bytes to send
    unsigned long speed_ = 0;
};

}  // namespace serial
