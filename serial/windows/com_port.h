// A COM port of Windows (COM1 to COM256, opened as \\.\COMn): exclusive,
// overlapped, 9600 bit/s, 8 data bits, 2 stop bits, no parity and no flow
// control, DTR on and RTS off; a read gives at once what has come, a real
// 0xFF doubled as a marking driver gives it. The
// turn's wait is on an event: an overlapped WaitCommEvent's for bytes in,
// the pending write's while one is, one already set when the turn need not
// wait. The driver's parity, overrun and
// framing errors are the line's counters. close() puts back the port's
// earlier settings and time-outs, as the emergency cleanup does when the
// program is ended with the port open.
#pragma once

#include <windows.h>

#include <array>

#include "serial/comm_settings.h"
#include "serial/port.h"

namespace serial {

// The device control block of settings, on top of what base holds (its
// length and the fields the settings do not name), and the settings a
// device control block holds.
DCB to_dcb(const CommSettings& settings, const DCB& base);
CommSettings from_dcb(const DCB& dcb);

// The reason a COM port did not open, told as on Linux where the reason is
// the same ("no such device. ...", "the port is in use by another
// program."), with its errno; and why a line was lost ("hang-up" for a
// cable pulled out, whichever error the driver gives for it).
base::Error com_open_reason(unsigned long error);
std::string com_lost_reason(unsigned long error);

class ComPort : public Port {
public:
    ComPort() = default;
    ~ComPort() override;
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    base::Status open(const std::string& device) override;
    void close() override;
    os::WaitEntry wait_entry(bool writing) override;
    bool set_speed(unsigned long bps) override;
    long read(std::span<std::uint8_t> buf, std::string& reason) override;
    long write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool counters(LineCounters& c) override;
    // Windows has no call for it: a USB adapter's latency timer is its
    // driver's setting.
    bool set_low_latency() override { return false; }
    bool buffered() const override { return in_at_ < in_end_; }

private:
    // Takes the driver's errors since the last look into the counters;
    // false when the port is gone. queued: the bytes waiting to be read.
    bool take_errors(unsigned long* queued = nullptr);
    // Reads what has come into in_: the count, -1 when the line is gone.
    long fill(std::string& reason);
    // Whether the pending write has ended (its failure in write_error_).
    bool write_done();
    void cancel_pending();
    std::array<HANDLE*, 4> events() { return {&comm_event_, &read_event_, &write_event_, &ready_event_}; }
    void close_events();

    HANDLE port_ = INVALID_HANDLE_VALUE;
    DCB old_dcb_{};
    COMMTIMEOUTS old_timeouts_{};
    LineCounters counted_;
    int emergency_slot_ = -1;  // its slot in the emergency restore, while open

    // The overlapped calls and their events (manual reset): the wait for
    // the line's events, the read, the write with the bytes it sends; and
    // the event set for a turn that need not wait.
    HANDLE comm_event_ = nullptr, read_event_ = nullptr, write_event_ = nullptr, ready_event_ = nullptr;
    OVERLAPPED comm_ov_{}, read_ov_{}, write_ov_{};
    DWORD comm_mask_ = 0;
    bool comm_pending_ = false, write_pending_ = false;
    unsigned long write_error_ = 0;  // the pending write's failure, once it ended
    std::array<std::uint8_t, RING_SIZE> write_buf_{};
    // The bytes read from the driver and not yet passed on: in_[in_at_,
    // in_end_).
    std::array<std::uint8_t, RING_SIZE> in_{};
    std::size_t in_at_ = 0, in_end_ = 0;
};

}  // namespace serial
