/*
 * Runs clone transfers with the screen as their front end. read_all and write_all each build a
 * ScreenFrontend and a Transfer that reports back to it, and on_screen turns the outcome into a
 * TransferResult. begin must come before read_page and write_page, which use the dialog unchecked.
 * line_heard, turn_limit_ms and stop share the time of the last byte and the key state to decide
 * when advice appears and how long a turn may wait.
 */
#include "dialogs/screen_frontend.h"

#include <algorithm>
#include <chrono>

#include "channel/document.h"
#include "clone/clock.h"
#include "dialogs/radio_transfers.h"
#include "dialogs/status_box.h"
#include "os/printable.h"
#include "serial/port.h"
#include "text/shown_name.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace dialogs {

using namespace cloning;

namespace {

// How long to wait for a key sequence the keyboard has begun.
constexpr int KEY_SEQUENCE_MS = 30;

}  // namespace

namespace {

// A transfer from the Radio menu with the screens' front end.
TransferResult on_screen(ScreenFrontend& fe, Transfer& t, bool started)
{
    bool complete = started && t.run();
    // Without a confirmation the default result stands: DECLINED, nothing sent. A confirmed
    // transfer that failed to start counts as CUT_SHORT.
    if (!t.confirmed()) return {};
    return {complete ? TransferResult::DONE : TransferResult::CUT_SHORT, t.sent(), fe.note()};
}

}  // namespace

ReadResult read_all(int com_port, const std::string& device, const RadioLine& line)
{
    ScreenFrontend fe(com_port, line.clock);
    cloning::Transfer t(fe, device, line.port);
    ReadResult r;
    // Only the base part of r is assigned here; radio stays empty unless the transfer is DONE.
    static_cast<TransferResult&>(r) = on_screen(fe, t, t.start_read());
    if (r.end == TransferResult::DONE) r.radio = std::move(fe.decoded());
    return r;
}

TransferResult write_all(const channel::Document& doc, int com_port, const std::string& device,
                         const RadioLine& line)
{
    ScreenFrontend fe(com_port, line.clock);
    cloning::Transfer t(fe, device, line.port);
    return on_screen(fe, t, t.start_write(doc));
}

bool ScreenFrontend::confirm()
{
    return answered_ || ui::confirmation_panel(8, cloning::CLONE_CONFIRMATION);
}

void ScreenFrontend::begin(const char* title)
{
    key_soon_ = false;
    // The read shows its first page text at once; the write its first turn.
    progress_.emplace(create_progress(title, std::string_view(title) == "READ"));
    // Silence is counted from the opening of the dialog; a stale time would bring up the advice at
    // once.
    heard_at_ = clock_();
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
    // The bar stays still through page 5. Page 6 is the first to move it, to 5 / last, because the
    // page being read is not yet done.
    if (count > 5) put_progress(count - 1, last);
    ui::refresh();
}

void ScreenFrontend::write_page(int count, int last)
{
    put_page(*progress_, "     Writing Page %3.3d ...     ", count);
    put_progress(count - 1, last);
    ui::refresh();
}

// If 50 of 100 is shown and last then grows to 200, 60 of 200 would be 0.3, but the bar stays at
// 0.5.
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
    long now = clock_();
    if (bytes) {
        heard_at_ = now;
        if (progress_->advice) {
            remove_advice(*progress_);
            ui::refresh();
        }
    } else if (!progress_->advice && now - heard_at_ >= cloning::NO_ANSWER_MS) {
        put_advice(*progress_, "No answer from the radio on " + text::shorten(os::printable(device), 30) +
                                   ". Check the cable and the cloning mode; any key stops.");
        ui::refresh();
    }
}

int ScreenFrontend::turn_limit_ms() const
{
    // This comes first so that a key sequence already begun is looked at again soon, even while
    // the advice is up.
    if (key_soon_) return KEY_SEQUENCE_MS;
    if (!progress_ || progress_->advice) return -1;
    long left = cloning::NO_ANSWER_MS - (clock_() - heard_at_);
    // The lower limit matters: an overdue advice gives 0, a turn that ends at once, and not a
    // negative number that could pass for the -1 above.
    return static_cast<int>(std::clamp(left, 0L, cloning::NO_ANSWER_MS));
}

bool ScreenFrontend::stop(bool stop_ready)
{
    // With a waitable to go by, the keyboard is polled only when it is ready or a sequence was
    // pending from the last turn; without one it is polled on every call.
    if (stop_waitable() != os::NO_WAITABLE && !stop_ready && !key_soon_) return false;
    std::optional<ui::Key> k;
    do k = ui::poll_key();
    while (k && *k == ui::key::MOUSE);
    // Input that gave no key may be the start of a sequence. The next call then polls even if
    // stop_ready is false, and clears the flag.
    key_soon_ = stop_ready && !k;
    return k.has_value();
}

os::Waitable ScreenFrontend::stop_waitable() const { return ui::terminal().input_waitable(); }

void ScreenFrontend::message(const std::string& text) { ui::error_panel(text); }

bool ScreenFrontend::read_done(const image::Image& img, const image::PageList& pages)
{
    // A read-back returns before decoding, so decoded_ is left as it was.
    if (read_for_ == ReadFor::READ_BACK) return true;
    decoded_ = finish_read(*this, img, pages);
    if (!decoded_) return false;
    if (read_for_ == ReadFor::TAKE) dialogs::update_status(decoded_->document.settings, com_port_);
    return true;
}

}  // namespace dialogs
