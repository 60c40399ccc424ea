// The clone line's settings in the shape of a Windows COM port's device
// control block: the fields it sets, with the system's own numbers, so that
// what the port is set to is worked out (and tried) apart from the port.
#pragma once

#include <cstdint>

#include "serial/port.h"

namespace serial {

// The numbers of the device control block's fields.
constexpr std::uint8_t NO_PARITY = 0, ONE_STOP_BIT = 0, TWO_STOP_BITS = 2;
constexpr std::uint8_t DTR_DISABLE = 0, DTR_ENABLE = 1, DTR_HANDSHAKE = 2;
constexpr std::uint8_t RTS_DISABLE = 0, RTS_ENABLE = 1, RTS_HANDSHAKE = 2, RTS_TOGGLE = 3;

struct CommSettings {
    std::uint32_t baud_rate = 0;
    std::uint8_t byte_size = 0, parity = NO_PARITY, stop_bits = ONE_STOP_BIT;
    bool binary = false;             // no end-of-file character
    bool check_parity = false;       // fParity
    bool cts_flow = false, dsr_flow = false;  // output waits on CTS, on DSR
    std::uint8_t dtr = DTR_DISABLE, rts = RTS_DISABLE;
    bool dsr_sensitive = false;      // bytes are dropped while DSR is low
    bool xon_xoff_out = false, xon_xoff_in = false;
    bool error_char = false;         // bytes with a parity error replaced
    bool drop_nul = false;           // NUL bytes dropped
    bool abort_on_error = false;     // reads and writes stop at an error until it is cleared
};

// The clone line from a port's current settings: 9600 bit/s, 8 data bits,
// no parity, 2 stop bits, binary, no flow control of either kind, DTR on
// and RTS off, every byte passed on as it came, an error never stopping
// the reads. What is not named stays as it was.
CommSettings clone_comm_settings(const CommSettings& current);

// Whether a port that was asked for want took the settings that matter.
bool same_line(const CommSettings& want, const CommSettings& got);

// The line errors a COM port's driver reports since the last look
// (ClearCommError's flags, with the system's numbers).
constexpr std::uint32_t CE_RX_OVER = 0x0001;    // its input buffer was full
constexpr std::uint32_t CE_CHIP_OVERRUN = 0x0002;
constexpr std::uint32_t CE_RX_PARITY = 0x0004;
constexpr std::uint32_t CE_FRAMING = 0x0008;

// Counts one look's errors into c: a framing error, a parity error and an
// overrun (the chip's or the input buffer's) once each; the rest (a break,
// the output buffer) are no error of the received bytes.
void count_line_errors(std::uint32_t errors, LineCounters& c);

}  // namespace serial
