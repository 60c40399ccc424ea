#include "clone/transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "image/backup.h"
#include "text/format.h"

namespace cloning {

const char* const CLONE_CONFIRMATION = "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru LNK-7.";
const char* const PARTIAL_WRITE_NOTE = "The radio now holds part of the new table: write it again before use.";

void Transfer::keep_backup(const image::Image& img, image::BackupKind kind)
{
    std::string reason;
    backup_ = image::keep_backup(img, kind, backup_label_, reason, backups_kept_);
    fe_.backup_kept(backup_, reason);
}

void Frontend::ended_with_note(const std::string& note, bool shown)
{
    // Stopped by a signal or the time-out: the note alone.
    if (!shown) message(note);
}

Transfer::Transfer(Frontend& fe, std::string device, serial::Port* port)
    : fe_(fe), device_(std::move(device)), port_(port)
{
}

void Transfer::report(std::string_view text)
{
    std::string note = ended_note();
    reported_ = true;
    fe_.message(note.empty() ? std::string(text) : std::string(text) + "\n" + note);
}

std::string Transfer::ended_note() const
{
    // The radio keeps what it stored: a mix of the old and the new table.
    if (command_ != 'W' || stored_ <= 0) return "";
    std::string note = PARTIAL_WRITE_NOTE;
    if (!some_pages_) return note;
    // Which of the pages given the radio took, in the order sent.
    note += text::format("\nWritten before the stop: %d of %d pages (", stored_, static_cast<int>(pages_.write_last));
    for (int k = 0; k < stored_ && k < pages_.write_last; ++k)
        note += text::format(k ? ", %04X" : "%04X", pages_.ACCESS_ADDRESS[static_cast<std::size_t>(k)]);
    return note + ")";
}

std::span<char> Transfer::reply()
{
    return std::span<char>(REV_BUFF_WORK.data(), command_ == 'R' ? REV_BUFF_WORK.size() : 20);
}

std::uint16_t Transfer::next_page() const
{
    std::size_t k = command_ == 'R' ? read_count : static_cast<std::size_t>(link_.requests_sent());
    return pages_.ACCESS_ADDRESS[std::min(k, pages_.ACCESS_ADDRESS.size() - 1)];
}

bool Transfer::open_port()
{
    if (base::Status opened = link_.rs_begin(device_, port_); !opened) {
        fe_.message(opened.error().text);
        fe_.end();
        return false;
    }
    link_.buff_ptr_init();
    link_.clear_line_errors();
    running_ = true;
    reported_ = answered_ = false;
    opened_ = !link_.opening();
    stop_ready_ = false;
    return true;
}

void Transfer::standby()
{
    // The whole reply buffer: the read's is 30 bytes and its last data
    // character is at 20, so clearing only the first 20 would let a reply
    // one character short pass with the previous reply's last digit.
    std::span<char> buf = reply();
    std::fill(buf.begin(), buf.end(), '\0');
    link_.await_reply();
}

Step Transfer::on_reply() { return command_ == 'R' ? on_read_reply() : on_write_reply(); }

void Transfer::take_notes()
{
    for (const std::string& n : link_.take_notes()) fe_.message(n);
}

void Transfer::send_request()
{
    std::int16_t before = link_.requests_sent();
    link_.make_format_s4(command_, static_cast<std::int16_t>(next_page()));
    // A write shows the page it has just asked for before the wait for the
    // answer: while the radio works on page k the dialog shows page k.
    if (command_ == 'W' && link_.requests_sent() != before) fe_.write_page(link_.requests_sent(), pages_.write_last);
}

bool Transfer::before_wait(os::WaitEntry& line, int& timeout_ms)
{
    line = os::WaitEntry{};
    if (!running_) return false;
    send_request();
    // Asleep until a byte, a key or a signal comes (the front end's
    // waitable turns ready at both), or the front end's limit.
    int timeout = -1;
    if (!link_.rbuff_empty()) timeout = 0;  // the framing has bytes to take
    int limit_ms = fe_.turn_limit_ms();
    if (limit_ms >= 0 && (timeout < 0 || timeout > limit_ms)) timeout = limit_ms;
    if (base::Status ready = link_.before_wait(line, timeout); !ready) {
        report(ready.error().text);
        last_ = Step::ENDED;
        running_ = false;
        return false;
    }
    timeout_ms = timeout;
    return true;
}

Step Transfer::after_wait(short line_revents, bool stop_ready)
{
    if (!running_) return last_;
    if (base::Result<serial::Event> ev = link_.after_wait(line_revents); !ev) {
        report(ev.error().text);
        running_ = false;
        return last_ = Step::ENDED;
    }
    opened_ = opened_ || !link_.opening();
    stop_ready_ = stop_ready;
    fe_.line_heard(link_.heard(), device_);
    link_.sequence_chk(reply());
    take_notes();
    if (link_.take_delivery()) {
        answered_ = true;
        fe_.replied();
        if (Step s = on_reply(); s != Step::GOING) {
            running_ = false;
            return last_ = s;
        }
        standby();
        link_.request_next();
    }
    return end_turn();
}

Step Transfer::end_turn()
{
    if (command_ == 'W') fe_.write_page(link_.requests_sent(), pages_.write_last);
    if (std::string e = line_error(); !e.empty()) {
        report(e);
        running_ = false;
        return last_ = Step::ENDED;
    }
    if (fe_.stop(stop_ready_)) {
        running_ = false;
        return last_ = Step::ENDED;
    }
    return Step::GOING;
}

bool Transfer::run()
{
    while (running_) {
        std::array<os::WaitEntry, 2> entries;
        int timeout = -1;
        if (!before_wait(entries[0], timeout)) break;
        os::Waitable stop = fe_.stop_waitable();
        entries[1] = os::WaitEntry{stop, os::WAIT_IN, 0};
        int r = os::wait(entries, timeout);
        if (r < 0 && errno != EINTR) {
            abort(std::string("wait: ") + std::strerror(errno));
            break;
        }
        bool stop_ready = stop != os::NO_WAITABLE && r > 0 &&
                          (entries[1].revents & (os::WAIT_IN | os::WAIT_HUP | os::WAIT_ERR));
        after_wait(r > 0 ? entries[0].revents : 0, stop_ready);
    }
    return finish();
}

bool Transfer::finish()
{
    running_ = false;
    if (std::string note = ended_note(); last_ != Step::DONE && !note.empty()) fe_.ended_with_note(note, reported_);
    fe_.end();  // the dialog goes before the port closes
    link_.rs232c_stop();
    return last_ == Step::DONE;
}

void Transfer::abort(const std::string& reason)
{
    if (!running_) return;
    report(link_.lost(reason).text);
    running_ = false;
    last_ = Step::ENDED;
}

std::string Transfer::line_error() const
{
    const char* what = command_ == 'R' ? "Read" : "Write";
    const serial::RSINF& inf = link_.port_record();
    if (inf.p_err) return text::format("%s Failed ( PARITY Error )", what);
    if (inf.o_err) return text::format("%s Failed ( OVERRUN Error )", what);
    if (inf.f_err) return text::format("%s Failed ( FLAMING Error )", what);
    return "";
}

}  // namespace cloning
