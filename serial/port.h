// The serial port driver: the port record, the two 128-byte rings and the
// operations of a clone transfer. The bytes move between the rings and the
// operating system in the background of the transfer's loop: every turn
// waits in service_port(), which sends what the transmit ring holds and
// takes what the line brought, dropping bytes with a line error and raising
// their sticky flags. Nothing here blocks for longer than the caller asks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace serial {

constexpr std::size_t RING_SIZE = 128;

// Port record, one per port: COM1 at index 0, COM2 at index 1.
struct RSINF {
    std::string device;     // the device path the port was last opened on
    std::uint8_t p_err = 0; // 1 = a byte with a parity error was received
    std::uint8_t o_err = 0; // 1 = a receiver overrun occurred
    std::uint8_t f_err = 0; // 1 = a byte with a framing error was received
};
extern std::array<RSINF, 2> RS232C_INF;

// The transmit and the receive ring. A position is the next slot to fill
// (wp) or to take (rp); a ring is empty when both are equal.
extern std::array<std::uint8_t, RING_SIZE> SBUFF;
extern std::array<std::uint8_t, RING_SIZE> RBUFF;
extern std::uint16_t sbuff_wp, sbuff_rp, rbuff_wp, rbuff_rp;

// The next position after pos, wrapping from the last slot to the first.
constexpr std::uint16_t ring_next(std::uint16_t pos)
{
    return static_cast<std::uint16_t>((pos + 1) % RING_SIZE);
}
inline bool rbuff_empty() { return rbuff_rp == rbuff_wp; }
inline bool sbuff_empty() { return sbuff_rp == sbuff_wp; }

// The error counters a driver keeps for its line, where it has them.
struct LineCounters {
    long frame = 0, parity = 0, overrun = 0;
};

// What a port does for the driver: the seam between the driver and the
// operating system (or a fake line in the tests).
class Port {
public:
    virtual ~Port() = default;
    // Opens the device with the clone line settings; "" or the reason the
    // user is told ("no such device", ...).
    virtual std::string open(const std::string& device) = 0;
    // Puts the device back as it was and closes it.
    virtual void close() = 0;
    // A descriptor for poll(), -1 when the port has none (it is then asked
    // on every turn).
    virtual int fd() const = 0;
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
};

// Makes rs_init use port instead of the device's own (tests); nullptr goes
// back to the real serial device. The port stays the caller's.
void set_port(Port* port);

// Opens COM1 (channel 0) or COM2 (channel 1) on program::com_device(channel + 1).
// False when channel is above 1 or the device cannot be opened: the reason,
// naming the device, is then in port_message().
bool rs_init(std::uint8_t channel);
// Sets the bit rate of the open port; bps 0 leaves it as it is.
void baudrate_set(std::uint8_t channel, std::uint32_t bps);
// Closes the port: what is still unsent is dropped and the device gets its
// earlier settings back. Closing a port that is not open does nothing.
void rs232c_stop(std::uint8_t channel);
// Whether a port is open.
bool port_open();

// Empties both rings.
void buff_ptr_init();
// Appends one byte to the transmit ring (dropped when the ring is full,
// which one request frame never makes it).
void write_sdata_to_sbuff(std::uint8_t sdata);
// Appends the first size bytes of SWORK to the transmit ring; they go out
// with the next service_port().
void trans_swork_to_sbuff(std::uint8_t size, std::uint8_t channel);
// The receive side's producer: stores one good byte in RBUFF.
void put_rbuff(std::uint8_t data);

// What happened while the loop waited.
enum class Event {
    NONE,  // the time ran out, or bytes moved
    KEY,   // key_fd turned readable
    LOST,  // the line hung up or failed; port_message() tells
};

// One turn of the background: sends what the transmit ring holds, waits up
// to timeout_ms (-1: until something happens) for the line or key_fd (-1:
// none), and moves every byte that came into the receive ring.
Event service_port(int key_fd, int timeout_ms);

// The last message of the driver for an error panel: why the port could
// not be opened, or why the line was lost.
const std::string& port_message();

// Puts the rings, the flags and the driver's state back to their start
// values (closing a port left open).
void reset_serial();

}  // namespace serial
