// The simulator's end of the cable on Windows: a COM port (--port COMn),
// one end of a null-modem pair whose other end the tool opens, at 9600 8N2
// without flow control. Reads are overlapped; a wait for bytes watches the
// read's event and the stop event, which Ctrl-C, Ctrl-Break, closing the
// console, logging off and shutting down set.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "os/printable.h"
#include "os/windows/wide.h"
#include "sim/cable.h"

namespace sim {

namespace {

// The console's stops, process-wide as its control handler is: the stop
// event, which the handler sets from a thread of its own, and the end
// event, set when the program is done with the line and its memory file.
// For closing the console, logging off and shutting down, Windows ends the
// process as soon as the handler returns: the handler waits for the end
// first, a few seconds at most.
struct Stops {
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

Stops& stops()
{
    static Stops s;  // never closed: the handler may run until the process ends
    return s;
}

BOOL WINAPI on_control(DWORD what)
{
    ::SetEvent(stops().stop);
    if (what == CTRL_CLOSE_EVENT || what == CTRL_LOGOFF_EVENT || what == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(stops().ended, 4000);
    return TRUE;
}

std::string reason(DWORD error) { return std::strerror(os::windows::errno_of(error)); }

// "COM5", "com5" or "\\.\COM5": the name CreateFileW takes.
std::string device_path(const std::string& port)
{
    if (port.rfind("\\\\.\\", 0) == 0) return port;
    return "\\\\.\\" + port;
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr) ::CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

}  // namespace

struct Cable::System {
    Handle port;
    Handle read_done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    Handle write_done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED reading{};
    bool read_pending = false;
    std::uint8_t buf[256] = {};  // where the overlapped read puts its bytes
    std::string name;

    ~System()
    {
        if (read_pending) {
            ::CancelIoEx(port.h, &reading);
            DWORD n = 0;
            ::GetOverlappedResult(port.h, &reading, &n, TRUE);
        }
    }

    std::string open(const std::string& given)
    {
        name = given;
        if (!read_done.h || !write_done.h || !stops().stop || !stops().ended)
            return "cannot make the events of a wait: " + reason(::GetLastError());
        std::string path = device_path(given);
        port.h = ::CreateFileW(os::windows::wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED, nullptr);
        if (port.h == INVALID_HANDLE_VALUE) {
            DWORD e = ::GetLastError();
            if (e == ERROR_ACCESS_DENIED) return "cannot open " + os::printable(given) + ": another program has it open";
            if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
                return "cannot open " + os::printable(given) + ": there is no such COM port";
            return "cannot open " + os::printable(given) + ": " + reason(e);
        }
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!::GetCommState(port.h, &dcb)) return "cannot serve " + os::printable(given) + ": it is not a COM port";
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = TWOSTOPBITS;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        if (!::SetCommState(port.h, &dcb))
            return "cannot set " + os::printable(given) + " to 9600 8N2: " + reason(::GetLastError());
        // A read waits for the first byte, then ends at the first gap
        // between bytes: a request arrives in one or a few reads, each as
        // soon as the line falls quiet.
        COMMTIMEOUTS t{};
        t.ReadIntervalTimeout = 1;
        if (!::SetCommTimeouts(port.h, &t))
            return "cannot set the time-outs of " + os::printable(given) + ": " + reason(::GetLastError());
        ::PurgeComm(port.h, PURGE_RXCLEAR | PURGE_TXCLEAR);
        if (!::SetConsoleCtrlHandler(on_control, TRUE)) return "cannot catch Ctrl-C: " + reason(::GetLastError());
        return "";
    }

