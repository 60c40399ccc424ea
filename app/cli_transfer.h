// The command line's side of a clone transfer: a progress line on standard
// error, Ctrl-C and an optional time-out to end it.
#pragma once

#include <string>

#include "clone/transfer.h"

namespace app {

// Catches SIGINT and SIGTERM while it lives, so that a transfer ends
// cleanly with its port closed; the earlier handlers come back after.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    // A descriptor that turns readable at the signal.
    int fd() const;
    bool interrupted() const;
};

struct CliArgs;
struct Table;

// Points the next transfer at COM port com (1 or 2) on device.
void use_port(int com, const std::string& device);
// The port of the next transfer as the messages name it: "DEVICE (COM1)".
std::string port_name();
// The --timeout in seconds (0 when not given); false after a usage message.
bool timeout_of(const CliArgs& args, int& seconds);
// Reads the radio on the chosen port into the program's table and settings,
// img and the path of its image backup; false after the messages. Ctrl-C
// stops it.
bool read_radio(int timeout_s, image::Image& img, std::string& backup);
// Reads the radio on the chosen port into held, named after the port, and
// puts the program's table and settings back as they were; false after the
// messages of a read that failed. refused counts the channels and settings
// of the radio that were refused (held shows them blank or at their
// defaults).
bool read_radio_table(int timeout_s, Table& held, int& refused);

// The work of one port, as eep read and eep write do it and each port of
// a fleet: the radio on the chosen port read into the channel-table file out
// (and --image, as args give it), or the program's table and settings
// written into it (then read back and compared with verify). The exit
// status, after the messages.
int read_one(const CliArgs& args, const std::string& out, int timeout_s);
int write_one(int timeout_s, bool verify);

// The transfers of one port of a fleet (app/fleet.h) report their state
// on standard error as lines of their own after STATE_MARK ("waiting for the
// radio", "writing page 3 of 12") instead of a progress line; every other
// line is a message.
constexpr char STATE_MARK = '\x1f';
void report_to_fleet();

class LineFrontend : public cloning::Frontend {
public:
    // timeout_s: give up when no byte came from the radio for so long (0:
    // wait for ever). decode: a read goes into the table and the settings
    // (else only the image is kept, for a verify, and its progress says
    // "Verifying").
    LineFrontend(const InterruptGuard& guard, int timeout_s, bool decode);

    bool confirm() override { return true; }
    void begin(const char* title) override;
    void end() override;
    void read_page(int count, int last) override { progress(count, last); }
    void write_page(int count, int last) override { progress(count, last); }
    void backup_kept(const std::string& path, const std::string& reason) override;
    int stop_fd() const override { return guard_.fd(); }
    int turn_limit_ms() const override;
    bool stop(cloning::TransferPort& port) override;
    void replied() override;
    // After NO_ANSWER_MS without a byte the line says once what to check
    // and how to stop, and the wait goes on.
    void line_heard(bool bytes) override;
    bool read_done(const image::Image& img, const image::PageList& pages) override;

    // Where the image backup of the transfer was kept ("" when none was).
    const std::string& backup() const { return backup_; }

private:
    void progress(int count, int last);
    bool advice_due() const;

    const InterruptGuard& guard_;
    int timeout_s_;
    bool decode_;
    bool tty_;
    std::string verb_;       // "Reading" or "Writing"
    int shown_count_ = -1;   // the page count last shown
    int shown_tenth_ = -1;   // the tenth of the way last printed (not a terminal)
    int shown_percent_ = -1; // the largest share of the way shown, in per cent
    bool line_open_ = false; // a progress line waits for its line end
    bool answered_ = false;  // the radio answered in this transfer
    bool advised_ = false;   // the advice for a silent radio was given
    long heard_at_ = 0;      // cloning::transfer_clock at the last byte: the advice and the time-out count from it
    std::string backup_;
};

}  // namespace app
