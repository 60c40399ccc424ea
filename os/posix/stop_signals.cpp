#include "os/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace os {

namespace {

volatile std::sig_atomic_t got_signal = 0;
// A pipe the handler writes a byte into: its reading end turns readable at
// the first signal and stays so.
int wake[2] = {-1, -1};
struct sigaction old_int, old_term, old_hup;

void on_signal(int sig)
{
    got_signal = sig;
    int saved = errno;
    char c = 0;
    [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals()
{
    got_signal = 0;
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait ends at once
    ::sigaction(SIGINT, &sa, &old_int);
    ::sigaction(SIGTERM, &sa, &old_term);
    ::sigaction(SIGHUP, &sa, &old_hup);  // a closed terminal, a dropped ssh
}

StopSignals::~StopSignals()
{
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
    ::sigaction(SIGHUP, &old_hup, nullptr);
    for (int& fd : wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

Waitable StopSignals::waitable() const { return wake[0] >= 0 ? wake[0] : NO_WAITABLE; }
bool StopSignals::interrupted() const { return got_signal != 0; }

int stopping_signal() { return got_signal; }

}  // namespace os