    // The bytes of a finished read: their count, or -1 with why.
    long finish_read(std::uint8_t* to, std::size_t size, std::string& why)
    {
        DWORD n = 0;
        BOOL ok = ::GetOverlappedResult(port.h, &reading, &n, FALSE);
        read_pending = false;
        if (!ok) {
            why = os::printable(name) + ": " + reason(::GetLastError());
            return -1;
        }
        if (n > size) n = static_cast<DWORD>(size);
        std::memcpy(to, buf, n);
        return static_cast<long>(n);
    }
};

Cable::Cable() : system_(std::make_unique<System>()) {}

Cable::~Cable()
{
    system_.reset();
    ::SetEvent(stops().ended);  // the last thing main does
}

std::string Cable::open(const Options& opt)
{
    if (!opt.link.empty())
        return "--link makes a link to a pseudo-terminal, which Windows has not: the tool opens the other end of "
               "the COM port pair";
    if (opt.port.empty())
        return "on Windows eep-sim serves a COM port: give --port COMn, one end of a null-modem pair";
    return system_->open(opt.port);
}

void Cable::close() { system_ = std::make_unique<System>(); }

const std::string& Cable::name() const { return system_->name; }

bool Cable::stop_asked() const { return ::WaitForSingleObject(stops().stop, 0) == WAIT_OBJECT_0; }

long Cable::read(std::uint8_t* to, std::size_t size, std::string& why)
{
    System& s = *system_;
    if (!s.read_pending) {
        s.reading = OVERLAPPED{};
        s.reading.hEvent = s.read_done.h;
        ::ResetEvent(s.read_done.h);
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(size < sizeof s.buf ? size : sizeof s.buf);
        if (::ReadFile(s.port.h, s.buf, want, &n, &s.reading)) {
            std::memcpy(to, s.buf, n);
            return static_cast<long>(n);
        }
        DWORD e = ::GetLastError();
        if (e != ERROR_IO_PENDING) {
            why = os::printable(s.name) + ": " + reason(e);
            return -1;
        }
        s.read_pending = true;
    }
    HANDLE both[2] = {s.read_done.h, stops().stop};
    DWORD w = ::WaitForMultipleObjects(2, both, FALSE, INFINITE);
    if (w == WAIT_OBJECT_0) return s.finish_read(to, size, why);
    if (w == WAIT_OBJECT_0 + 1) return 0;  // the stop: the read stays pending until the line closes
    why = "the wait on " + os::printable(s.name) + " failed: " + reason(::GetLastError());
    return -1;
}

bool Cable::write(std::string_view bytes)
{
    System& s = *system_;
    while (!bytes.empty()) {
        OVERLAPPED o{};
        o.hEvent = s.write_done.h;
        ::ResetEvent(s.write_done.h);
        DWORD n = 0;
        DWORD want = bytes.size() > 65536 ? 65536 : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(s.port.h, bytes.data(), want, &n, &o)) {
            if (::GetLastError() != ERROR_IO_PENDING) return false;
            if (!::GetOverlappedResult(s.port.h, &o, &n, TRUE)) return false;
        }
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::int64_t now_ns()
{
    static const LONGLONG per_second = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER c{};
    ::QueryPerformanceCounter(&c);
    return static_cast<std::int64_t>(c.QuadPart / per_second * 1000000000 +
                                     c.QuadPart % per_second * 1000000000 / per_second);
}

void sleep_until_ns(std::int64_t t)
{
    // A high-resolution timer where Windows has one (a byte on the line
    // takes about a millisecond, less than Sleep's usual tick).
    // Windows 10's flag, which older headers do not name.
    constexpr DWORD high_resolution = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
    static const HANDLE timer = [] {
        HANDLE h = ::CreateWaitableTimerExW(nullptr, nullptr, high_resolution, TIMER_ALL_ACCESS);
        return h ? h : ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }();
    for (std::int64_t left = t - now_ns(); left > 0; left = t - now_ns()) {
        LARGE_INTEGER due{};
        due.QuadPart = -(left / 100 > 0 ? left / 100 : 1);  // relative, in units of 100 ns
        if (timer && ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            ::WaitForSingleObject(timer, INFINITE);
        else
            ::Sleep(static_cast<DWORD>(left / 1000000 + 1));
    }
}

}  // namespace sim
