// One clone transfer: the confirmation, the port opened and closed around
// it, every turn of its loop (the request, the one wait on the line
// and the keyboard, the reply framing, the line-error messages and the
// stop), and the end. A transfer holds all of its state: its serial link
// (the rings and the frame receiver), its page list and its counters, so
// that several run side by side in one loop (the fleet of the command line).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "channel/document.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/backup_writer.h"
#include "program/backups.h"
#include "serial/frame.h"
#include "serial/port.h"

namespace cloning {

extern const char* const CLONE_CONFIRMATION;
// The note under the message of a write that ended after the radio had
// stored some of its pages.
extern const char* const PARTIAL_WRITE_NOTE;

class Transfer;

// The longest wait of a turn while a write's backup is being kept off the
// transfer's thread.
constexpr int BACKUP_CHECK_MS = 2;

// What a transfer shows and what ends it: the screens' confirmation,
// progress dialog, error panels and any key, or the command line's progress
// line, message lines, Ctrl-C and time-out.
class Frontend {
public:
    virtual ~Frontend() = default;
    // Whether the radio is ready; false ends the transfer before it starts.
    virtual bool confirm() = 0;
    // The transfer ("READ" or "WRITE") begins and ends.
    virtual void begin(const char* title) = 0;
    virtual void end() = 0;
    // Reply count of last has come (a read), or write count is under way.
    virtual void read_page(int count, int last) = 0;
    virtual void write_page(int count, int last) = 0;
    // A backup of the image was kept at path ("" when it could not be, and
    // reason says why).
    virtual void backup_kept(const std::string& path, const std::string& reason) = 0;
    // What the transfer tells the user (a line error, a bad reply, a lost
    // line, a refused block), at the moment it happens; a text may have
    // several lines.
    virtual void message(const std::string& text) = 0;
    // What each turn also waits on, ready at a key or a signal
    // (os::NO_WAITABLE: none; a turn then wakes only for the line), and the
    // longest turn (-1: no limit).
    virtual os::Waitable stop_waitable() const = 0;
    virtual int turn_limit_ms() const { return -1; }
    // After each turn, told whether the stop waitable turned ready in it: true ends
    // the transfer (any message already given).
    virtual bool stop(bool stop_ready) = 0;
    // A whole reply came.
    virtual void replied() {}
    // After the wait of each turn: whether bytes came from the radio in it,
    // and the device the transfer talks to.
    virtual void line_heard(bool, const std::string&) {}
    // Every page of a read has come and its backup is kept: what is done
    // with the image while the port is still open (finish_read, the STATUS
    // box). True when it was taken.
    virtual bool read_done(const image::Image& img, const image::PageList& pages) = 0;
    // The transfer ended short with its ended note (a write that left part
    // of the new table in the radio); shown tells whether it was already
    // given under a message. By default a note not yet given is a message.
    virtual void ended_with_note(const std::string& note, bool shown);
};

// What a reply or a turn leaves of a transfer: it goes on with the next
// page, every page has moved, or it has ended short (any message given).
enum class Step { GOING, DONE, ENDED };

class Transfer {
public:
    // A transfer on device through port (nullptr: the device's own serial
    // port), shown and ended by fe.
    Transfer(Frontend& fe, std::string device, serial::Port* port = nullptr);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The start of a read or of a write of doc's write image: the question,
    // the front end's begin, the port opened. True when it runs; false when
    // it was declined or has ended already (the port did not open: its
    // message given, the front end's end done). A port that opens over time
    // (a network port) opens in the turns, and its failure ends the
    // transfer there, with its message, as any error of the line does.
    bool start_read();
    bool start_write(const channel::Document& doc);
    // The same for only the pages of only, in that order: a write of those
    // pages of write_image, a document's write image
    // (image::build_write_image; each page one of its write list), or a
    // read of them back after a write, which keeps no backup and leaves the
    // image to the front end's read_done. Nothing starts for an empty list.
    // The write's backup is kept (what the radio holds after it, when
    // known), else the write image.
    bool start_read(std::span<const std::uint16_t> only);
    bool start_write(const image::Image& write_image, std::span<const std::uint16_t> only,
                     const image::Image* kept = nullptr);

    // Runs the turns to the end, waiting on the line and the front end's
    // stop waitable; then finish(). True when every page moved.
    bool run();

    // One turn, for a loop that waits on the lines of several transfers
    // and on a stop of its own in one wait. Before the wait:
    // the request when one is due, the line's entry and the longest wait
    // (false: the transfer has ended). After it: the entry's revents and
    // whether the stop turned ready.
    bool before_wait(os::WaitEntry& line, int& timeout_ms);
    Step after_wait(short line_revents, bool stop_ready);
    // The end of a transfer that ran: the ended note, the front end's end
    // (the dialog goes before the port closes), the port closed. True when
    // every page moved.
    bool finish();

