#include "serial/windows/com_port.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

#include "os/emergency_cleanup.h"
#include "os/windows/wide.h"
#include "serial/com_name.h"
#include "serial/port_finder.h"

namespace serial {

namespace {

constexpr const char* LINE_NOT_TAKEN = "the device does not take the line settings (9600 bit/s, 8 data bits, 2 stop bits).";

// The system's own words for an error, without the line end it ends in,
// and with a full stop.
std::string system_message(DWORD err)
{
    std::string out = os::windows::system_text(err);
    if (out.empty()) out = "system error " + std::to_string(err);
    return out + ".";
}

}  // namespace

base::Error com_open_reason(unsigned long err)
{
    std::string text;
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_INVALID_NAME: text = "no such device. " + ports_hint(); break;
    // A COM port is opened by one program at a time: the system answers
    // another one with access denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: text = "the port is in use by another program."; break;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: text = "it is not a serial port."; break;
    default: text = system_message(err); break;
    }
    return base::fail(text, os::windows::errno_of(err));
}

std::string com_lost_reason(unsigned long err)
{
    switch (err) {
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_ACCESS_DENIED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_INVALID_HANDLE: return "hang-up";
    default: break;
    }
    std::string text = system_message(err);
    text.pop_back();  // the message of the lost line has its own ending
    return text;
}

namespace {

os::Waitable waitable(HANDLE h) { return reinterpret_cast<os::Waitable>(h); }

// What the emergency cleanup needs to put the ports back when the program
// is ended during transfers (the console closed, a crash): the handle and
// the settings to put back. The cleanup may run on a thread of its own, so
// a slot's handle is taken and given back atomically, after and before its
// settings. A slot a port holds while it is open; a fleet has one per radio.
struct Emergency {
    std::atomic<HANDLE> port{INVALID_HANDLE_VALUE};
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
};
constexpr std::size_t EMERGENCY_SLOTS = 64;
std::array<Emergency, EMERGENCY_SLOTS> emergency;
int emergency_users = 0;  // slots in use (the cleanup is registered while any is)

void emergency_restore()
{
    for (Emergency& e : emergency) {
        HANDLE h = e.port.exchange(INVALID_HANDLE_VALUE);
        if (h == INVALID_HANDLE_VALUE) continue;
        ::PurgeComm(h, PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR | PURGE_TXCLEAR);
        ::SetCommState(h, &e.dcb);
        ::SetCommTimeouts(h, &e.timeouts);
    }
}

// A slot for h with the settings to put back; -1 when every slot is taken
// (the port is then only put back by a close).
int take_emergency_slot(HANDLE h, const DCB& dcb, const COMMTIMEOUTS& timeouts)
{
    for (std::size_t i = 0; i < emergency.size(); ++i) {
        if (emergency[i].port.load() != INVALID_HANDLE_VALUE) continue;
        emergency[i].dcb = dcb;
        emergency[i].timeouts = timeouts;
        emergency[i].port.store(h);
        if (emergency_users++ == 0) os::add_emergency_cleanup(emergency_restore);
        return static_cast<int>(i);
    }
    return -1;
}

void give_back_emergency_slot(int slot)
{
    if (slot < 0) return;
    emergency[static_cast<std::size_t>(slot)].port.store(INVALID_HANDLE_VALUE);
    if (--emergency_users == 0) os::remove_emergency_cleanup(emergency_restore);
}

}  // namespace

DCB to_dcb(const CommSettings& s, const DCB& base)
{
    DCB d = base;
    d.DCBlength = sizeof(DCB);
    d.BaudRate = s.baud_rate;
    d.ByteSize = s.byte_size;
    d.Parity = s.parity;
    d.StopBits = s.stop_bits;
    d.fBinary = s.binary;
    d.fParity = s.check_parity;
    d.fOutxCtsFlow = s.cts_flow;
    d.fOutxDsrFlow = s.dsr_flow;
    d.fDtrControl = s.dtr;
    d.fRtsControl = s.rts;
    d.fDsrSensitivity = s.dsr_sensitive;
    d.fOutX = s.xon_xoff_out;
    d.fInX = s.xon_xoff_in;
    d.fErrorChar = s.error_char;
    d.fNull = s.drop_nul;
    d.fAbortOnError = s.abort_on_error;
    return d;
}

CommSettings from_dcb(const DCB& d)
{
    CommSettings s;
    s.baud_rate = d.BaudRate;
    s.byte_size = d.ByteSize;
    s.parity = d.Parity;
    s.stop_bits = d.StopBits;
    s.binary = d.fBinary;
    s.check_parity = d.fParity;
    s.cts_flow = d.fOutxCtsFlow;
    s.dsr_flow = d.fOutxDsrFlow;
    s.dtr = static_cast<std::uint8_t>(d.fDtrControl);
    s.rts = static_cast<std::uint8_t>(d.fRtsControl);
    s.dsr_sensitive = d.fDsrSensitivity;
    s.xon_xoff_out = d.fOutX;
    s.xon_xoff_in = d.fInX;
    s.error_char = d.fErrorChar;
    s.drop_nul = d.fNull;
    s.abort_on_error = d.fAbortOnError;
    return s;
}

