// eep-sim: a radio in cloning mode behind a pseudo-terminal, for trying the
// tool and for its tests.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "sim/line.h"
#include "sim/options.h"
#include "sim/radio.h"
#include "sim/store.h"

namespace {

// Set by the signal handler, the hang-up fault and a failed send. The handler does no more than
// this, so closing, unlinking and saving run in ordinary code after the loop.
volatile std::sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

}  // namespace

int main(int argc, char** argv)
{
    sim::Options opt;
    if (std::string why = sim::parse_options(argc, argv, opt); !why.empty()) {
        std::fprintf(stderr, "eep-sim: %s\n%s", why.c_str(), sim::USAGE);
        return 2;
    }
    if (opt.help) {
        std::fputs(sim::USAGE, stdout);
        return 0;
    }
    sim::Radio radio;
    radio.faults = opt.faults;
    radio.memory = opt.demo_channels ? sim::demo_memory() : sim::factory_memory();
    if (!opt.image.empty()) {
        std::string why;
        // False with an empty reason is no error: the run goes on with radio.memory.
        if (!sim::load_memory(opt.image, radio.memory, why) && !why.empty()) {
            std::fprintf(stderr, "eep-sim: %s: %s\n", opt.image.c_str(), why.c_str());
            return 1;
        }
    }
    std::FILE* log = opt.log.empty() ? nullptr : std::fopen(opt.log.c_str(), "a");

    sim::Pty pty;
    if (std::string why = sim::open_pty(pty); !why.empty()) {
        std::fprintf(stderr, "eep-sim: cannot create a pseudo-terminal: %s\n", why.c_str());
        return 1;
    }
    // symlink fails with EEXIST when the name is taken, so a link left by an earlier run has to go
    // first.
    if (!opt.link.empty()) {
        ::unlink(opt.link.c_str());
        if (::symlink(pty.path.c_str(), opt.link.c_str()) != 0) {
            std::fprintf(stderr, "eep-sim: cannot link %s: %s\n", opt.link.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s\n", pty.path.c_str());
    // On a pipe stdout is fully buffered: without the flush, a script waiting for the path would
    // get it only at exit.
    std::fflush(stdout);

    sigset_t block{}, old{};
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&block, sig);
        std::signal(sig, on_signal);
    }
    // From here on the signals get through only inside ppoll, which swaps in the old mask. One
    // that comes between the test of stop and the ppoll stays pending and ends the wait with
    // EINTR; unblocked, it could be handled just before the wait, and the loop would sleep on.
    sigprocmask(SIG_BLOCK, &block, &old);

    std::optional<sim::Store> store;
    if (!opt.image.empty()) {
        store.emplace(opt.image);
        store->post(radio.memory);  // a new radio is on file from the start
    }
    // 11 bits at 9600 bit/s make 1145833 ns a byte; in plain 32-bit int the product would
    // overflow.
    sim::Line line{pty.master, opt.paced, 11LL * 1000000000 / 9600, opt.turnaround_ms * 1000000LL,
                   opt.latency_ms * 1000000LL};
    int status = 0;
    while (!stop) {
        pollfd pfd{pty.master, POLLIN, 0};
        if (::ppoll(&pfd, 1, nullptr, &old) < 0) continue;
        unsigned char buf[256];
        ssize_t n = ::read(pty.master, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            // No program holds the line (the master reports a hang-up, and
            // its reads fail): look again a little later rather than spin.
            const timespec later{0, 20 * 1000000};
            ::ppoll(nullptr, 0, &later, &old);
            continue;
        }
        std::int64_t read_at = sim::now_ns();
        for (ssize_t i = 0; i < n && !stop; ++i) {
            // Called for each byte, even one that yields no answer, since the call moves the
            // line's clock on. Paced, three bytes read at T on an idle line arrive at about T +
            // 1.15, 2.29 and 3.44 ms.
            std::int64_t arrived = line.arrived(read_at);
            auto answer = radio.take(buf[i]);
            if (!answer) continue;
            if (log) {
                std::fputs(radio.log.c_str(), log);
                std::fflush(log);
            }
            radio.log.clear();
            if (answer->hangup) {
                stop = 1;
                break;
            }
            if (answer->stored && store) store->post(radio.memory);
            // send_spaced counts from the present moment, so without this wait a slow reply could
            // begin before its request has fully arrived.
            if (opt.paced) sim::sleep_until_ns(arrived);
            bool sent = answer->byte_gap_ms > 0 ? line.send_spaced(answer->reply, answer->byte_gap_ms)
                                                : line.send(answer->reply, opt.paced ? arrived : sim::now_ns());
            if (!sent) {
                status = 1;
                stop = 1;
            }
        }
    }
    ::close(pty.master);
    if (!opt.link.empty()) ::unlink(opt.link.c_str());
    if (store) {
        std::string why = store->error();
        store.reset();
        if (!why.empty()) {
            std::fprintf(stderr, "eep-sim: cannot save %s: %s\n", opt.image.c_str(), why.c_str());
            status = 1;
        }
    }
    if (log) std::fclose(log);
    return status;
}
