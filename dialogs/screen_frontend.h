// The screens' side of a clone transfer: the confirmation panel, the
// progress dialog, the error panels, and any key to end it. read_all and
// write_all run the transfers with it.
#pragma once

#include <optional>

#include "clone/clock.h"
#include "clone/transfer.h"
#include "dialogs/progress.h"

namespace dialogs {

// What a read's image is for: taken into the table (the Radio menu's Read:
// decoded, its findings in panels, the STATUS box redrawn), compared with
// the table (decoded and its findings shown; the table and the STATUS box
// stay), or read back after a write (kept as it came, for the caller).
enum class ReadFor { TAKE, COMPARE, READ_BACK };

class ScreenFrontend : public cloning::Frontend {
public:
    // com_port: the COM port (1 or 2) the STATUS box names after a read;
    // clock: what the radio's silence is counted by.
    explicit ScreenFrontend(int com_port = 1, cloning::Clock clock = cloning::steady_ms)
        : com_port_(com_port), clock_(std::move(clock))
    {
    }
    void read_for(ReadFor r) { read_for_ = r; }
    // The cloning-mode question was answered Yes before an earlier transfer
    // of the same job: confirm() asks nothing.
    void question_answered() { answered_ = true; }

    bool confirm() override;
    void begin(const char* title) override;
    void end() override;
    void read_page(int count, int last) override;
    void write_page(int count, int last) override;
    void backup_kept(const std::string&, const std::string&) override {}  // silent, as the dumps
    void message(const std::string& text) override;
    os::Waitable stop_waitable() const override;
    // Whether a key was pressed since the last turn; the key is discarded,
    // and so is what the mouse did, which stops nothing.
    bool stop(bool stop_ready) override;
    // The image decoded (its findings in panels while the dialog is up) and
    // the STATUS box, as read_for says.
    bool read_done(const image::Image& img, const image::PageList& pages) override;
    // After NO_ANSWER_MS without a byte the dialog says what to check; the
    // advice goes when bytes come again. The transfer waits on either way.
    void line_heard(bool bytes, const std::string& device) override;
    int turn_limit_ms() const override;
    // Kept for the message line after the transfer (a key that stopped the
    // write shows no panel).
    void ended_with_note(const std::string& note, bool) override { note_ = note; }
    const std::string& note() const { return note_; }
    // What read_done decoded.
    std::optional<image::Decoded>& decoded() { return decoded_; }

private:
    // The bar and percentage of done / last, never below what was shown.
    void put_progress(int done, int last);
    int com_port_;
    cloning::Clock clock_;
    ReadFor read_for_ = ReadFor::TAKE;
    bool answered_ = false;
    std::optional<Progress> progress_;
    long heard_at_ = 0;  // when the radio last sent a byte (or the transfer began)
    float shown_ = 0;    // the greatest fraction shown
    bool key_soon_ = false;  // the keyboard stirred without giving a key yet
    std::string note_;
    std::optional<image::Decoded> decoded_;
};

}  // namespace dialogs
