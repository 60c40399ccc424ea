#include "clone/transfer.h"

#include <algorithm>

#include "clone/clone.h"
#include "program/state.h"
#include "serial/frame.h"
#include "serial/port.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace cloning {

const char* const CLONE_CONFIRMATION = "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru LNK-7.";

std::uint8_t read_count = 0;

namespace {

std::uint8_t port_channel() { return program::settings.com_port == 1 ? 0 : 1; }

// How long a turn may wait when the keyboard has no descriptor to poll.
constexpr int KEY_POLL_MS = 5;
// How long to wait for a key sequence the keyboard has begun.
constexpr int KEY_SEQUENCE_MS = 30;

}  // namespace

void standby(std::span<char> buf)
{
    serial::data_receive = 0;
    serial::length = 0;
    // The whole reply buffer: the read's is 30 bytes and its last data
    // character is at 20, so clearing only the first 20 would let a reply
    // one character short pass with the previous reply's last digit.
    std::fill(buf.begin(), buf.end(), '\0');
    serial::rwork_init();
}

void read_standby(std::span<char> buf) { standby(buf); }
void send_standby(std::span<char> buf) { standby(buf); }

void reset_clone() { read_count = 0; }

TransferPort::TransferPort(int key_fd)
{
    if (!serial::rs_init(port_channel())) {
        ui::error_panel(serial::port_message());
        return;
    }
    open_ = true;
    key_fd_ = key_fd;
    serial::buff_ptr_init();
    serial::RSINF& inf = serial::RS232C_INF[port_channel()];
    inf.f_err = inf.o_err = inf.p_err = 0;
}

TransferPort::~TransferPort()
{
    if (open_) serial::rs232c_stop(port_channel());
}

bool TransferPort::wait(int limit_ms)
{
    int timeout = -1;
    if (!serial::rbuff_empty()) timeout = 0;  // the framing has bytes to take
    else if (key_fd_ < 0) timeout = KEY_POLL_MS;
    else if (key_soon_) timeout = KEY_SEQUENCE_MS;
    if (limit_ms >= 0 && (timeout < 0 || timeout > limit_ms)) timeout = limit_ms;
    serial::Event ev = serial::service_port(key_fd_, timeout);
    if (ev == serial::Event::LOST) {
        ui::error_panel(serial::port_message());
        return false;
    }
    key_ready_ = ev == serial::Event::KEY;
    return true;
}

bool TransferPort::key_pressed()
{
    if (key_fd_ >= 0 && !key_ready_ && !key_soon_) return false;
    int k = ui::poll_key();
    key_soon_ = key_ready_ && k < 0;
    key_ready_ = false;
    return k >= 0;
}

std::string TransferPort::line_error(const char* what) const
{
    const serial::RSINF& inf = serial::RS232C_INF[port_channel()];
    if (inf.p_err) return ui::format("%s Failed ( PARITY Error )", what);
    if (inf.o_err) return ui::format("%s Failed ( OVERRUN Error )", what);
    if (inf.f_err) return ui::format("%s Failed ( FLAMING Error )", what);
    return "";
}

}  // namespace cloning
