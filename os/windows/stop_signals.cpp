#include "os/stop_signals.h"

#include "os/windows/stop_signals.h"

#include <atomic>
#include <cstdio>
#include <windows.h>

#include "os/emergency_cleanup.h"

namespace os {

namespace {

std::atomic<int> got_signal{0};
std::atomic<bool> guarding{false};
// Made by the first guard and kept for the life of the process: a handler
// may still run on its own thread while a guard goes.
HANDLE stopped = nullptr;   // set at the first stop: the guard's waitable
HANDLE finished = nullptr;  // set when the guard goes

int signal_of(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:  // the console's other interrupt key: the same stop as Ctrl-C
        return STOP_INTERRUPT;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        return STOP_HANGUP;
    default:
        return 0;
    }
}

BOOL WINAPI handler(DWORD type) { return windows::on_console_event(type) ? TRUE : FALSE; }

}  // namespace

int windows::on_console_event(unsigned long type)
{
    int sig = signal_of(type);
    if (sig == 0 || !guarding.load()) return 0;
    got_signal = sig;
    ::SetEvent(stopped);
    if (sig != STOP_HANGUP) return 1;
    // The process ends when this returns: the command has a moment to
    // close its ports and tell what it did, and then to end by itself.
    if (::WaitForSingleObject(finished, CLOSE_GRACE_MS) == WAIT_OBJECT_0) ::Sleep(CLOSE_EXIT_MS);
    else run_emergency_cleanups();
    return 1;
}

StopSignals::StopSignals()
{
    if (!stopped) stopped = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!finished) finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    got_signal = 0;
    if (stopped) ::ResetEvent(stopped);
    if (finished) ::ResetEvent(finished);
    guarding = true;
    ::SetConsoleCtrlHandler(handler, TRUE);
}

StopSignals::~StopSignals()
{
    ::SetConsoleCtrlHandler(handler, FALSE);
    guarding = false;
    // What the command told is out before a closing window's handler lets
    // the process go.
    std::fflush(nullptr);
    if (finished) ::SetEvent(finished);
}

Waitable StopSignals::waitable() const
{
    return stopped ? reinterpret_cast<Waitable>(stopped) : NO_WAITABLE;
}

bool StopSignals::interrupted() const { return got_signal.load() != 0; }

int stopping_signal() { return got_signal.load(); }

}  // namespace os
