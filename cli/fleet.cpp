#include "cli/fleet.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/cli.h"
#include "cli/cli_output.h"
#include "cli/cli_transfer.h"
#include "cli/fleet_stage.h"
#include "os/printable.h"
#include "os/standard_streams.h"
#include "os/wait_set.h"
#include "text/format.h"

namespace cli {

namespace {

using Clock = std::chrono::steady_clock;

// The shortest time between two draws of the table on a terminal.
constexpr auto DRAW_GAP = std::chrono::milliseconds(100);

// One port and its job.
struct Member {
    std::string device;
    std::string shown;        // the device as the lines name it, control characters written out
    std::unique_ptr<PortJob> job;
    cloning::Transfer* transfer = nullptr;  // the job's transfer under way
    bool polled = false;                    // its transfer waits on its line (or its time)
    bool turn_due = true;                   // its transfer takes a turn: its line or its time came
    os::WaitEntry line;                     // what its transfer waits on
    Clock::time_point due = Clock::time_point::max();  // when its transfer wants a turn without its line
    os::Waitable watched = os::NO_WAITABLE;  // its line as the wait set holds it
    std::uint32_t watched_key = 0;           // and under which key
    short watched_events = 0;
    bool polled_alone = false;              // its line is polled on its own, not in the wait set
    std::string state = "starting";
    std::string last_message;  // what last went wrong, as the summary gives it
    std::vector<TransferMark> ran;  // its transfers that ended
    std::string backup;             // the image backup of its write, else of its read
    PortStage stage;                // once its job is over
    bool running = false;
    std::string printed_kind; // what the plain lines last said of it
    int printed_tenth = -1;
};

// The first word of a state ("writing"), and the tenth of the way of a
// "... N of M" state ("writing page 3 of 12", "reading channel 2 of 5"; -1
// for another).
std::string kind_of(const std::string& state) { return state.substr(0, state.find(' ')); }

int tenth_of(const std::string& state)
{
    int n = 0, m = 0;
    std::size_t of = state.find(" of "), at = of == std::string::npos ? of : state.rfind(' ', of - 1);
    if (at == std::string::npos || std::sscanf(state.c_str() + at, " %d of %d", &n, &m) != 2 || m <= 0) return -1;
    return n * 10 / m;
}

// The ports whose radio was done.
std::size_t succeeded(const std::vector<Member>& members)
{
    return static_cast<std::size_t>(
        std::count_if(members.begin(), members.end(), [](const Member& m) { return m.stage.stage == Stage::DONE; }));
}

// Standard error as the fleet shows itself on it.
class Display {
public:
    explicit Display(std::vector<Member>& members) : members_(members), tty_(os::draws_in_place(os::Stream::error))
    {
        for (const Member& m : members_) width_ = std::max(width_, m.shown.size());
    }

    // A message of a port: each of its lines with the device in front.
    void message(Member& m, std::string_view text)
    {
        clear_table();
        std::string out;
        for (std::size_t pos = 0; pos <= text.size();) {
            std::size_t nl = std::min(text.find('\n', pos), text.size());
            std::string line = os::printable(text.substr(pos, nl - pos));
            pos = nl + 1;
            if (line.empty()) continue;
            // The stage a cut write reached says that the radio holds part
            // of the new table; the reason is what ended it.
            if (line != cloning::PARTIAL_WRITE_NOTE) m.last_message = line;
            out += m.shown + ": " + line + "\n";
        }
        put(out);
        dirty_ = true;
    }

    void state_changed(Member& m)
    {
        dirty_ = true;
        if (tty_) return;
        // Plain lines: when what the port does changes, and at each tenth.
        std::string kind = kind_of(m.state);
        int tenth = tenth_of(m.state);
        if (kind == m.printed_kind && tenth == m.printed_tenth) return;
        m.printed_kind = kind;
        m.printed_tenth = tenth;
        put(m.shown + ": " + m.state + "\n");
    }

