#include "serial/port.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "program/paths.h"
#include "serial/frame.h"
#include "serial/make_port.h"
#include "ui/panels.h"

namespace serial {

std::array<RSINF, 2> RS232C_INF{};
std::array<std::uint8_t, RING_SIZE> SBUFF{};
std::array<std::uint8_t, RING_SIZE> RBUFF{};
std::uint16_t sbuff_wp = 0, sbuff_rp = 0, rbuff_wp = 0, rbuff_rp = 0;

namespace {

Port* test_port = nullptr;
std::unique_ptr<Port> own_port;  // the real device, while open
Port* open_port = nullptr;
int open_channel = -1;
std::string message;

// Where the line-error marks of the received bytes stand between reads: a
// mark may be split over two reads.
enum class Mark { NONE, FF, FF00 };
Mark mark = Mark::NONE;

bool have_counters = false;
LineCounters base_counters;

RSINF& open_record() { return RS232C_INF[static_cast<std::size_t>(open_channel)]; }

// Takes one byte as it came off the line: marked bytes are dropped and
// raise f_err, a doubled 0xFF is one 0xFF.
void take_raw(std::uint8_t b)
{
    switch (mark) {
    case Mark::NONE:
        if (b == 0xFF) mark = Mark::FF;
        else put_rbuff(b);
        return;
    case Mark::FF:
        if (b == 0xFF) {
            mark = Mark::NONE;
            put_rbuff(0xFF);
        } else if (b == 0x00) {
            mark = Mark::FF00;
        } else {
            // Not a mark after all: the 0xFF stands for itself.
            mark = Mark::NONE;
            put_rbuff(0xFF);
            take_raw(b);
        }
        return;
    case Mark::FF00:
        mark = Mark::NONE;
        open_record().f_err = 1;
        return;
    }
}

// Raises the flags of every counter that grew since opening.
void check_counters()
{
    LineCounters now;
    if (!have_counters || !open_port->counters(now)) return;
    RSINF& inf = open_record();
    if (now.frame != base_counters.frame) inf.f_err = 1;
    if (now.parity != base_counters.parity) inf.p_err = 1;
    if (now.overrun != base_counters.overrun) inf.o_err = 1;
}

std::size_t rbuff_free()
{
    std::size_t used = (rbuff_wp + RING_SIZE - rbuff_rp) % RING_SIZE;
    return RING_SIZE - 1 - used;
}

void lose_line(const std::string& reason)
{
    message = ui::format("The connection on %s was lost (%s).", open_record().device.c_str(),
                         reason.c_str());
}

// Sends what the transmit ring holds, as far as the line takes it now.
bool send_pending()
{
    while (!sbuff_empty()) {
        std::size_t end = sbuff_wp > sbuff_rp ? sbuff_wp : RING_SIZE;
        std::string reason;
        long n = open_port->write(std::span<const std::uint8_t>(SBUFF.data() + sbuff_rp, end - sbuff_rp), reason);
        if (n < 0) {
            lose_line(reason);
            return false;
        }
        if (n == 0) return true;
        sbuff_rp = static_cast<std::uint16_t>((sbuff_rp + static_cast<std::size_t>(n)) % RING_SIZE);
    }
    return true;
}

// Takes what the line brought, as far as the receive ring has room; the
// rest waits in the operating system.
bool receive_pending()
{
    std::array<std::uint8_t, RING_SIZE> buf{};
    for (;;) {
        std::size_t room = rbuff_free();
        if (room == 0) return true;
        std::string reason;
        long n = open_port->read(std::span<std::uint8_t>(buf.data(), room), reason);
        if (n < 0) {
            lose_line(reason);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i) take_raw(buf[static_cast<std::size_t>(i)]);
        if (static_cast<std::size_t>(n) < room) break;
    }
    check_counters();
    return true;
}

}  // namespace

void set_port(Port* port) { test_port = port; }

bool rs_init(std::uint8_t channel)
{
    if (channel > 1) return false;
    rs232c_stop(static_cast<std::uint8_t>(open_channel < 0 ? 0 : open_channel));
    RSINF& inf = RS232C_INF[channel];
    inf.device = program::com_device(channel + 1);
    Port* port = test_port;
    if (!port) {
        own_port = make_port(inf.device);
        port = own_port.get();
    }
    std::string reason = port->open(inf.device);
    if (!reason.empty()) {
        own_port.reset();
        message = ui::format("Cannot open %s: %s", inf.device.c_str(), reason.c_str());
        return false;
    }
    open_port = port;
    open_channel = channel;
    open_port->set_low_latency();  // a driver that refuses it still works, only slower
    mark = Mark::NONE;
    have_counters = open_port->counters(base_counters);
    baudrate_set(channel, 9600);
    message.clear();
    return true;
}

void baudrate_set(std::uint8_t channel, std::uint32_t bps)
{
    if (bps == 0 || !open_port || channel != open_channel) return;
    open_port->set_speed(bps);
}

void rs232c_stop(std::uint8_t channel)
{
    if (!open_port || channel != open_channel) return;
    open_port->close();
    open_port = nullptr;
    own_port.reset();
    open_channel = -1;
}

bool port_open() { return open_port != nullptr; }

void buff_ptr_init() { sbuff_wp = sbuff_rp = rbuff_wp = rbuff_rp = 0; }

void write_sdata_to_sbuff(std::uint8_t sdata)
{
    std::uint16_t next = ring_next(sbuff_wp);
    if (next == sbuff_rp) return;
    SBUFF[sbuff_wp] = sdata;
    sbuff_wp = next;
}

void trans_swork_to_sbuff(std::uint8_t size, std::uint8_t channel)
{
    (void)channel;  // one port is open at a time; the next service sends
    for (std::size_t i = 0; i < size && i < SWORK.size(); ++i) write_sdata_to_sbuff(SWORK[i]);
}

void put_rbuff(std::uint8_t data)
{
    std::uint16_t next = ring_next(rbuff_wp);
    if (next == rbuff_rp) return;  // receive_pending never lets it come to this
    RBUFF[rbuff_wp] = data;
    rbuff_wp = next;
}

Event service_port(int key_fd, int timeout_ms)
{
    if (!open_port) return Event::NONE;
    if (!send_pending()) return Event::LOST;

    int port_fd = open_port->fd();
    // A port without a descriptor is asked on every turn: do not sleep long.
    if (port_fd < 0 && (timeout_ms < 0 || timeout_ms > 1)) timeout_ms = 1;
    pollfd fds[2];
    nfds_t n = 0;
    int port_i = -1, key_i = -1;
    if (port_fd >= 0) {
        port_i = static_cast<int>(n);
        fds[n++] = pollfd{port_fd, static_cast<short>(POLLIN | (sbuff_empty() ? 0 : POLLOUT)), 0};
    }
    if (key_fd >= 0) {
        key_i = static_cast<int>(n);
        fds[n++] = pollfd{key_fd, POLLIN, 0};
    }
    int r = ::poll(fds, n, timeout_ms);
    if (r < 0 && errno != EINTR) {
        lose_line(std::string("poll: ") + std::strerror(errno));
        return Event::LOST;
    }
    short port_ev = port_i >= 0 && r > 0 ? fds[port_i].revents : 0;
    if (port_fd < 0 || (port_ev & (POLLIN | POLLHUP | POLLERR))) {
        if (!receive_pending()) return Event::LOST;
        if ((port_ev & (POLLHUP | POLLERR | POLLNVAL)) && !(port_ev & POLLIN)) {
            lose_line((port_ev & POLLHUP) ? "hang-up" : "line error");
            return Event::LOST;
        }
    }
    if (port_ev & POLLNVAL) {
        lose_line("the device was closed");
        return Event::LOST;
    }
    if (!send_pending()) return Event::LOST;
    if (key_i >= 0 && r > 0 && (fds[key_i].revents & (POLLIN | POLLHUP | POLLERR))) return Event::KEY;
    return Event::NONE;
}

const std::string& port_message() { return message; }

void reset_serial()
{
    if (open_port) rs232c_stop(static_cast<std::uint8_t>(open_channel));
    test_port = nullptr;
    RS232C_INF = {};
    SBUFF.fill(0);
    RBUFF.fill(0);
    buff_ptr_init();
    mark = Mark::NONE;
    have_counters = false;
    base_counters = {};
    message.clear();
}

}  // namespace serial
