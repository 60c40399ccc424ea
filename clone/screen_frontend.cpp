/*
 * Runs a radio read or write behind the screens' dialogs and turns its outcome into a
 * TransferResult. read_all and write_all each build a front end and a Transfer, start it and let
 * on_screen run it; the Transfer then calls back into ScreenFrontend for the question, progress,
 * silence and errors. The callbacks share the open dialog, the time of the last byte and the
 * greatest fraction shown.
 */
#include "clone/screen_frontend.h"

#include <algorithm>
#include <chrono>

#include "clone/clone.h"
#include "channel/document.h"
#include "os/printable.h"
#include "program/paths.h"
#include "program/status_box.h"
#include "serial/port.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace cloning {

namespace {

long steady_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::function<long()> transfer_clock = steady_ms;

void reset_transfer_clock() { transfer_clock = steady_ms; }

namespace {

// A transfer from the Radio menu with the screens' front end.
TransferResult on_screen(ScreenFrontend& fe, Transfer& t, bool started)
{
    // A start that failed is not run. If the question was answered Yes, as when the port did not
    // open, it still counts as CUT_SHORT rather than DECLINED.
    bool complete = started && t.run();
    if (!t.confirmed()) return {};
    return {complete ? TransferResult::DONE : TransferResult::CUT_SHORT, t.sent(), fe.note()};
}

}  // namespace

ReadResult read_all(int com_port)
{
    ScreenFrontend fe(com_port);
    Transfer t(fe, program::com_device(com_port), serial::test_port());
    ReadResult r;
    // Only the base part of r is assigned here; radio stays unset unless the read is DONE.
    static_cast<TransferResult&>(r) = on_screen(fe, t, t.start_read());
    if (r.end == TransferResult::DONE) r.radio = std::move(fe.decoded());
    return r;
}

TransferResult write_all(const channel::Document& doc, int com_port)
{
    ScreenFrontend fe(com_port);
    Transfer t(fe, program::com_device(com_port), serial::test_port());
    return on_screen(fe, t, t.start_write(doc));
}

bool ScreenFrontend::confirm()
{
    return ui::confirmation_panel(8, CLONE_CONFIRMATION);
}

void ScreenFrontend::begin(const char* title)
{
    // The read shows its first page text at once; the write its first turn.
    progress_.emplace(create_progress(title, std::string_view(title) == "READ"));
    // Silence counts from here, so advice comes even if the radio never sends a byte.
    heard_at_ = transfer_clock();
    shown_ = 0;
    ui::refresh();
}

void ScreenFrontend::end()
{
    if (progress_) remove_progress(*progress_);
    progress_.reset();
}

void ScreenFrontend::read_page(int count, int last)
{
    put_page(*progress_, "     Reading Page %3.3d ...     ", count);
    // The last reply of 50 draws 49/50, which is 98%.
    if (count > 5) put_progress(count - 1, last);
    ui::refresh();
}

void ScreenFrontend::write_page(int count, int last)
{
    put_page(*progress_, "     Writing Page %3.3d ...     ", count);
    put_progress(count - 1, last);
    ui::refresh();
}

void ScreenFrontend::put_progress(int done, int last)
{
    // The pages to go may grow (a lock area that came late lists the
    // channels); what the dialog shows does not shrink.
    shown_ = std::max(shown_, progress_fraction(done, last));
    put_fraction(*progress_, shown_);
}

void ScreenFrontend::line_heard(bool bytes, const std::string& device)
{
    if (!progress_) return;
    long now = transfer_clock();
    if (bytes) {
        heard_at_ = now;
        if (progress_->advice) {
            remove_advice(*progress_);
            ui::refresh();
        }
    } else if (!progress_->advice && now - heard_at_ >= NO_ANSWER_MS) {
        put_advice(*progress_, "No answer from the radio on " + ui::shorten(os::printable(device), 30) +
                                   ". Check the cable and the cloning mode; any key stops.");
        ui::refresh();
    }
}

int ScreenFrontend::turn_limit_ms() const
{
    // Once advice is up there is nothing left to time, so the turn may sleep without limit.
    if (!progress_ || progress_->advice) return -1;
    long left = NO_ANSWER_MS - (transfer_clock() - heard_at_);
    // 1200 ms after the last byte this gives 3800, waking the turn just when line_heard is due to
    // put the advice. An overdue wait must become 0, since the transfer takes a negative limit as
    // none.
    return static_cast<int>(std::clamp(left, 0L, NO_ANSWER_MS));
}

int ScreenFrontend::stop_fd() const { return ui::terminal().input_fd(); }

void ScreenFrontend::message(const std::string& text) { ui::error_panel(text); }

bool ScreenFrontend::read_done(const image::Image& img, const image::PageList& pages)
{
    // finish_read shows its messages through this object; an empty result makes the transfer end
    // short and leaves the STATUS box as it was.
    decoded_ = finish_read(*this, img, pages);
    if (!decoded_) return false;
    program::update_status(decoded_->document.settings, com_port_);
    return true;
}

}  // namespace cloning
