/*
 * Moves bytes between an open Port and two rings, one turn at a time. start() closes any earlier
 * port and opens the new one; port_ready() finishes the set-up, at once or, for a port that opens
 * over time, from a later after_wait(). A turn is before_wait(), which sends and says what to wait
 * on, the wait itself, then after_wait(), which receives and sends again. A lost line only returns
 * an error: the port stays open until rs232c_stop().
 */
#include "serial/port.h"

#include <cerrno>
#include <cstring>

#include "os/printable.h"
#include "serial/make_port.h"
#include "text/format.h"

namespace serial {

// Takes one byte as it came off the line: marked bytes are dropped and
// raise f_err, a doubled 0xFF is one 0xFF.
void Line::take_raw(std::uint8_t b)
{
    // The bytes 0xFF 0x00 0x41 step mark_ from NONE to FF to FF00; 0x41 is then dropped and f_err
    // raised.
    switch (mark_) {
    case Mark::NONE:
        if (b == 0xFF) mark_ = Mark::FF;
        else put_rbuff(b);
        return;
    case Mark::FF:
        if (b == 0xFF) {
            mark_ = Mark::NONE;
            put_rbuff(0xFF);
        } else if (b == 0x00) {
            mark_ = Mark::FF00;
        } else {
            // Not a mark after all: the 0xFF stands for itself.
            mark_ = Mark::NONE;
            // For 0xFF 0x41 both bytes are stored: mark_ is already NONE and b is not 0xFF, so the
            // inner call goes no deeper.
            put_rbuff(0xFF);
            take_raw(b);
        }
        return;
    case Mark::FF00:
        mark_ = Mark::NONE;
        RS232C_INF.f_err = true;
        return;
    }
}

// Raises the flags of every counter that grew since opening.
void Line::check_counters()
{
    LineCounters now;
    if (!have_counters_ || !open_port_->counters(now)) return;
    if (now.frame != base_counters_.frame) RS232C_INF.f_err = true;
    if (now.parity != base_counters_.parity) RS232C_INF.p_err = true;
    if (now.overrun != base_counters_.overrun) RS232C_INF.o_err = true;
}

std::size_t Line::rbuff_free() const
{
    // One slot stays free to tell a full ring from an empty one. With wp 5 and rp 120, used is (5
    // + 128 - 120) % 128 = 13, so 114 bytes still fit.
    std::size_t used = (rbuff_wp + RING_SIZE - rbuff_rp) % RING_SIZE;
    return RING_SIZE - 1 - used;
}

base::Error Line::lost(const std::string& reason, int code) const
{
    // The reason may be what a server sent.
    return base::fail(text::format("The connection on %s was lost (%s).", os::printable(RS232C_INF.device).c_str(),
                                   os::printable(reason).c_str()),
                      code);
}

// Sends what the transmit ring holds, as far as the line takes it now.
base::Status Line::send_pending()
{
    while (!sbuff_empty()) {
        // A write needs one unbroken run: with rp 120 and wp 10 it is offered slots 120 to 127
        // first, then 0 to 9.
        std::size_t end = sbuff_wp > sbuff_rp ? sbuff_wp : RING_SIZE;
        std::string reason;
        long n = open_port_->write(std::span<const std::uint8_t>(SBUFF.data() + sbuff_rp, end - sbuff_rp), reason);
        if (n < 0) return lost(reason);
        // The line takes no more for now; the rest stays in the ring and before_wait() asks to be
        // woken when there is room.
        if (n == 0) return {};
        sbuff_rp = static_cast<std::uint16_t>((sbuff_rp + static_cast<std::size_t>(n)) % RING_SIZE);
    }
    return {};
}

// Takes what the line brought, as far as the receive ring has room; the
// rest waits in the operating system.
base::Status Line::receive_pending()
{
    std::array<std::uint8_t, RING_SIZE> buf{};
    for (;;) {
        std::size_t room = rbuff_free();
        if (room == 0) return {};
        std::string reason;
        // The read is capped at the ring's room because put_rbuff() drops what does not fit.
        long n = open_port_->read(std::span<std::uint8_t>(buf.data(), room), reason);
        if (n < 0) return lost(reason);
        if (n == 0) break;
        heard_ = true;
        for (long i = 0; i < n; ++i) take_raw(buf[static_cast<std::size_t>(i)]);
        if (static_cast<std::size_t>(n) < room) break;
    }
    check_counters();
    return {};
}

base::Error Line::open_failed(const base::Error& why) const
{
    return base::fail(text::format("Cannot open %s: %s", os::printable(RS232C_INF.device).c_str(),
                                   os::printable(why.text).c_str()),
                      why.code);
}

base::Status Line::start(const std::string& device, Port* port, bool wait)
{
    rs232c_stop();
    RS232C_INF = {};
    RS232C_INF.device = device;
    if (!port) {
        own_port_ = make_port(device);
        port = own_port_.get();
    }
    if (base::Status opened = wait ? port->open(device) : port->begin_open(device); !opened) {
        own_port_.reset();
        return open_failed(opened.error());
    }
    open_port_ = port;
    // A half-read mark of the previous line must not swallow the first bytes of this one.
    mark_ = Mark::NONE;
    if (!open_port_->opening()) port_ready();
    return {};
}

base::Status Line::rs_init(const std::string& device, Port* port) { return start(device, port, true); }
base::Status Line::rs_begin(const std::string& device, Port* port) { return start(device, port, false); }

void Line::port_ready()
{
    open_port_->set_low_latency();  // a driver that refuses it still works, only slower
    // The baseline for check_counters(): errors counted before this opening raise no flag.
    have_counters_ = open_port_->counters(base_counters_);
    baudrate_set(9600);
}

void Line::baudrate_set(std::uint32_t bps)
{
    if (bps == 0 || !open_port_) return;
    open_port_->set_speed(bps);
}

void Line::rs232c_stop()
{
    if (!open_port_) return;
    // close() comes before the reset because open_port_ may point at the object own_port_ holds; a
    // caller's port is closed but not destroyed.
    open_port_->close();
    open_port_ = nullptr;
    own_port_.reset();
}

void Line::buff_ptr_init() { sbuff_wp = sbuff_rp = rbuff_wp = rbuff_rp = 0; }

void Line::write_sdata_to_sbuff(std::uint8_t sdata)
{
    std::uint16_t next = ring_next(sbuff_wp);
    // Moving on would make wp equal rp, which reads as empty, so a ring holds at most 127 bytes.
    if (next == sbuff_rp) return;
    SBUFF[sbuff_wp] = sdata;
    sbuff_wp = next;
}

void Line::trans_swork_to_sbuff(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes) write_sdata_to_sbuff(b);
}

