#include "ui/windows/console_terminal.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/emergency_cleanup.h"
#include "os/printable.h"
#include "os/windows/wide.h"
#include "ui/console_cells.h"

namespace ui {

namespace {

// What an emergency puts back, kept before any handler can run: the
// console's modes, the screen buffer that was active and its cursor.
struct Saved {
    HANDLE in = nullptr, out = nullptr;
    DWORD in_mode = 0, out_mode = 0;
    bool have_in_mode = false, have_out_mode = false;
    CONSOLE_CURSOR_INFO cursor{};
    bool have_cursor = false;
    std::atomic<bool> buffer_switched{false};
};
Saved saved;
std::atomic<bool> restoring{false};

// The console's changes undone in the reverse order of their making: what
// came after the console (the port), then the screen, then the modes.
void emergency_restore()
{
    if (restoring.exchange(true)) return;
    os::run_emergency_cleanups();
    if (saved.buffer_switched) ::SetConsoleActiveScreenBuffer(saved.out);
    if (saved.have_cursor) ::SetConsoleCursorInfo(saved.out, &saved.cursor);
    if (saved.have_out_mode) ::SetConsoleMode(saved.out, saved.out_mode);
    if (saved.have_in_mode) ::SetConsoleMode(saved.in, saved.in_mode);
}

// Ctrl-C is a key while the full screen runs, as on a terminal in raw
// mode. A console whose input is raw sends it as a key already; one on a
// terminal that keeps its interrupt key (wine's on a Unix terminal) sends
// it as this event, which becomes the key in the console's input.
// Ctrl-Break, the window closed, logoff and shutdown end the program as the
// system's default handler does, the console put back first.
BOOL WINAPI on_console_event(DWORD event)
{
    if (event == CTRL_C_EVENT && saved.buffer_switched && !restoring) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = TRUE;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.wVirtualKeyCode = 'C';
        r.Event.KeyEvent.uChar.UnicodeChar = 0x03;
        r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        if (::WriteConsoleInputW(saved.in, &r, 1, &written) && written == 1) return TRUE;
    }
    emergency_restore();
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*)
{
    emergency_restore();
    return EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int sig)
{
    emergency_restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

long now_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The input as the screen wants it: no line editing, no echo, Ctrl-C as a
// key (processed input off), the window's size and the mouse reported,
// quick edit off (extended flags without it) so that a click is the
// program's and not the start of a selection.
constexpr DWORD RAW_INPUT = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

console::KeyRecord key_record(const KEY_EVENT_RECORD& k)
{
    console::KeyRecord r;
    r.down = k.bKeyDown;
    r.repeat = k.wRepeatCount;
    r.vk = k.wVirtualKeyCode;
    r.ch = static_cast<char16_t>(k.uChar.UnicodeChar);
    r.state = k.dwControlKeyState;
    return r;
}

console::MouseRecord mouse_record(const MOUSE_EVENT_RECORD& m)
{
    console::MouseRecord r;
    r.col = m.dwMousePosition.X;
    r.row = m.dwMousePosition.Y;
    r.buttons = m.dwButtonState;
    r.state = m.dwControlKeyState;
    r.flags = m.dwEventFlags;
    return r;
}

// Every cell of a screen buffer a grey space on black.
void blank(HANDLE buffer)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(buffer, &info)) return;
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    ::FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &done);
    ::FillConsoleOutputAttribute(buffer, 0x07, cells, COORD{0, 0}, &done);
}

}  // namespace

