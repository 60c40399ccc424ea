/*
 * Shows a transfer as a bar redrawn in place, as sparse plain lines, or as short states for a
 * voice that takes them. begin resets the counts and picks the wording, and progress turns page
 * counts into text. line_heard, turn_limit_ms and stop share the times of the last bytes and the
 * last reply to decide on advice and time-out. An open bar has no newline yet, so backup_kept,
 * line_heard and stop call end before they speak.
 */
#include <algorithm>
#include <cstdio>

#include "cli/cli.h"
#include "cli/cli_transfer.h"
#include "clone/clock.h"
#include "image/layout.h"
#include "os/printable.h"
#include "os/standard_streams.h"
#include "program/paths.h"
#include "program/state.h"
#include "text/format.h"

namespace cli {

namespace {

constexpr int BAR_CELLS = 30;

}  // namespace

// The state function is left empty; progress tests it, and so goes on to the bar or the plain
// lines.
Voice plain_voice() { return Voice{[](std::string_view text) { say(text); }, {}}; }

// heard_at_ is set by calling clock_, so the class must declare clock_ before it: members are
// initialised in the order of their declaration, not of this list.
LineFrontend::LineFrontend(const InterruptGuard& guard, int timeout_s, bool decode, Voice voice,
                           cloning::Clock clock)
    : guard_(guard), timeout_s_(timeout_s), decode_(decode), voice_(std::move(voice)), clock_(std::move(clock)),
      tty_(os::draws_in_place(os::Stream::error)), heard_at_(clock_()), replied_at_(heard_at_)
{
}

void LineFrontend::begin(const char* title)
{
    bool reads = decode_ || reads_pages_;
    // A READ that neither decodes nor reads pages is shown as verifying; any other title is a
    // write.
    verb_ = std::string_view(title) != "READ" ? "Writing" : reads ? "Reading" : "Verifying";
    moving_ = std::string_view(title) != "READ" ? Moving::WRITE : reads ? Moving::READ : Moving::VERIFY;
    // -1 differs from any page count, so the first is shown. For the tenth, -1 also stands for "no
    // percentage", which is why shown_part_ has to be emptied as well.
    shown_count_ = shown_tenth_ = -1;
    shown_part_.clear();
    answered_ = advised_ = false;
    heard_at_ = replied_at_ = clock_();
    if (voice_.state) voice_.state("waiting for the radio");
}

void LineFrontend::replied()
{
    answered_ = true;
    // A reply moves both times, while bytes in line_heard move only heard_at_. Bytes that make up
    // no reply thus put off the advice but not the time-out.
    heard_at_ = replied_at_ = clock_();
}

void LineFrontend::end()
{
    if (line_open_) std::fputc('\n', stderr);
    line_open_ = false;
}

// A percent of -1 means that none can be given, and an empty text that there is nothing to show
// yet.
PageCount page_count(Moving moving, int count, int last, int written)
{
    switch (moving) {
    case Moving::READ: {
        if (count <= image::READ_FIXED_PAGES) return {text::format("settings page %d", count), -1};
        // Past the fixed pages the lock area is in: the channels are known.
        int n = count - image::READ_FIXED_PAGES, m = std::max(last - image::READ_FIXED_PAGES, n);
        // n is at least 1 here and m at least n, so the division is sound and the result stays
        // within 100: channel 30 of 40 gives 75.
        return {text::format("channel %d of %d", n, m), n * 100 / m};
    }
    case Moving::VERIFY: {
        // The first page is not counted, so a count of 1 gives no text. Taking the largest of the
        // three keeps n from passing m.
        int n = count - 1, m = std::max({written, last - 1, n});
        if (n <= 0) return {};
        return {text::format("page %d of %d", n, m), n * 100 / m};
    }
    case Moving::WRITE:
        break;
    }
    return {text::format("page %d of %d", count, last), last > 0 ? count * 100 / last : 0};
}

void LineFrontend::progress(int count, int last)
{
    if (count == shown_count_ || last <= 0) return;
    PageCount pc = page_count(moving_, count, last, written_);
    if (pc.what.empty()) return;
    // A write of some pages names them ("changed page 2 of 3").
    if (moving_ == Moving::WRITE) pc.what = text::format("%s %d of %d", noun_.c_str(), count, last);
    if (voice_.state) {
        // Until the radio answers, the state stays "waiting".
        if (!answered_) return;
        // Set only once the radio has answered, so a count that came during the wait is still
        // shown if it is reported again.
        shown_count_ = count;
        std::string verb = verb_;
        verb[0] = static_cast<char>(verb[0] - 'A' + 'a');
        voice_.state(verb + " " + pc.what);
        return;
    }
    shown_count_ = count;
    std::string line = verb_ + " " + pc.what;
    if (pc.percent >= 0) line += text::format(", %d%%", pc.percent);
    if (tty_) {
        if (pc.percent >= 0) {
            // Rounded down: 45 percent of 30 cells is 13 marks and 17 points.
            int cells = pc.percent * BAR_CELLS / 100;
            line += " [" + std::string(static_cast<std::size_t>(cells), '#') +
                    std::string(static_cast<std::size_t>(BAR_CELLS - cells), '.') + "]";
        }
        // The return goes back to the start of the line and the escape sequence clears what a
        // longer text left behind.
        os::write_text(stderr, "\r" + line + "\x1b[K");
        line_open_ = true;
        return;
    }
    // Plain lines: when the part of the way changes, at each tenth, and at
    // the end.
    std::string part = pc.what.substr(0, pc.what.find(' '));
    // 42 and 47 percent are both tenth 4, so the second says nothing. Settings pages have no
    // percentage and share -1, which gives one line for them unless the last page is reached.
    int tenth = pc.percent < 0 ? -1 : pc.percent / 10;
    if (part != shown_part_ || tenth != shown_tenth_ || count == last) {
        shown_part_ = part;
        shown_tenth_ = tenth;
        voice_.say(line);
    }
}

void LineFrontend::backup_kept(const std::string& path, const std::string& reason)
{
    end();
    backup_ = path;
    voice_.say(path.empty() ? "No image backup: " + reason : "Image backup: " + path);
}

bool LineFrontend::advice_due() const
{
    // A fleet shows "waiting for the radio" instead; a time-out that comes
    // first says all there is to say.
    return !advised_ && !voice_.state && (timeout_s_ <= 0 || timeout_s_ * 1000L > cloning::NO_ANSWER_MS);
}

void LineFrontend::line_heard(bool bytes, const std::string& device)
{
    long now = clock_();
    // Kept for stop, which is not told the device but names it in its message.
    device_ = device;
    if (bytes) {
        heard_at_ = now;
    } else if (advice_due() && now - heard_at_ >= cloning::NO_ANSWER_MS) {
        advised_ = true;
        end();
        voice_.say("No answer from the radio on " + os::printable(device) +
                   ". Check the cable and the cloning mode; Ctrl-C stops.");
    }
}

void LineFrontend::message(const std::string& text) { voice_.say(text); }

// Gives the milliseconds until the advice or the time-out falls due, whichever is sooner, or -1
// when neither is pending. With a time-out of 3 seconds, a reply 1000 ms ago and no advice due, it
// gives 2001.
int LineFrontend::turn_limit_ms() const
{
    long now = clock_();
    long limit = -1;
    if (advice_due()) limit = std::max(0L, cloning::NO_ANSWER_MS - (now - heard_at_));
    if (timeout_s_ > 0) {
        // one more millisecond, so that the turn ends past the time-out
        long left = std::max(0L, timeout_s_ * 1000L - (now - replied_at_)) + 1;
        limit = limit < 0 ? left : std::min(limit, left);
    }
    return static_cast<int>(limit);
}

bool LineFrontend::stop(bool)
{
    if (guard_.interrupted()) {
        end();
        voice_.say("Interrupted: the transfer was stopped and the port closed");
        return true;
    }
    // Measured from the last reply, so stray bytes on the line do not prolong the wait.
    if (timeout_s_ > 0 && clock_() - replied_at_ >= timeout_s_ * 1000L) {
        end();
        // A time-out shorter than the wait for the advice still gives it.
        if (!advised_ && !voice_.state && !device_.empty())
            voice_.say("No answer from the radio on " + os::printable(device_) +
                       ". Check the cable and the cloning mode.");
        voice_.say(text::format("No answer from the radio in %d second%s", timeout_s_, timeout_s_ == 1 ? "" : "s"));
        return true;
    }
    return false;
}

bool LineFrontend::read_done(const image::Image& img, const image::PageList& pages)
{
    end();
    if (!decode_) return true;
    // An empty result makes the read fail, even though its pages all arrived; a good one stays in
    // decoded_.
    decoded_ = cloning::finish_read(*this, img, pages);
    return decoded_.has_value();
}

}  // namespace cli
