// The command line's side of a clone transfer: a progress line on standard
// error, Ctrl-C and an optional time-out to end it, and the work of one
// port (eep read, eep write) as a job of transfers that runs alone or as
// one port of a fleet.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "channel/document.h"
#include "clone/clock.h"
#include "clone/transfer.h"
#include "file/diff_text.h"
#include "os/stop_signals.h"
#include "program/backups.h"

namespace cli {

// Catches Ctrl-C, a hang-up and a polite stop while it lives, so that a
// transfer ends cleanly with its port closed; a command it stopped exits
// with 128 + os::stopping_signal(), as the shell tells a program the signal
// ended.
using InterruptGuard = os::StopSignals;

struct CliArgs;
using Table = file::NamedTable;

// The port of a job: its device, the COM port it stands for, and the name
// of the radio its image backups carry when it is one of several (see
// image::keep_backup; "" for none).
struct JobPort {
    std::string device;
    int com = 1;
    std::string backup_label{};
    // How many image backups the folder keeps at least (a fleet's: all of
    // its run's).
    std::size_t backups_kept = program::BACKUPS_KEPT;
    // Whether its writes leave the dumps of the image sent: in a fleet only
    // the first port's do, the others' being the same.
    bool write_dumps = true;
    // As the messages name it: "DEVICE (COM1)".
    std::string name() const;
};

// COM port com (1 or 2) pointed at device, for the transfers of this run.
JobPort use_port(int com, const std::string& device);
// The --timeout in seconds (0 when not given); false after a usage message.
bool timeout_of(const CliArgs& args, int& seconds);
// Reads the radio on port into held, named after the port; false after the
// messages of a read that failed. refused counts the channels and settings
// of the radio that were refused (held shows them blank, or at what the
// radio's own bytes give).
bool read_radio_table(const JobPort& port, int timeout_s, Table& held, int& refused);
struct Voice;
// read_radio_table on port, stopped by guard, telling through voice; the
// read's image backup carries the port's backup_label.
bool read_radio_table(const JobPort& port, int timeout_s, const InterruptGuard& guard, Voice voice, Table& held,
                      int& refused);

// Where the transfers of one port tell what happens: by default message
// lines and a progress line on standard error; a port of a fleet gives each
// message to the fleet's display and its state ("waiting for the radio",
// "writing page 3 of 12") instead of a progress line.
struct Voice {
    std::function<void(std::string_view)> say;
    std::function<void(const std::string&)> state;  // empty: not a fleet's
};
// Standard error.
Voice plain_voice();

// What a transfer moves, as its progress counts it.
enum class Moving { READ, VERIFY, WRITE };

// How far a transfer has come after count pages of last, as the command
// line says it: a read's fixed pages without a total ("settings page 3"),
// then its channels once their number is known ("channel 2 of 5"); a
// verify's pages written, read back ("page 4 of 13": the check code page it
// reads first was not written); a write's pages ("page 4 of 13"). percent is
// of the way, -1 without a total; what is empty for a count that says
// nothing (the verify's check code page).
struct PageCount {
    std::string what;
    int percent = -1;
};
PageCount page_count(Moving moving, int count, int last, int written);

class LineFrontend : public cloning::Frontend {
public:
    // timeout_s: give up when no whole reply came from the radio for so
    // long (0: wait for ever). decode: a read is decoded (else only the image is
    // kept, for a verify, and its progress says "Verifying"). clock: what
    // the silence is counted by.
    LineFrontend(const InterruptGuard& guard, int timeout_s, bool decode, Voice voice = plain_voice(),
                 cloning::Clock clock = cloning::steady_ms);
    // The read is a verify of a write of pages pages: it counts the pages
    // written as it reads them back.
    void reads_back(int pages) { written_ = pages; }
    // A read that is not decoded brings pages to keep (a write's settings
    // pages), not a verify: its progress says "Reading".
    void reads_pages() { reads_pages_ = true; }

    bool confirm() override { return true; }
    void begin(const char* title) override;
    void end() override;
    void read_page(int count, int last) override { progress(count, last); }
    void write_page(int count, int last) override { progress(count, last); }
    void backup_kept(const std::string& path, const std::string& reason) override;
    void message(const std::string& text) override;
    os::Waitable stop_waitable() const override { return guard_.waitable(); }
    int turn_limit_ms() const override;
    bool stop(bool stop_ready) override;
    void replied() override;
    // After NO_ANSWER_MS without a byte the line says once what to check
    // and how to stop, and the wait goes on.
    void line_heard(bool bytes, const std::string& device) override;
    bool read_done(const image::Image& img, const image::PageList& pages) override;

    // What the progress counts: "page" unless told otherwise ("changed
    // page": "Writing changed page 2 of 3").
    void name_pages(std::string noun) { noun_ = std::move(noun); }

    // Where the image backup of the transfer was kept ("" when none was).
    const std::string& backup() const { return backup_; }
    // What a decoding read brought.
    std::optional<image::Decoded>& decoded() { return decoded_; }

private:
    void progress(int count, int last);
    bool advice_due() const;

    const InterruptGuard& guard_;
    int timeout_s_;
    bool decode_;
    bool reads_pages_ = false;
    Voice voice_;
    cloning::Clock clock_;
    bool tty_;
    std::string verb_;       // "Reading", "Verifying" or "Writing"
    std::string noun_ = "page";
    Moving moving_ = Moving::READ;
    int written_ = 0;        // the pages of the write a verify reads back
    int shown_count_ = -1;   // the page count last shown
    int shown_tenth_ = -1;   // the tenth of the way last printed (not a terminal)
    std::string shown_part_; // what part of the way was last printed ("settings", "channel", "page")
    bool line_open_ = false; // a progress line waits for its line end
    bool answered_ = false;  // the radio answered in this transfer
    bool advised_ = false;   // the advice for a silent radio was given
    long heard_at_ = 0;      // clock_ at the last byte: the advice counts from it
    // clock_ at the last whole reply, or at the start: the time-out counts
    // from it, so that bytes that never make a reply do not hold it off.
    long replied_at_ = 0;
    std::string device_;     // the device the line is heard on, for the advice
    std::string backup_;
    std::optional<image::Decoded> decoded_;
};

// The work of one port as a row of transfers, each started by next(): the
// job runs them one after another, alone (run_job) or among the ports of a
// fleet, and takes each one's outcome before it starts the next.
class PortJob {
public:
    virtual ~PortJob() = default;
    // The next transfer, started; nullptr when the job is over (status()
    // then tells how it ended). The transfer before it has finished.
    virtual cloning::Transfer* next() = 0;
    // The exit status, after the messages.
    int status() const { return status_; }

protected:
    int status_ = 1;
};

// Runs every transfer of job alone, each waiting on its own line; the exit
// status.
int run_job(PortJob& job);

// eep read and eep write on one port, alone or in a fleet: the radio on
// port read into the channel-table file out (and --image, as args give it),
// or doc written into it (then read back and compared with verify). Each
// tells what happens through voice. A write job refers to doc, which must
// outlive it (a fleet's ports all write the one document).
std::unique_ptr<PortJob> read_job(const CliArgs& args, const JobPort& port, const std::string& out, int timeout_s,
                                  const InterruptGuard& guard, Voice voice);
std::unique_ptr<PortJob> write_job(const channel::Document& doc, const JobPort& port, int timeout_s, bool verify,
                                   const InterruptGuard& guard, Voice voice);

}  // namespace cli
