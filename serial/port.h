// The serial port driver: the port record, the two 128-byte rings and the
// operations of a clone transfer. The bytes move between the rings and the
// operating system in the background of the transfer's loop: every turn
// waits in service_port(), which sends what the transmit ring holds and
// takes what the line brought, dropping bytes with a line error and raising
// their sticky flags. Nothing here blocks for longer than the caller asks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/result.h"
#include "os/wait.h"

namespace serial {

constexpr std::size_t RING_SIZE = 128;

// Port record of the line's port.
struct RSINF {
    std::string device;     // the device path the port was last opened on
    bool p_err = false;     // a byte with a parity error was received
    bool o_err = false;     // a receiver overrun occurred
    bool f_err = false;     // a byte with a framing error was received
};

// The next position after pos, wrapping from the last slot to the first.
constexpr std::uint16_t ring_next(std::uint16_t pos)
{
    return static_cast<std::uint16_t>((pos + 1) % RING_SIZE);
}

// The error counters a driver keeps for its line, where it has them.
struct LineCounters {
    long frame = 0, parity = 0, overrun = 0;
};

// What a port does for the driver: the seam between the driver and the
// operating system (or a fake line in the tests).
class Port {
public:
    virtual ~Port() = default;
    // Opens the device with the clone line settings, or the reason the user
    // is told ("no such device.", ...) with its errno when there is one.
    virtual base::Status open(const std::string& device) = 0;
    // Puts the device back as it was and closes it.
    virtual void close() = 0;
    // What a turn waits on: bytes coming in and, when writing, room to
    // send more. An entry of os::NO_WAITABLE: the port has nothing to wait
    // on and is asked on every turn. A port may ready its waitable here (an
    // overlapped wait on Windows).
    virtual os::WaitEntry wait_entry(bool writing) = 0;
    // Changes the bit rate; false when the port cannot take it.
    virtual bool set_speed(unsigned long bps) = 0;
    // The bytes as they came off the line, with the marks of bytes received
    // with a line error (0xFF 0x00 byte; a real 0xFF as 0xFF 0xFF). Returns
    // the count, 0 when nothing is waiting, -1 when the line is gone
    // (reason set).
    virtual long read(std::span<std::uint8_t> buf, std::string& reason) = 0;
    // Sends what it can of bytes without waiting: the count taken, -1 when
    // the line is gone (reason set).
    virtual long write(std::span<const std::uint8_t> bytes, std::string& reason) = 0;
    // The line's error counters, false when the driver keeps none.
    virtual bool counters(LineCounters& c) = 0;
    // Asks the driver to pass each received byte on at once instead of
    // holding it for its latency timer (16 ms on common USB adapters, at
    // every page of a transfer); false when the driver does not take it,
    // which is no error. close() undoes what this changed.
    virtual bool set_low_latency() = 0;

