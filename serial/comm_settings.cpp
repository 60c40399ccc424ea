/*
 * Works out the clone line's settings and judges the outcome without touching a port.
 * clone_comm_settings gives what to ask for, same_line compares that with what the port reports,
 * and count_line_errors adds the driver's error flags to running totals.
 */
#include "serial/comm_settings.h"

namespace serial {

CommSettings clone_comm_settings(const CommSettings& current)
{
    CommSettings s = current;
    s.baud_rate = 9600;
    s.byte_size = 8;
    s.parity = NO_PARITY;
    s.stop_bits = TWO_STOP_BITS;
    s.binary = true;
    s.check_parity = false;
    s.cts_flow = s.dsr_flow = false;
    s.dtr = DTR_ENABLE;
    s.rts = RTS_DISABLE;
    s.dsr_sensitive = false;
    s.xon_xoff_out = s.xon_xoff_in = false;
    s.error_char = false;
    s.drop_nul = false;
    s.abort_on_error = false;
    return s;
}

bool same_line(const CommSettings& want, const CommSettings& got)
{
    // DTR, RTS and the error options are not compared, so a difference there still passes.
    return want.baud_rate == got.baud_rate && want.byte_size == got.byte_size && want.parity == got.parity &&
           want.stop_bits == got.stop_bits && want.cts_flow == got.cts_flow && want.dsr_flow == got.dsr_flow &&
           want.xon_xoff_out == got.xon_xoff_out && want.xon_xoff_in == got.xon_xoff_in;
}

void count_line_errors(std::uint32_t errors, LineCounters& c)
{
    if (errors & CE_FRAMING) ++c.frame;
    if (errors & CE_RX_PARITY) ++c.parity;
    if (errors & (CE_CHIP_OVERRUN | CE_RX_OVER)) ++c.overrun;
}

}  // namespace serial
