// The real serial device through termios: opened exclusively, raw, 9600
// bit/s, 8 data bits, 2 stop bits, no parity and no flow control, DTR on and
// RTS off; received bytes with a line error come marked (PARMRK), and the
// driver's error counters are read where it keeps them. A USB adapter is
// asked for low latency, and its earlier latency comes back on close.
#pragma once

#include <termios.h>

#include "serial/port.h"

namespace serial {

class TermiosPort : public Port {
public:
    TermiosPort() = default;
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    base::Status open(const std::string& device) override;
    void close() override;
    os::WaitEntry wait_entry(bool writing) override;
    bool set_speed(unsigned long bps) override;
    long read(std::span<std::uint8_t> buf, std::string& reason) override;
    long write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool counters(LineCounters& c) override;
    bool set_low_latency() override;

private:
    int fd_ = -1;
    termios old_{};
    bool low_latency_set_ = false;  // this port turned the driver's low latency on
    int emergency_slot_ = -1;       // its slot in the emergency restore, while open
};

// The termios settings of the clone line, made from a device's current ones.
termios clone_line_settings(const termios& current);

}  // namespace serial