    // Whether the user answered Yes to the question before the transfer.
    bool confirmed() const { return confirmed_; }
    // Requests sent: the replies a read accepted, the frames a write sent.
    int sent() const { return command_ == 'R' ? read_count : link_.requests_sent(); }
    // Whether every page moved (after the end).
    bool complete() const { return last_ == Step::DONE; }
    // Pages the radio said "OK" to (a write).
    int stored() const { return stored_; }
    // Whether this is a write (else a read).
    bool writes() const { return command_ == 'W'; }
    // Whether a whole reply came from the radio since the port opened.
    bool answered() const { return answered_; }
    // Whether the port came open (a network port opens in the turns; one
    // that failed to never started the transfer).
    bool opened() const { return opened_; }
    const std::string& device() const { return device_; }
    // Where the image backup of the transfer went ("" when none was kept).
    const std::string& backup() const { return backup_; }

    // The message of the first line-error flag that is set, parity before
    // overrun before framing, with "Read" or "Write" in front; "" when none.
    std::string line_error() const;

    // Gives text to the front end with the ended note under it.
    void report(std::string_view text);
    // Ends the transfer because of reason (a failed wait of the caller's
    // loop): the lost line is reported with the ended note under it; then
    // finish() as after any end.
    void abort(const std::string& reason);

    // The radio the image backups are named after, when the transfer is
    // one of several ("radio3", a port's name); "" for none.
    void set_backup_label(std::string label) { backup_label_ = std::move(label); }
    // How many image backups the folder keeps at least after this
    // transfer's: more than the usual for a fleet, whose radios' backups of
    // one run must all stay.
    void set_backups_kept(std::size_t kept) { backups_kept_ = kept; }
    // Where a write keeps its backup off this thread (a fleet's writer;
    // nullptr, the default: at once, before start_write returns). The
    // write sends its first page only once the backup is on the disk; till
    // then each turn waits at most BACKUP_CHECK_MS.
    void set_backup_writer(program::BackupWriter* writer) { backup_writer_ = writer; }
    // Whether a write leaves the dumps of the image it sends (by default it
    // does): the ports of a fleet all send the same image, which the
    // first one's dumps show.
    void set_write_dumps(bool on) { write_dumps_ = on; }
    // The image a read brought (every page of its list, once complete), and
    // the image a write sent.
    const image::Image& image_read() const { return REV_BUFF; }
    const image::Image& image_sent() const { return SEND_BUFF; }
    // The pages of the transfer: the read's list and which came, the
    // write's list.
    const image::PageList& pages() const { return pages_; }
    // Whether the port is open, and whether the line is quiet: nothing in
    // its rings and no request due.
    bool port_open() const { return link_.port_open(); }
    bool line_quiet() const { return link_.rbuff_empty() && link_.sbuff_empty() && !link_.request_due(); }

private:
    bool open_port();
    bool begin_read();
    bool begin_write(const image::Image& write_image, const std::span<const std::uint16_t>* only,
                     const image::Image* kept);
    // Keeps a backup of img and tells the front end where it went; with a
    // writer, a write's is only started.
    void keep_backup(const image::Image& img, image::BackupKind kind);
    // Whether the backup started is done (told to the front end); wait: it
    // waits for it.
    bool backup_done(bool wait);
    // Sets up the receiver for the next reply (the standby step of both):
    // the reply buffer cleared, data_receive and length 0, RWORK emptied.
    // Nothing is sent.
    void standby();
    std::span<char> reply();
    std::uint16_t next_page() const;
    // The request for the next page when one is due (send_rq).
    void send_request();
    Step on_reply();
    Step on_read_reply();
    Step on_write_reply();
    std::string ended_note() const;
    void take_notes();
    Step end_turn();

    std::string backup_label_;
    std::size_t backups_kept_ = program::BACKUPS_KEPT;
    program::BackupWriter* backup_writer_ = nullptr;
    std::optional<program::BackupWriter::Ticket> backup_ticket_;  // the write's backup under way
    bool write_dumps_ = true;
    serial::Link link_;
    image::PageList pages_;
    image::Image REV_BUFF{};   // the image a read brings
    image::Image SEND_BUFF{};  // the image a write sends
    // The reply buffer: a read's reply (address, ':', 16 data characters)
    // in the first 30 bytes, a write's in the first 20.
    std::array<char, 30> REV_BUFF_WORK{};
    std::uint8_t read_count = 0;  // replies accepted by the read; the index of its next page

    Frontend& fe_;
    std::string device_;
    serial::Port* port_;
    char command_ = 'R';
    bool some_pages_ = false; // a transfer of a given list of pages
    bool confirmed_ = false;
    bool running_ = false;
    bool reported_ = false;   // a message of this transfer was given
    bool answered_ = false;   // a whole reply came
    bool opened_ = false;     // the port came open
    Step last_ = Step::ENDED;
    int stored_ = 0;          // pages the radio said "OK" to
    bool stop_ready_ = false;  // the front end's descriptor turned readable in this turn
    std::string backup_;
};

// After a read: the dump, the check code and the pages of the list, then
// the image decoded. Its findings are given to the front end as messages,
// the refused blocks first, then the notes. Nothing after "Bad ROM Check
// Code!!" or a page that never came (their message given).
std::optional<image::Decoded> finish_read(Frontend& fe, const image::Image& img, const image::PageList& pages);

}  // namespace cloning
