#include "app/fleet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/cli.h"
#include "app/cli_transfer.h"
#include "os/printable.h"
#include "ui/panels.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The shortest time between two looks at the ports' reports, and between
// two draws of the table on a terminal: what comes meanwhile waits in the
// pipes, so that eight ports cost a few wake-ups a second, not one a page.
constexpr auto LOOK_GAP = std::chrono::milliseconds(50);
constexpr auto DRAW_GAP = std::chrono::milliseconds(100);

// One port and its process.
struct Member {
    std::string device;
    std::string shown;        // the device as the lines name it, control characters written out
    pid_t pid = -1;
    int fd = -1;              // the read end of its report pipe, -1 once it ended
    std::string partial;      // a report line not yet complete
    std::string state = "starting";
    std::string last_message;
    int wait_status = 0;
    bool running = false;
    std::string printed_kind; // what the plain lines last said of it
    int printed_tenth = -1;
};

// The first word of a state ("writing"), and the tenth of the way of a
// "... page N of M" state (-1 for another).
std::string kind_of(const std::string& state) { return state.substr(0, state.find(' ')); }

int tenth_of(const std::string& state)
{
    int n = 0, m = 0;
    std::size_t at = state.find(" page ");
    if (at == std::string::npos || std::sscanf(state.c_str() + at, " page %d of %d", &n, &m) != 2 || m <= 0) return -1;
    return n * 10 / m;
}

// Standard error as the fleet shows itself on it.
class Display {
public:
    explicit Display(std::vector<Member>& members) : members_(members), tty_(::isatty(2) == 1)
    {
        for (const Member& m : members_) width_ = std::max(width_, m.shown.size());
    }

    void message(const Member& m, const std::string& text)
    {
        clear_table();
        put(m.shown + ": " + text + "\n");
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
        winsize ws{};
        std::size_t cols = ::ioctl(2, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 ? ws.ws_col - 1u : 79u;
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
        std::size_t done = 0;
        for (const Member& m : members_) done += m.state == "done";
        std::string out = ui::format("Summary: %zu of %zu radios %s\n", done, members_.size(), done_text.c_str());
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
        put(ui::format("\x1b[%zuA\r\x1b[J", drawn_));
        drawn_ = 0;
    }
    static void put(const std::string& s)
    {
        std::fwrite(s.data(), 1, s.size(), stderr);
        std::fflush(stderr);
    }

    std::vector<Member>& members_;
    bool tty_;
    std::size_t width_ = 0;
    std::size_t drawn_ = 0;  // lines of the table on the screen below the messages
    bool dirty_ = true;
    Clock::time_point drawn_at_{};
};

// Starts the process of member i; false when it could not be.
bool start(std::vector<Member>& members, std::size_t i, const PortJob& job)
{
    Member& m = members[i];
    int report[2];
    if (::pipe(report) != 0) return false;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        // The port's process: its reports go to the pipe, and it stops its
        // transfer cleanly when the parent goes.
        for (const Member& other : members)
            if (other.fd >= 0) ::close(other.fd);
        ::close(report[0]);
        ::dup2(report[1], 2);
        ::close(report[1]);
        ::signal(SIGPIPE, SIG_IGN);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int status = EXIT_FAILED;
        if (::getppid() == parent) {
            report_to_fleet();
            try {
                status = job(m.device);
            } catch (const std::exception& e) {
                say(std::string("the transfer stopped: ") + e.what());
            }
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(report[1]);
    ::fcntl(report[0], F_SETFL, ::fcntl(report[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    m.pid = pid;
    m.fd = report[0];
    m.running = true;
    m.state = "waiting for the radio";
    return true;
}

// Takes what member's process reported; false at the end of its reports.
bool take_reports(Member& m, Display& display)
{
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(m.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN;
        if (n == 0) return false;
        m.partial.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = m.partial.find('\n')) != std::string::npos;) {
            std::string line = m.partial.substr(0, nl);
            m.partial.erase(0, nl + 1);
            if (!line.empty() && line[0] == STATE_MARK) {
                m.state = line.substr(1);
                display.state_changed(m);
            } else if (!line.empty()) {
                m.last_message = line;
                display.message(m, line);
            }
        }
    }
}

void finish(Member& m, Display& display)
{
    if (!m.partial.empty()) {
        m.last_message = m.partial;
        display.message(m, m.partial);
        m.partial.clear();
    }
    ::close(m.fd);
    m.fd = -1;
    while (::waitpid(m.pid, &m.wait_status, 0) < 0 && errno == EINTR) {
    }
    m.running = false;
    m.state = port_outcome(m.wait_status, m.last_message);
    display.state_changed(m);
}

}  // namespace

std::string port_outcome(int wait_status, const std::string& last_message)
{
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) return "done";
    if (WIFSIGNALED(wait_status))
        return ui::format("failed: its process ended by signal %d (%s)", WTERMSIG(wait_status),
                          ::strsignal(WTERMSIG(wait_status)));
    if (!last_message.empty()) return "failed: " + last_message;
    return ui::format("failed with exit status %d", WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1);
}

int run_fleet(const std::vector<std::string>& devices, const PortJob& job, const std::string& done_text)
{
    std::vector<Member> members(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        members[i].device = devices[i];
        members[i].shown = os::printable(devices[i]);
    }
    InterruptGuard guard;
    Display display(members);
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!start(members, i, job)) {
            members[i].state = ui::format("failed: its process could not be started (%s)", std::strerror(errno));
            members[i].wait_status = -1;
        }
    display.draw(true);

    bool forwarded = false;
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Member*> of;
        for (Member& m : members)
            if (m.fd >= 0) {
                fds.push_back({m.fd, POLLIN, 0});
                of.push_back(&m);
            }
        if (fds.empty()) break;
        fds.push_back({guard.fd(), POLLIN, 0});
        auto wait = display.draw(false);
        int timeout = wait == Clock::duration::max()
                          ? -1
                          : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1;
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (guard.interrupted() && !forwarded) {
            // Each port's process stops its transfer and closes its port.
            forwarded = true;
            for (const Member& m : members)
                if (m.running) ::kill(m.pid, SIGTERM);
        }
        if (fds.back().revents & POLLIN) {
            char drain[64];
            while (::read(guard.fd(), drain, sizeof drain) > 0) {
            }
        }
        for (std::size_t k = 0; k + 1 < fds.size(); ++k)
            if (fds[k].revents & (POLLIN | POLLHUP | POLLERR))
                if (!take_reports(*of[k], display)) finish(*of[k], display);
        std::this_thread::sleep_for(LOOK_GAP);
    }
    display.summary(done_text);
    for (const Member& m : members)
        if (m.state != "done") return EXIT_FAILED;
    return EXIT_DONE;
}

}  // namespace app