    // Draws the table when it changed and the last draw is long enough ago
    // (or now, with force); the time until the next draw is due otherwise.
    Clock::duration draw(bool force)
    {
        if (!tty_ || !dirty_) return Clock::duration::max();
        auto now = Clock::now();
        if (!force && now - drawn_at_ < DRAW_GAP) return drawn_at_ + DRAW_GAP - now;
        clear_table();
        int width = os::terminal_columns(os::Stream::error);
        std::size_t cols = width > 1 ? static_cast<std::size_t>(width) - 1u : 79u;
        std::string out;
        for (const Member& m : members_) {
            std::string line = row(m);
            if (line.size() > cols) line.resize(cols);  // a wrapped line would throw the redraw off
            out += line + "\n";
        }
        put(out);
        drawn_ = members_.size();
        drawn_at_ = now;
        dirty_ = false;
        return Clock::duration::max();
    }

    void summary(const std::string& done_text)
    {
        clear_table();  // the summary takes the table's place
        std::string out =
            text::format("Summary: %zu of %zu radios %s\n", succeeded(members_), members_.size(), done_text.c_str());
        for (const Member& m : members_) out += row(m) + "\n";
        put(out);
    }

private:
    // A port's line of the table and of the summary: its device, padded to
    // the longest, and its state.
    std::string row(const Member& m) const
    {
        return "  " + m.shown + std::string(width_ - m.shown.size(), ' ') + "  " + m.state;
    }
    // On a terminal: the cursor back to the first line of the table, which
    // is cleared.
    void clear_table()
    {
        if (!tty_ || drawn_ == 0) return;
        put(text::format("\x1b[%zuA\r\x1b[J", drawn_));
        drawn_ = 0;
    }
    static void put(const std::string& s) { os::write_text(stderr, s); }

    std::vector<Member>& members_;
    bool tty_;
    std::size_t width_ = 0;
    std::size_t drawn_ = 0;  // lines of the table on the screen below the messages
    bool dirty_ = true;
    Clock::time_point drawn_at_{};
};

// The lines of the members whose port is open, each in the kernel's wait set
// from its first turn until its transfer ends, so that a wake costs what is
// ready and not the whole fleet. A port still opening (a network port's
// connect, which may change its descriptor) is polled on its own.
class Waits {
public:
    os::WaitSet& set() { return set_; }

    // Whether m's line is in the set after its transfer's request for this
    // turn (m.line).
    bool watch(Member& m, std::uint32_t index)
    {
        bool wanted = m.polled && m.line.what != os::NO_WAITABLE && m.transfer->opened();
        if (!wanted) {
            forget(m);
            return false;
        }
        if (m.watched == m.line.what && m.watched_events == m.line.events) return true;
        if (m.watched != m.line.what) forget(m);
        if (!set_.watch(index, m.line.what, m.line.events)) return false;  // polled on its own
        m.watched = m.line.what;
        m.watched_key = index;
        m.watched_events = m.line.events;
        return true;
    }