ComPort::~ComPort() { close(); }

base::Status ComPort::open(const std::string& device)
{
    close();
    int number = com_number(device);
    // A name that is no COM port is refused as the system refuses a bad name.
    if (number == 0) return com_open_reason(ERROR_INVALID_NAME);
    HANDLE h = ::CreateFileW(os::windows::wide(com_path(number)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return com_open_reason(::GetLastError());
    DCB old{};
    old.DCBlength = sizeof old;
    COMMTIMEOUTS old_timeouts{};
    if (!::GetCommState(h, &old) || !::GetCommTimeouts(h, &old_timeouts)) {
        ::CloseHandle(h);
        return base::fail("it is not a serial port.", ENOTTY);
    }
    auto put_back = [&] {
        ::SetCommState(h, &old);
        ::SetCommTimeouts(h, &old_timeouts);
        ::CloseHandle(h);
    };
    CommSettings want = clone_comm_settings(from_dcb(old));
    DCB dcb = to_dcb(want, old), got{};
    got.DCBlength = sizeof got;
    if (!::SetCommState(h, &dcb) || !::GetCommState(h, &got) || !same_line(want, from_dcb(got))) {
        put_back();
        return base::fail(LINE_NOT_TAKEN);
    }
    // The state sets DTR and RTS; a driver that reset them meanwhile is
    // told again (one without modem lines fails it, which is no error).
    ::EscapeCommFunction(h, SETDTR);
    ::EscapeCommFunction(h, CLRRTS);
    // A read gives at once what has come, a write takes as long as it takes.
    COMMTIMEOUTS at_once{MAXDWORD, 0, 0, 0, 0};
    if (!::SetCommTimeouts(h, &at_once) || !::SetCommMask(h, EV_RXCHAR | EV_ERR)) {
        DWORD err = ::GetLastError();
        put_back();
        return com_open_reason(err);
    }
    for (HANDLE* e : events()) *e = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!comm_event_ || !read_event_ || !write_event_ || !ready_event_) {
        DWORD err = ::GetLastError();
        put_back();
        close_events();
        return com_open_reason(err);
    }
    // Whatever waited on the line (a late reply to a transfer that was cut
    // short) is not an answer to anything this transfer asks, nor are the
    // errors the driver kept from before.
    ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
    DWORD errors = 0;
    ::ClearCommError(h, &errors, nullptr);
    port_ = h;
    old_dcb_ = old;
    old_timeouts_ = old_timeouts;
    emergency_slot_ = take_emergency_slot(h, old, old_timeouts);
    counted_ = {};
    in_at_ = in_end_ = 0;
    comm_pending_ = write_pending_ = false;
    write_error_ = 0;
    return {};
}

void ComPort::cancel_pending()
{
    // Unsent bytes are dropped so that closing never waits on a dead line;
    // a mask of nothing ends the wait for the line's events.
    ::PurgeComm(port_, PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR | PURGE_TXCLEAR);
    ::SetCommMask(port_, 0);
    ::CancelIoEx(port_, nullptr);
    DWORD n = 0;
    if (comm_pending_) ::GetOverlappedResult(port_, &comm_ov_, &n, TRUE);
    if (write_pending_) ::GetOverlappedResult(port_, &write_ov_, &n, TRUE);
    comm_pending_ = write_pending_ = false;
}

void ComPort::close()
{
    if (port_ == INVALID_HANDLE_VALUE) return;
    give_back_emergency_slot(emergency_slot_);
    emergency_slot_ = -1;
    cancel_pending();
    ::SetCommState(port_, &old_dcb_);
    ::SetCommTimeouts(port_, &old_timeouts_);
    ::CloseHandle(port_);
    port_ = INVALID_HANDLE_VALUE;
    close_events();
}

void ComPort::close_events()
{
    for (HANDLE* e : events())
        if (*e) ::CloseHandle(std::exchange(*e, nullptr));
}

os::WaitEntry ComPort::wait_entry(bool writing)
{
    if (port_ == INVALID_HANDLE_VALUE) return {};
    short events = static_cast<short>(os::WAIT_IN | (writing ? os::WAIT_OUT : 0));
    // While a write is under way, room to send comes with its end.
    if (writing && !write_done()) return {waitable(write_event_), events, 0};
    bool ready = writing;  // no write under way: there is room now
    DWORD n = 0;
    if (comm_pending_ && HasOverlappedIoCompleted(&comm_ov_)) {
        ::GetOverlappedResult(port_, &comm_ov_, &n, FALSE);
        comm_pending_ = false;
        ready = true;  // an event came: the turn looks at the line
    }
    if (!comm_pending_ && !ready) {
        // The event is the call's alone while it is under way: a driver may
        // take its being set from outside as the call's end.
        ::ResetEvent(comm_event_);
        comm_ov_ = OVERLAPPED{};
        comm_ov_.hEvent = comm_event_;
        if (::WaitCommEvent(port_, &comm_mask_, &comm_ov_)) ready = true;
        else if (::GetLastError() == ERROR_IO_PENDING) comm_pending_ = true;
        else ready = true;  // the read that follows finds what is amiss
    }
    // Bytes that came before the wait was armed raise no event of their own.
    unsigned long queued = 0;
    if (!take_errors(&queued) || queued > 0 || buffered()) ready = true;
    if (!ready) {
        ::ResetEvent(ready_event_);
        return {waitable(comm_event_), events, 0};
    }
    ::SetEvent(ready_event_);
    return {waitable(ready_event_), events, 0};
}

bool ComPort::set_speed(unsigned long bps)
{
    DCB d{};
    d.DCBlength = sizeof d;
    if (port_ == INVALID_HANDLE_VALUE || bps == 0 || !::GetCommState(port_, &d)) return false;
    d.BaudRate = static_cast<DWORD>(bps);
    return ::SetCommState(port_, &d) != 0;
}

bool ComPort::take_errors(unsigned long* queued)
{
    DWORD errors = 0;
    COMSTAT stat{};
    if (!::ClearCommError(port_, &errors, &stat)) return false;
    count_line_errors(errors, counted_);
    if (queued) *queued = stat.cbInQue;
    return true;
}

long ComPort::fill(std::string& reason)
{
    // Only what has come is asked for, so that the read never waits (the
    // time-outs say so too, but not every driver keeps to them).
    unsigned long queued = 0;
    if (!take_errors(&queued)) {
        reason = com_lost_reason(::GetLastError());
        return -1;
    }
    in_at_ = in_end_ = 0;
    if (queued == 0) return 0;
    read_ov_ = OVERLAPPED{};
    read_ov_.hEvent = read_event_;
    DWORD n = 0;
    DWORD size = static_cast<DWORD>(std::min<std::size_t>(in_.size(), queued));
    if (!::ReadFile(port_, in_.data(), size, nullptr, &read_ov_) && ::GetLastError() != ERROR_IO_PENDING) {
        reason = com_lost_reason(::GetLastError());
        return -1;
    }
    if (!::GetOverlappedResult(port_, &read_ov_, &n, TRUE)) {
        reason = com_lost_reason(::GetLastError());
        return -1;
    }
    in_end_ = n;
    return static_cast<long>(n);
}

long ComPort::read(std::span<std::uint8_t> buf, std::string& reason)
{
    // The driver passes on every byte as it came, those with a line error
    // too (its counters tell of them): a real 0xFF goes up doubled, as a
    // marking driver gives it.
    std::size_t out = 0;
    for (;;) {
        while (in_at_ < in_end_) {
            std::uint8_t b = in_[in_at_];
            std::size_t need = b == 0xFF ? 2 : 1;
            if (buf.size() - out < need) return static_cast<long>(out);
            buf[out++] = b;
            if (b == 0xFF) buf[out++] = 0xFF;
            ++in_at_;
        }
        if (out == buf.size()) return static_cast<long>(out);
        long got = fill(reason);
        if (got < 0) return out > 0 ? static_cast<long>(out) : -1;
        if (got == 0) return static_cast<long>(out);
    }
}

bool ComPort::write_done()
{
    if (!write_pending_) return true;
    DWORD n = 0;
    if (!::GetOverlappedResult(port_, &write_ov_, &n, FALSE)) {
        DWORD err = ::GetLastError();
        if (err == ERROR_IO_INCOMPLETE) return false;
        write_error_ = err;
    }
    write_pending_ = false;
    return true;
}

long ComPort::write(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if (!write_done()) return 0;
    if (write_error_ != 0) {
        reason = com_lost_reason(std::exchange(write_error_, 0));
        return -1;
    }
    if (bytes.empty()) return 0;
    std::size_t n = std::min(bytes.size(), write_buf_.size());
    std::copy_n(bytes.begin(), n, write_buf_.begin());
    write_ov_ = OVERLAPPED{};
    write_ov_.hEvent = write_event_;
    if (!::WriteFile(port_, write_buf_.data(), static_cast<DWORD>(n), nullptr, &write_ov_) &&
        ::GetLastError() != ERROR_IO_PENDING) {
        reason = com_lost_reason(::GetLastError());
        return -1;
    }
    write_pending_ = true;  // its end, at once or later, is write_done()'s to see
    return static_cast<long>(n);
}

bool ComPort::counters(LineCounters& c)
{
    if (port_ == INVALID_HANDLE_VALUE || !take_errors()) return false;
    c = counted_;
    return true;
}

}  // namespace serial
