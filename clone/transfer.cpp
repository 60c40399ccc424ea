#include "clone/transfer.h"

#include <algorithm>

#include "clone/clone.h"
#include "image/backup.h"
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

// The procedure under way, and whether a message of it was shown.
const Procedure* running = nullptr;
bool reported = false;

std::string running_note() { return running && running->ended_note ? running->ended_note() : std::string(); }

// How long to wait for a key sequence the keyboard has begun.
constexpr int KEY_SEQUENCE_MS = 30;

// One turn: the request when one is due, the wait, the framing of what came,
// the reply if one is complete, then the line errors and the front end's
// stop.
Step run_turn(Frontend& fe, TransferPort& port, const Procedure& p)
{
    serial::make_format_s4(p.command, static_cast<std::int16_t>(p.next_page()));
    if (!port.wait(fe.turn_limit_ms())) return Step::ENDED;
    fe.line_heard(port.heard());
    serial::sequence_chk(p.reply);
    if (serial::receive_ok == 1) {
        serial::receive_ok = 0;
        fe.replied();
        if (Step s = p.on_reply(); s != Step::GOING) return s;
        standby(p.reply);
        serial::send_rq = 1;
    }
    if (p.each_turn) p.each_turn();
    if (std::string e = port.line_error(p.name); !e.empty()) {
        report(e);
        return Step::ENDED;
    }
    return fe.stop(port) ? Step::ENDED : Step::GOING;
}

}  // namespace

void keep_backup(Frontend& fe, const image::Image& img, image::BackupKind kind)
{
    std::string reason;
    std::string path = image::keep_backup(img, kind, reason);
    fe.backup_kept(path, reason);
}

void Frontend::ended_with_note(const std::string& note, bool shown)
{
    // Stopped by a signal or the time-out: the note alone.
    if (!shown) ui::error_panel(note);
}

void report(std::string_view text)
{
    std::string note = running_note();
    reported = true;
    ui::error_panel(note.empty() ? std::string(text) : std::string(text) + "\n" + note);
}

bool run_transfer(Frontend& fe, const Procedure& p)
{
    Step last = Step::ENDED;
    {
        TransferPort port(fe.stop_fd());
        if (port.ok()) {
            running = &p;
            reported = false;
            if (p.on_open) p.on_open();
            standby(p.reply);
            serial::receive_ok = 0;
            serial::send_rq = 1;
            do last = run_turn(fe, port, p);
            while (last == Step::GOING);
            if (std::string note = running_note(); last != Step::DONE && !note.empty())
                fe.ended_with_note(note, reported);
            running = nullptr;
        }
        fe.end();  // the dialog goes before the port closes
    }
    return last == Step::DONE;
}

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

void reset_clone()
{
    read_count = 0;
    reset_transfer_clock();
    running = nullptr;
    reported = false;
}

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
    // Asleep until a byte, a key or a signal comes (the front end's
    // descriptor turns readable at both), or the front end's limit.
    int timeout = -1;
    if (!serial::rbuff_empty()) timeout = 0;  // the framing has bytes to take
    else if (key_soon_) timeout = KEY_SEQUENCE_MS;
    if (limit_ms >= 0 && (timeout < 0 || timeout > limit_ms)) timeout = limit_ms;
    std::uint16_t stored = serial::rbuff_wp;
    serial::Event ev = serial::service_port(key_fd_, timeout);
    heard_ = serial::rbuff_wp != stored;
    if (ev == serial::Event::LOST) {
        report(serial::port_message());
        return false;
    }
    key_ready_ = ev == serial::Event::KEY;
    return true;
}

bool TransferPort::key_pressed()
{
    if (key_fd_ >= 0 && !key_ready_ && !key_soon_) return false;
    // The mouse is no key: a click that brings the window to the front, or
    // the wheel, must not stop a write half-way. Its events are dropped.
    int k;
    do k = ui::poll_key();
    while (k == ui::key::MOUSE);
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