    // m's line out of the set, before its transfer closes it.
    void forget(Member& m)
    {
        if (m.watched != os::NO_WAITABLE) set_.forget(m.watched_key, m.watched);
        m.watched = os::NO_WAITABLE;
        m.watched_events = 0;
    }

private:
    os::WaitSet set_;
};

// The job of m is over with status: the stage its radio reached.
void job_over(Member& m, Display& display, int status, const std::string& done_text)
{
    m.transfer = nullptr;
    m.running = false;
    m.stage = port_stage(m.ran, status, done_text);
    m.state = port_outcome(m.stage, m.last_message);
    display.state_changed(m);
}

// Takes the next transfer of m's job, as long as the job has one; when it
// has none, the port's outcome.
void next_transfer(Member& m, Display& display, const std::string& done_text)
{
    try {
        m.transfer = m.job->next();
    } catch (const std::exception& e) {
        display.message(m, std::string("the transfer stopped: ") + e.what());
        job_over(m, display, EXIT_FAILED, done_text);
        return;
    }
    if (!m.transfer) job_over(m, display, m.job->status(), done_text);
}

// The transfer of m has ended: it finishes, and the job goes on.
void transfer_ended(Member& m, Display& display, Waits& waits, const std::string& done_text)
{
    waits.forget(m);
    m.transfer->finish();
    // A port that never came open started nothing, as one that failed at once.
    if (m.transfer->opened()) m.ran.push_back(mark_of(*m.transfer));
    if (!m.transfer->backup().empty() && (m.backup.empty() || m.transfer->writes())) m.backup = m.transfer->backup();
    next_transfer(m, display, done_text);
}

// The summary as one JSON document.
std::string fleet_json(const std::vector<Member>& members, const SummaryRun& run, bool interrupted)
{
    std::vector<RadioSummary> radios;
    for (const Member& m : members) {
        const PortStage& s = m.stage;
        RadioSummary r;
        r.port = m.device;
        if (auto f = run.files.find(m.device); f != run.files.end()) r.file = f->second;
        r.stage = stage_name(s.stage);
        PageCounts pages = page_counts(m.ran);
        r.pages_written = pages.written;
        r.pages = pages.pages;
        r.pages_read = pages.read;
        r.partial = s.partial;
        r.backup = m.backup;
        if (s.stage != Stage::DONE) {
            r.outcome = Outcome::FAILED;
            r.message = m.last_message.empty() ? s.text : m.last_message;
        } else if (run.command == "read") {
            r.outcome = Outcome::READ;
        } else {
            r.outcome = !pages.wrote ? Outcome::UNCHANGED : run.verify ? Outcome::VERIFIED : Outcome::WRITTEN;
        }
        radios.push_back(std::move(r));
    }
    return summary_json(run, radios, interrupted ? "interrupted" : "done");
}

}  // namespace

TransferMark mark_of(const cloning::Transfer& t)
{
    const image::PageList& pages = t.pages();
    return t.writes() ? TransferMark{true, t.complete(), t.answered(), t.stored(), pages.write_last, true}
                      : TransferMark{false, t.complete(), t.answered(), t.sent(), pages.read_last,
                                     pages.channel_pages_listed()};
}


std::string port_outcome(const PortStage& stage, const std::string& reason)
{
    if (stage.stage == Stage::DONE || reason.empty()) return stage.text;
    return stage.text + ": " + reason;
}

int run_fleet(const std::vector<std::string>& devices, const JobFor& job, const std::string& done_text,
              const std::optional<SummaryRun>& json)
{
    std::vector<Member> members(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        members[i].device = devices[i];
        members[i].shown = os::printable(devices[i]);
    }
    InterruptGuard guard;
    Display display(members);
    for (Member& m : members) {
        Voice voice{[&display, &m](std::string_view text) { display.message(m, text); },
                    [&display, &m](const std::string& state) {
                        m.state = state;
                        display.state_changed(m);
                    }};
        m.job = job(m.device, guard, std::move(voice));
        m.running = true;
        m.state = "waiting for the radio";
    }
    display.draw(true);
    for (Member& m : members) next_transfer(m, display, done_text);

    Waits waits;
    std::vector<os::WaitEntry> extra;  // the lines polled on their own, then the stop
    std::vector<std::size_t> own;      // the members of extra's lines
    std::vector<os::WaitSet::Ready> ready;
    // The members that take a turn, and the times the others want one
    // (earliest first; an entry whose member has since taken a turn is
    // passed over).
    std::vector<std::size_t> turn(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) turn[i] = i;
    using Due = std::pair<Clock::time_point, std::size_t>;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> dues;
    std::size_t waiting = 0;   // the members whose transfer waits
    std::size_t lineless = 0;  // of them, those without a line to wait on
    std::size_t alone = 0;     // of them, those whose line is polled on its own
    for (;;) {
        // Each transfer that took a turn sends its request and says what it
        // waits on and how long it may wait; the others wait on as before.
        auto now = Clock::now();
        for (std::size_t i : turn) {
            Member& m = members[i];
            if (!m.turn_due) continue;
            m.turn_due = false;
            waiting -= m.polled;
            lineless -= m.polled && m.line.what == os::NO_WAITABLE;
            m.polled = false;
            m.due = Clock::time_point::max();
            while (m.transfer) {
                int wait = -1;
                if (m.transfer->before_wait(m.line, wait)) {
                    m.polled = true;
                    if (wait >= 0) {
                        m.due = now + std::chrono::milliseconds(wait);
                        dues.push({m.due, i});
                    }
                    break;
                }
                transfer_ended(m, display, waits, done_text);
            }
            waiting += m.polled;
            lineless += m.polled && m.line.what == os::NO_WAITABLE;
            alone -= m.polled_alone;
            m.polled_alone =
                !waits.watch(m, static_cast<std::uint32_t>(i)) && m.polled && m.line.what != os::NO_WAITABLE;
            alone += m.polled_alone;
        }
        if (waiting == 0) break;
        extra.clear();
        own.clear();
        for (std::size_t i = 0; alone > 0 && i < members.size(); ++i) {
            Member& m = members[i];
            if (m.polled_alone) {
                extra.push_back(m.line);
                own.push_back(i);
            }
        }
        extra.push_back(os::WaitEntry{guard.waitable(), os::WAIT_IN, 0});
        auto stale = [&members](const Due& d) { return !members[d.second].polled || members[d.second].due != d.first; };
        while (!dues.empty() && stale(dues.top())) dues.pop();
        int timeout = -1;
        if (!dues.empty()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(dues.top().first - now).count();
            timeout = static_cast<int>(std::clamp<decltype(left)>(left, 0, 24 * 3600 * 1000));
        }
        auto draw_wait = display.draw(false);
        if (draw_wait != Clock::duration::max()) {
            int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(draw_wait).count()) + 1;
            if (timeout < 0 || ms < timeout) timeout = ms;
        }
        int r = waits.set().wait(extra, timeout, ready);
        turn.clear();
        if (r < 0 && errno != EINTR) {
            std::string reason = std::string("wait: ") + std::strerror(errno);
            for (std::size_t i = 0; i < members.size(); ++i) {
                Member& m = members[i];
                if (!m.polled) continue;
                m.transfer->abort(reason);
                transfer_ended(m, display, waits, done_text);
                m.turn_due = true;
                turn.push_back(i);
            }
            continue;
        }
        bool stop_ready = r > 0 && (extra.back().revents & (os::WAIT_IN | os::WAIT_HUP | os::WAIT_ERR));
        // A transfer takes its turn when its line was heard, its time came,
        // the stop was asked for, or it has no line to wait on.
        auto take = [&](std::size_t i) {
            Member& m = members[i];
            if (!m.polled || m.turn_due) return;
            short revents = m.line.revents;
            m.line.revents = 0;
            m.turn_due = true;
            turn.push_back(i);
            if (m.transfer->after_wait(revents, stop_ready) != cloning::Step::GOING)
                transfer_ended(m, display, waits, done_text);
        };
        for (const os::WaitSet::Ready& got : ready) members[got.key].line.revents = got.revents;
        for (const os::WaitSet::Ready& got : ready) take(got.key);
        for (std::size_t k = 0; k < own.size(); ++k) {
            members[own[k]].line.revents = r > 0 ? extra[k].revents : 0;
            if (members[own[k]].line.revents) take(own[k]);
        }
        now = Clock::now();
        if (stop_ready || lineless > 0)
            for (std::size_t i = 0; i < members.size(); ++i) {
                const Member& m = members[i];
                if (stop_ready || (m.polled && m.line.what == os::NO_WAITABLE)) take(i);
            }
        while (!dues.empty() && dues.top().first <= now) {
            std::size_t i = dues.top().second;
            bool current = !stale(dues.top());
            dues.pop();
            if (current) take(i);
        }
    }
    display.summary(done_text);
    if (json && !print_out(fleet_json(members, *json, guard.interrupted()))) return EXIT_FAILED;
    return succeeded(members) == members.size() ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace cli