ConsoleTerminal::ConsoleTerminal(bool colour) : colour_(colour)
{
    in_ = ::GetStdHandle(STD_INPUT_HANDLE);
    saved.in = in_;
    saved.out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // Each change to the console pushes its undo; restore() runs them in
    // reverse.
    if (::GetConsoleMode(saved.in, &saved.in_mode)) {
        saved.have_in_mode = true;
        undo_.push([] { ::SetConsoleMode(saved.in, saved.in_mode); });
    }
    if (::GetConsoleMode(saved.out, &saved.out_mode)) {
        saved.have_out_mode = true;
        undo_.push([] { ::SetConsoleMode(saved.out, saved.out_mode); });
    }
    if (::GetConsoleCursorInfo(saved.out, &saved.cursor)) {
        saved.have_cursor = true;
        undo_.push([] { ::SetConsoleCursorInfo(saved.out, &saved.cursor); });
    }
    buffer_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE || !::SetConsoleActiveScreenBuffer(buffer_)) {
        std::string why = std::strerror(os::windows::errno_of(::GetLastError()));
        if (buffer_ != INVALID_HANDLE_VALUE) ::CloseHandle(buffer_);
        buffer_ = nullptr;
        std::fprintf(stderr, "eep: cannot start the full screen on the console: %s\n", os::printable(why).c_str());
        restore();
        std::exit(1);
    }
    saved.buffer_switched = true;
    undo_.push([this] {
        saved.buffer_switched = false;
        ::SetConsoleActiveScreenBuffer(saved.out);
        ::CloseHandle(buffer_);
        buffer_ = nullptr;
    });
    active_ = true;
    ::SetConsoleMode(in_, RAW_INPUT);
    if (::SetConsoleCtrlHandler(on_console_event, TRUE))
        undo_.push([] { ::SetConsoleCtrlHandler(on_console_event, FALSE); });
    LPTOP_LEVEL_EXCEPTION_FILTER old_filter = ::SetUnhandledExceptionFilter(on_crash);
    undo_.push([old_filter] { ::SetUnhandledExceptionFilter(old_filter); });
    using Handler = void (*)(int);
    Handler old_abort = std::signal(SIGABRT, on_abort);
    if (old_abort != SIG_ERR) undo_.push([old_abort] { std::signal(SIGABRT, old_abort); });
    fit();
    set_terminal(this);
    undo_.push([] { set_terminal(nullptr); });
}

ConsoleTerminal::~ConsoleTerminal() { restore(); }

void ConsoleTerminal::restore()
{
    active_ = false;
    undo_.run();
}

void ConsoleTerminal::fit()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!buffer_ || !::GetConsoleScreenBufferInfo(buffer_, &info)) return;
    width_ = info.srWindow.Right - info.srWindow.Left + 1;
    height_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    // No lines beyond the window to scroll to: the screen's top left is the
    // window's.
    if (info.dwSize.X != width_ || info.dwSize.Y != height_ || info.srWindow.Left || info.srWindow.Top) {
        SMALL_RECT window{0, 0, static_cast<SHORT>(width_ - 1), static_cast<SHORT>(height_ - 1)};
        ::SetConsoleWindowInfo(buffer_, TRUE, &window);
        ::SetConsoleScreenBufferSize(buffer_, COORD{static_cast<SHORT>(width_), static_cast<SHORT>(height_)});
    }
    invalid_ = true;
}

bool ConsoleTerminal::big_enough() const { return width_ >= COLS && height_ >= ROWS; }

void ConsoleTerminal::show_too_small()
{
    blank(buffer_);
    DWORD done = 0;
    // A console is a window here: the line asks for the window to grow.
    static constexpr wchar_t text[] = L"Please make the console window at least 80 x 25.";
    DWORD n = std::min<DWORD>(static_cast<DWORD>(std::size(text) - 1), static_cast<DWORD>(std::max(width_, 0)));
    ::WriteConsoleOutputCharacterW(buffer_, text, n, COORD{0, 0}, &done);
}

void ConsoleTerminal::repaint()
{
    if (!active_) return;
    invalid_ = true;
    present(screen, cursor);
}