void Line::put_rbuff(std::uint8_t data)
{
    std::uint16_t next = ring_next(rbuff_wp);
    if (next == rbuff_rp) return;  // receive_pending never lets it come to this
    RBUFF[rbuff_wp] = data;
    rbuff_wp = next;
}

base::Status Line::before_wait(os::WaitEntry& entry, int& timeout_ms)
{
    entry = os::WaitEntry{};
    if (!open_port_) return {};
    if (open_port_->opening()) {
        open_port_->opening_wait(entry, timeout_ms);
        return {};
    }
    if (base::Status sent = send_pending(); !sent) return sent;
    if (open_port_->buffered()) timeout_ms = 0;
    // Room to write is asked for only while bytes remain, as an idle line with room would end the
    // wait at once.
    entry = open_port_->wait_entry(!sbuff_empty());
    // Kept for after_wait(), which reads such a port whatever the revents. A time-out of -1 or 500
    // becomes 1 ms; 0 stays 0.
    waitless_ = entry.what == os::NO_WAITABLE;
    // A port without a waitable is asked on every turn: do not sleep long.
    if (waitless_ && (timeout_ms < 0 || timeout_ms > 1)) timeout_ms = 1;
    return {};
}

base::Result<Event> Line::after_wait(short port_ev)
{
    heard_ = false;
    if (!open_port_) return Event::NONE;
    if (open_port_->opening()) {
        if (base::Status step = open_port_->opening_step(port_ev); !step) {
            base::Error failed = open_failed(step.error());
            rs232c_stop();
            return failed;
        }
        if (open_port_->opening()) return Event::NONE;
        port_ready();
        port_ev = 0;  // what the wait saw was the opening's
    }
    if (waitless_ || (port_ev & (os::WAIT_IN | os::WAIT_HUP | os::WAIT_ERR)) || open_port_->buffered()) {
        if (base::Status got = receive_pending(); !got) return got.error();
        // A hang-up that comes with WAIT_IN is not reported yet: bytes may still be waiting, and a
        // later turn without WAIT_IN reports it.
        if ((port_ev & (os::WAIT_HUP | os::WAIT_ERR | os::WAIT_NVAL)) && !(port_ev & os::WAIT_IN))
            return lost((port_ev & os::WAIT_HUP) ? "hang-up" : "line error");
    }
    if (port_ev & os::WAIT_NVAL) return lost("the device was closed");
    if (base::Status sent = send_pending(); !sent) return sent.error();
    return Event::NONE;
}

base::Result<Event> Line::service_port(os::Waitable key, int timeout_ms)
{
    if (!open_port_) return Event::NONE;
    std::array<os::WaitEntry, 2> entries;
    if (base::Status ready = before_wait(entries[0], timeout_ms); !ready) return ready.error();
    entries[1] = os::WaitEntry{key, os::WAIT_IN, 0};
    int r = os::wait(entries, timeout_ms);
    // A wait broken by a signal counts as one that ran out: after_wait() gets 0.
    if (r < 0 && errno != EINTR) return lost(std::string("wait: ") + std::strerror(errno), errno);
    base::Result<Event> e = after_wait(r > 0 ? entries[0].revents : 0);
    if (!e || *e != Event::NONE) return e;
    // Looked at after the line, so a line error wins over a key. A hang-up on the key waitable
    // also counts as KEY.
    if (key != os::NO_WAITABLE && r > 0 && (entries[1].revents & (os::WAIT_IN | os::WAIT_HUP | os::WAIT_ERR)))
        return Event::KEY;
    return Event::NONE;
}

}  // namespace serial
