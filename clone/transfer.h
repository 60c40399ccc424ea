// What the clone read and the clone write share: the confirmation, the
// port opened and closed around the transfer, every turn of the loop (the
// request, the wait in poll() on the line and the keyboard, the reply
// framing, the line-error messages and the stop), and the end.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "image/backup.h"
#include "image/layout.h"
#include "channel/document.h"

namespace cloning {

extern const char* const CLONE_CONFIRMATION;

// The open port of one transfer: closed again when it goes out of scope.
class TransferPort {
public:
    // Opens the port of com_port, empties the rings and clears the error
    // flags; on failure its error panel has been shown and ok() is false.
    // key_fd is the descriptor every turn also waits on (-1: none).
    explicit TransferPort(int key_fd);
    ~TransferPort();
    TransferPort(const TransferPort&) = delete;
    TransferPort& operator=(const TransferPort&) = delete;
    bool ok() const { return open_; }

    // The wait of one turn: sends and receives while waiting for the line
    // or a key, at most limit_ms when that is not -1. False when the line
    // was lost (its panel has been shown).
    bool wait(int limit_ms = -1);
    // Whether a key was pressed since the last turn; the key is discarded,
    // and so is what the mouse did, which stops nothing.
    bool key_pressed();
    // Whether bytes came from the line in the last wait.
    bool heard() const { return heard_; }
    // The message of the first line-error flag that is set, parity before
    // overrun before framing, with "Read" or "Write" in front; "" when none.
    std::string line_error(const char* what) const;

private:
    bool open_ = false;
    int key_fd_ = -1;
    bool key_ready_ = false;  // the keyboard turned readable in this turn
    bool key_soon_ = false;   // it stirred without giving a key yet
    bool heard_ = false;
};

// Sets up the receiver for the next reply (the standby step of both): buf
// cleared, data_receive and length 0, RWORK emptied. Nothing is sent.
void standby(std::span<char> buf);

// What a transfer shows and what ends it: the screens' confirmation,
// progress dialog and any key, or the command line's progress line, Ctrl-C
// and time-out. Messages go through the error panel either way.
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
    // The descriptor each turn also waits on, readable at a key or a signal
    // (-1: none; a turn then wakes only for the line), and the longest turn
    // (-1: no limit).
    virtual int stop_fd() const = 0;
    virtual int turn_limit_ms() const { return -1; }
    // After each turn: true ends the transfer (any message already shown).
    virtual bool stop(TransferPort& port) = 0;
    // A whole reply came.
    virtual void replied() {}
    // After the wait of each turn: whether bytes came from the radio in it.
    virtual void line_heard(bool) {}
    // Every page of a read has come: what is done with the image while the
    // port is still open (finish_read, the STATUS box). True when it was
    // taken.
    virtual bool read_done(const image::Image& img, const image::PageList& pages) = 0;
    // The transfer ended short with the procedure's ended_note; shown tells
    // whether it already stood under a message. By default a note not yet
    // shown goes to the error panel.
    virtual void ended_with_note(const std::string& note, bool shown);
};

// Keeps a backup of img and tells the front end where it went.
void keep_backup(Frontend& fe, const image::Image& img, image::BackupKind kind);

// What a reply or a turn leaves of a transfer: it goes on with the next
// page, every page has moved, or it has ended short (any message shown).
enum class Step { GOING, DONE, ENDED };

// The steps in which the read and the write differ; run_transfer does the
// rest.
struct Procedure {
    char command = 'R';             // the request for each page: 'R' or 'W'
    const char* name = "Read";      // the line-error messages begin with it
    std::span<char> reply;          // the reply buffer
    // The address of the page to ask for (from the transfer's page list).
    std::function<std::uint16_t()> next_page;
    // Once the port is open, before the first request (may be empty).
    std::function<void()> on_open;
    // A reply is in the buffer: GOING asks for the next page.
    std::function<Step()> on_reply;
    // On every turn, after the reply check (may be empty).
    std::function<void()> each_turn;
    // When the transfer ends short: a line added under its message, or shown
    // alone when it ended without one ("" or empty: none).
    std::function<std::string()> ended_note;
};

// Shows a message of the transfer under way in the error panel, with the
// procedure's ended_note under it.
void report(std::string_view text);

// After the front end's begin: the port opened, the turns until a reply
// ends the transfer, the line is lost, a line error or the front end stops
// it; then the front end's end and the port closed. True when a reply said
// DONE.
bool run_transfer(Frontend& fe, const Procedure& p);

// The read: every page of the read list into img, the image backup kept,
// then the front end's read_done. True when every page came and read_done
// took them.
bool read_image(Frontend& fe, image::Image& img);
// After a read: the dump, the check code, then the settings and the table.
// False after "Bad ROM Check Code!!" (nothing changed then).
bool finish_read(const image::Image& img, const image::PageList& pages);

// The write: the write image built from doc into img (dumped and backed
// up), its page list into pages, then sent page by page. True when the
// radio took every page.
bool write_image(Frontend& fe, const channel::Document& doc, image::Image& img, image::PageList& pages);

}  // namespace cloning