void ConsoleTerminal::present(const Screen& s, const Cursor& c)
{
    if (!active_) return;
    if (!big_enough()) {
        show_too_small();
        invalid_ = true;
        return;
    }
    if (invalid_) blank(buffer_);  // what lies beyond the 80 x 25 cells too
    // Only the rows from the first that changed to the last are sent.
    int first = ROWS, last = -1;
    for (int r = 0; r < ROWS; ++r)
        if (invalid_ || s[static_cast<std::size_t>(r)] != shown_[static_cast<std::size_t>(r)]) {
            first = std::min(first, r);
            last = r;
        }
    if (last >= first) {
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>((last - first + 1) * COLS));
        for (int r = first; r <= last; ++r)
            for (int col = 0; col < COLS; ++col) {
                const Cell& cell = s[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
                CHAR_INFO& out = cells[static_cast<std::size_t>((r - first) * COLS + col)];
                out.Char.UnicodeChar = static_cast<WCHAR>(console::character(cell.ch));
                out.Attributes = console::attribute(cell.attr, colour_);
            }
        SMALL_RECT area{0, static_cast<SHORT>(first), static_cast<SHORT>(COLS - 1), static_cast<SHORT>(last)};
        if (::WriteConsoleOutputW(buffer_, cells.data(), COORD{static_cast<SHORT>(COLS), static_cast<SHORT>(last - first + 1)},
                                  COORD{0, 0}, &area))
            for (int r = first; r <= last; ++r) shown_[static_cast<std::size_t>(r)] = s[static_cast<std::size_t>(r)];
    }
    invalid_ = false;
    CONSOLE_CURSOR_INFO info{};
    if (::GetConsoleCursorInfo(buffer_, &info)) {
        info.bVisible = c.shape != CURSOR_HIDDEN;
        ::SetConsoleCursorInfo(buffer_, &info);
    }
    if (c.shape != CURSOR_HIDDEN)
        ::SetConsoleCursorPosition(buffer_, COORD{static_cast<SHORT>(c.col), static_cast<SHORT>(c.row)});
}

void ConsoleTerminal::read_input()
{
    INPUT_RECORD records[64];
    DWORD n = 0;
    if (!::ReadConsoleInputW(in_, records, static_cast<DWORD>(std::size(records)), &n)) {
        // The console went away: nothing more can be asked of the user.
        restore();
        std::exit(1);
    }
    bool resized = false;
    for (DWORD i = 0; i < n; ++i) {
        const INPUT_RECORD& r = records[i];
        if (r.EventType == KEY_EVENT) decoder_.key(key_record(r.Event.KeyEvent));
        else if (r.EventType == MOUSE_EVENT) decoder_.mouse(mouse_record(r.Event.MouseEvent));
        else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
    }
    if (resized) {
        fit();
        present(screen, cursor);
    }
}

std::optional<Key> ConsoleTerminal::wait_key(int timeout_ms)
{
    long deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
    for (;;) {
        if (decoder_.has_key()) {
            Key k = decoder_.pop();
            if (k == key::CTRL_L) {
                // The screen drawn again whole, as on a garbled terminal.
                repaint();
                continue;
            }
            if (big_enough()) return k;
            continue;  // keys typed while the console is too small are dropped
        }
        long wait = deadline < 0 ? -1 : std::max(0L, deadline - now_ms());
        DWORD got = ::WaitForSingleObject(in_, wait < 0 ? INFINITE : static_cast<DWORD>(wait));
        if (got == WAIT_OBJECT_0) {
            DWORD pending = 0;
            if (!::GetNumberOfConsoleInputEvents(in_, &pending) || pending > 0) read_input();
            continue;
        }
        return std::nullopt;  // the time is up, or the wait failed
    }
}

void ConsoleTerminal::beep(int hz, int ms)
{
    if (!active_) return;
    // The frequencies Beep takes.
    ::Beep(static_cast<DWORD>(std::clamp(hz, 37, 32767)), static_cast<DWORD>(std::max(ms, 0)));
}

void ConsoleTerminal::bell()
{
    DWORD done = 0;
    ::WriteConsoleW(buffer_ ? buffer_ : saved.out, L"\a", 1, &done, nullptr);
}

}  // namespace ui
