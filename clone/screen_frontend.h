// The screens' side of a clone transfer: the confirmation panel, the
// progress dialog, and any key to end it. read_all and write_all run the
// transfers with it.
#pragma once

#include <optional>

#include "clone/progress.h"
#include "clone/transfer.h"

namespace cloning {

class ScreenFrontend : public Frontend {
public:
    bool confirm() override;
    void begin(const char* title) override;
    void end() override;
    void read_page(int count, int last) override;
    void write_page(int count, int last) override;
    void backup_kept(const std::string&, const std::string&) override {}  // silent, as the dumps
    int stop_fd() const override;
    bool stop(TransferPort& port) override { return port.key_pressed(); }
    bool read_done(const image::Image& img, const image::PageList& pages) override;
    // After NO_ANSWER_MS without a byte the dialog says what to check; the
    // advice goes when bytes come again. The transfer waits on either way.
    void line_heard(bool bytes) override;
    int turn_limit_ms() const override;
    // Kept for the message line after the transfer (a key that stopped the
    // write shows no panel).
    void ended_with_note(const std::string& note, bool) override { note_ = note; }
    // The user answered Yes to the question before the transfer.
    bool confirmed() const { return confirmed_; }
    const std::string& note() const { return note_; }

private:
    // The bar and percentage of done / last, never below what was shown.
    void put_progress(int done, int last);
    std::optional<Progress> progress_;
    bool confirmed_ = false;
    long heard_at_ = 0;  // when the radio last sent a byte (or the transfer began)
    float shown_ = 0;    // the greatest fraction shown
    std::string note_;
};

}  // namespace cloning