    // A port that opens over time (a connection to a server, made and set
    // up while the caller's loop goes on): begin_open() starts it, and as
    // long as opening() holds, each turn waits on opening_wait()'s entry
    // (os::NO_WAITABLE: none) with its wait cut to the step's time-out, then takes
    // opening_step() with the entry's revents (0 when the wait ran out),
    // whose error is why the open failed (the port is then closed). A
    // local device is open when begin_open() returns, as after open().
    virtual base::Status begin_open(const std::string& device) { return open(device); }
    virtual bool opening() const { return false; }
    virtual void opening_wait(os::WaitEntry& entry, int& timeout_ms)
    {
        entry = os::WaitEntry{};
        (void)timeout_ms;
    }
    virtual base::Status opening_step(short revents)
    {
        (void)revents;
        return {};
    }
    // Whether received bytes wait inside the port, which its waitable no
    // longer shows: the next turn takes them without waiting.
    virtual bool buffered() const { return false; }
};

// What happened while the loop waited.
enum class Event {
    NONE,  // the time ran out, or bytes moved
    KEY,   // the key waitable turned ready
};

// One serial line of a transfer: its port record, the open port, the two
// rings and where the line-error marks of the received bytes stand. Every
// transfer has a line of its own, so several run side by side. A failure
// of the line (a port that does not open, a line lost) comes back as the
// error of the call, its text the message the user reads.
class Line {
public:
    Line() = default;
    ~Line() { rs232c_stop(); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool rbuff_empty() const { return rbuff_rp == rbuff_wp; }
    bool sbuff_empty() const { return sbuff_rp == sbuff_wp; }

    // Opens device on port, or, when port is nullptr, on the real serial
    // device; else the reason, naming the device ("Cannot open DEVICE:
    // REASON"). A port given stays the caller's. rs_init waits until the
    // port is open; rs_begin only starts a port that opens over time (a
    // network port), which the turns then open: until it is, opening()
    // holds and nothing is sent, and its failure is the error of a turn,
    // worded as rs_init's.
    base::Status rs_init(const std::string& device, Port* port = nullptr);
    base::Status rs_begin(const std::string& device, Port* port = nullptr);
    bool opening() const { return open_port_ && open_port_->opening(); }
    // Sets the bit rate of the open port; bps 0 leaves it as it is.
    void baudrate_set(std::uint32_t bps);
    // Closes the port: what is still unsent is dropped and the device gets
    // its earlier settings back. Closing a port that is not open does
    // nothing.
    void rs232c_stop();
    bool port_open() const { return open_port_ != nullptr; }

    // The port record: the device and the sticky line-error flags.
    const RSINF& port_record() const { return RS232C_INF; }
    // Lowers the line-error flags.
    void clear_line_errors() { RS232C_INF.p_err = RS232C_INF.o_err = RS232C_INF.f_err = false; }

    // Empties both rings.
    void buff_ptr_init();
    // Appends one byte to the transmit ring (dropped when the ring is full,
    // which one request frame never makes it).
    void write_sdata_to_sbuff(std::uint8_t sdata);
    // Appends bytes to the transmit ring; they go out with the next
    // service_port().
    void trans_swork_to_sbuff(std::span<const std::uint8_t> bytes);
    // The receive side's producer: stores one good byte in RBUFF.
    void put_rbuff(std::uint8_t data);

    // One turn of the background: sends what the transmit ring holds, waits
    // up to timeout_ms (-1: until something happens) for the line or key
    // (os::NO_WAITABLE: none), and moves every byte that came into the receive ring. The
    // error is the lost line ("The connection on DEVICE was lost (hang-up).").
    base::Result<Event> service_port(os::Waitable key, int timeout_ms);
    // The same turn for a loop that waits on several lines in one wait:
    // before it, the line's entry (os::NO_WAITABLE when the port has none) and the
    // wait cut to what the line allows (the error: the line was lost); after
    // it, the entry's revents (0 when the wait ran out or failed).
    base::Status before_wait(os::WaitEntry& entry, int& timeout_ms);
    base::Result<Event> after_wait(short revents);
    // Whether the last after_wait brought bytes into the receive ring.
    bool heard() const { return heard_; }

    // The lost line's error for reason (a failed wait of the caller's), with
    // its errno when there is one.
    base::Error lost(const std::string& reason, int code = 0) const;

protected:
    RSINF RS232C_INF;

    // The transmit and the receive ring. A position is the next slot to
    // fill (wp) or to take (rp); a ring is empty when both are equal.
    std::array<std::uint8_t, RING_SIZE> SBUFF{};
    std::array<std::uint8_t, RING_SIZE> RBUFF{};
    std::uint16_t sbuff_wp = 0, sbuff_rp = 0, rbuff_wp = 0, rbuff_rp = 0;

private:
    enum class Mark { NONE, FF, FF00 };

    base::Status start(const std::string& device, Port* port, bool wait);
    base::Error open_failed(const base::Error& why) const;
    // The port has opened: its low latency, its counters, the clone rate.
    void port_ready();
    void take_raw(std::uint8_t b);
    void check_counters();
    std::size_t rbuff_free() const;
    base::Status send_pending();
    base::Status receive_pending();

    std::unique_ptr<Port> own_port_;  // the real device, while open
    Port* open_port_ = nullptr;
    bool heard_ = false;
    bool waitless_ = false;  // the port had nothing to wait on this turn
    // Where the line-error marks of the received bytes stand between reads:
    // a mark may be split over two reads.
    Mark mark_ = Mark::NONE;
    bool have_counters_ = false;
    LineCounters base_counters_;
};

}  // namespace serial
