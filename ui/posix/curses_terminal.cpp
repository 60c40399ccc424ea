#include "ui/posix/curses_terminal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "os/emergency_cleanup.h"
#include "os/printable.h"
#include "text/cp437.h"

namespace ui {

namespace {

std::atomic<bool> restoring{false};

struct termios saved_tty;
bool have_saved_tty = false;
// Terminal strings that put the screen back, computed before any signal.
char restore_seq[256];
std::size_t restore_len = 0;
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t resized = 0;

// Mouse reports: xterm's button reporting (presses, releases and the wheel)
// with SGR coordinates, so that columns past 95 are told too; a terminal
// without SGR reports in the X10 form, which the key decoder reads as well.
constexpr char MOUSE_ON[] = "\033[?1000h\033[?1006h";
constexpr char MOUSE_OFF[] = "\033[?1006l\033[?1000l";

// Alt with a key as Esc and the key (xterm's metaSendsEscape and
// altSendsEscape), where the terminal would otherwise set the eighth bit,
// which a UTF-8 terminal sends as a character of its own (Alt-X as U+00F8).
// The terminal's own choice is saved first and put back at the end; a
// terminal that knows neither mode ignores both.
constexpr char ALT_ESC_ON[] = "\033[?1036s\033[?1039s\033[?1036h\033[?1039h";
constexpr char ALT_ESC_BACK[] = "\033[?1039r\033[?1036r";

void write_terminal(const char* s, std::size_t n)
{
    ssize_t r = ::write(1, s, n);
    (void)r;
}

// The terminal's changes undone in the reverse order of their making: what
// came after the terminal (the port), then the screen, then the tty modes.
void emergency_restore()
{
    if (restoring.exchange(true)) return;
    os::run_emergency_cleanups();
    if (restore_len) write_terminal(restore_seq, restore_len);
    if (have_saved_tty) ::tcsetattr(0, TCSANOW, &saved_tty);
}

void fatal_signal(int sig)
{
    emergency_restore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void on_winch(int)
{
    resized = 1;
    if (wake_pipe[1] >= 0) {
        char c = 0;
        ssize_t r = ::write(wake_pipe[1], &c, 1);
        (void)r;
    }
}

// The signals the terminal catches: the ones that end the program, after
// which it restores the terminal, and the resize.
constexpr int CAUGHT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
                                  SIGFPE, SIGILL, SIGABRT, SIGWINCH};

long now_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// PC colour number (blue 1, green 2, cyan 3, red 4, ...) to curses colour.
constexpr short pc_to_curses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A look-alike for a CP437 byte on a terminal that cannot show Unicode.
chtype ascii_lookalike(std::uint8_t ch)
{
    switch (ch) {
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ACS_ULCORNER;
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return ACS_URCORNER;
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return ACS_LLCORNER;
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return ACS_LRCORNER;
    case 0xC3: case 0xC6: case 0xC7: case 0xCC: return ACS_LTEE;
    case 0xB4: case 0xB5: case 0xB6: case 0xB9: return ACS_RTEE;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0xDB: case 0xFE: return ACS_BLOCK;
    case 0x18: case 0x1E: return ACS_UARROW;
    case 0x19: case 0x1F: return ACS_DARROW;
    case 0x11: return '<';
    case 0x10: return '>';
    case 0x07: case 0x09: return 'o';
    default: return (ch >= 0x20 && ch < 0x7F) ? ch : '?';
    }
}

}  // namespace

short colour_pair(std::uint8_t attr)
{
    int fg = attr & 7, bg = (attr >> 4) & 7;
    return static_cast<short>(bg * 8 + (7 - fg));
}

CursesTerminal::CursesTerminal(bool colour)
{
    std::setlocale(LC_ALL, "");
    const char* cs = nl_langinfo(CODESET);
    utf8_ = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    decoder_ = KeyDecoder(utf8_);
    // Each change to the terminal pushes its undo; restore() runs them in
    // reverse.
    if (::tcgetattr(0, &saved_tty) == 0) {
        have_saved_tty = true;
        undo_.push([] { ::tcsetattr(0, TCSANOW, &saved_tty); });
    }
    // Non-blocking: a resize empties it of every wake-up that came.
    if (::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        undo_.push([] {
            ::close(wake_pipe[0]);
            ::close(wake_pipe[1]);
            wake_pipe[0] = wake_pipe[1] = -1;
        });
    } else {
        wake_pipe[0] = wake_pipe[1] = -1;
    }

    if (!newterm(nullptr, stdout, stdin)) {
        std::fprintf(stderr, "eep: cannot start the terminal (TERM=%s)\n",
                     os::printable(std::getenv("TERM") ? std::getenv("TERM") : "").c_str());
        restore();
        std::exit(1);
    }
    active_ = true;
    undo_.push([] {
        curs_set(1);
        endwin();
    });
    write_terminal(MOUSE_ON, sizeof MOUSE_ON - 1);
    undo_.push([] { write_terminal(MOUSE_OFF, sizeof MOUSE_OFF - 1); });
    write_terminal(ALT_ESC_ON, sizeof ALT_ESC_ON - 1);
    undo_.push([] { write_terminal(ALT_ESC_BACK, sizeof ALT_ESC_BACK - 1); });
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    // An 8-colour terminal (xterm, screen, the Linux console) offers exactly
    // 64 pairs, pair 0 among them: pair 0 is fixed as grey on black and the
    // other 63 combinations take pairs 1 to 63.
    if (colour && has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= COLOUR_PAIRS) {
        colour_ = true;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (short pair = colour_pair(static_cast<std::uint8_t>(bg << 4 | fg)))
                    init_pair(pair, pc_to_curses[fg], pc_to_curses[bg]);
    }

    // What an emergency writes to put the screen back, the reverse of the
    // start: the Alt keys as they were, mouse reports off, plain
    // attributes, the cursor shown, the alternate screen left.
    std::memcpy(restore_seq, ALT_ESC_BACK, sizeof ALT_ESC_BACK - 1);
    restore_len = sizeof ALT_ESC_BACK - 1;
    std::memcpy(restore_seq + restore_len, MOUSE_OFF, sizeof MOUSE_OFF - 1);
    restore_len += sizeof MOUSE_OFF - 1;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
        char* s = tigetstr(const_cast<char*>(cap));
        if (s && s != reinterpret_cast<char*>(-1)) {
            std::size_t n = std::strlen(s);
            if (restore_len + n < sizeof restore_seq) {
                std::memcpy(restore_seq + restore_len, s, n);
                restore_len += n;
            }
        }
    }
    struct sigaction sa{};
    sa.sa_handler = fatal_signal;
    sigemptyset(&sa.sa_mask);
    struct sigaction wa{};
    wa.sa_handler = on_winch;
    sigemptyset(&wa.sa_mask);
    for (int sig : CAUGHT_SIGNALS) {
        struct sigaction old{};
        if (::sigaction(sig, sig == SIGWINCH ? &wa : &sa, &old) == 0)
            undo_.push([sig, old] { ::sigaction(sig, &old, nullptr); });
    }
    set_terminal(this);
    undo_.push([] { set_terminal(nullptr); });
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore()
{
    active_ = false;
    undo_.run();
}

bool CursesTerminal::big_enough() const { return ::LINES >= ROWS && ::COLS >= ui::COLS; }

void CursesTerminal::show_too_small()
{
    ::werase(stdscr);
    attrset(A_NORMAL);
    mvaddnstr(0, 0, "Please make the terminal at least 80 x 25.", COLS);
    ::wrefresh(stdscr);
}

void CursesTerminal::resize()
{
    resized = 0;
    struct winsize ws;
    if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    invalid_ = true;
}

void CursesTerminal::repaint()
{
    if (!active_) return;
    clearok(curscr, TRUE);
    invalid_ = true;
    present(screen, cursor);
}

void CursesTerminal::present(const Screen& s, const Cursor& c)
{
    if (!active_) return;
    if (resized) resize();
    if (!big_enough()) {
        show_too_small();
        invalid_ = true;
        return;
    }
    if (invalid_) ::werase(stdscr);
    for (int r = 0; r < ROWS; ++r)
        for (int col = 0; col < ui::COLS; ++col) {
            const Cell& cell = s[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
            Cell& old = shown_[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
            if (!invalid_ && cell == old) continue;
            old = cell;
            attr_t a = A_NORMAL;
            short pair = 0;
            if (colour_) {
                pair = colour_pair(cell.attr);
            } else {
                // Monochrome: a non-black background shows reversed.
                if ((cell.attr & 0x70) != 0) a |= A_REVERSE;
            }
            if (cell.attr & 0x08) a |= A_BOLD;
            if (cell.attr & 0x80) a |= A_BLINK;
            if (utf8_) {
                wchar_t wc[2] = {static_cast<wchar_t>(text::cp437_unicode[cell.ch]), 0};
                if (cell.ch == 0) wc[0] = L' ';
                cchar_t cc;
                setcchar(&cc, wc, a, pair, nullptr);
                mvadd_wch(r, col, &cc);
            } else {
                mvaddch(r, col, ascii_lookalike(cell.ch) | a | COLOR_PAIR(pair));
            }
        }
    invalid_ = false;
    if (c.shape == CURSOR_HIDDEN) {
        curs_set(0);
    } else {
        curs_set(1);
        ::wmove(stdscr, c.row, c.col);
    }
    ::wrefresh(stdscr);
}

std::optional<Key> CursesTerminal::wait_key(int timeout_ms)
{
    long deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
    for (;;) {
        decoder_.tick(now_ms());
        if (decoder_.has_key()) {
            Key k = decoder_.pop();
            if (k == key::CTRL_L) {
                // A garbled terminal (a message written over it, a line
                // noise) is drawn again whole, from a cleared screen.
                repaint();
                continue;
            }
            if (big_enough()) return k;
            continue;  // keys typed while the terminal is too small are dropped
        }
        long now = now_ms();
        long wait = deadline < 0 ? -1 : std::max(0L, deadline - now);
        long esc = decoder_.timeout_ms(now);
        if (esc >= 0 && (wait < 0 || esc < wait)) wait = esc;
        struct pollfd fds[2] = {{0, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        int n = ::poll(fds, wake_pipe[0] >= 0 ? 2 : 1, static_cast<int>(wait));
        if (n < 0 && errno != EINTR) return std::nullopt;
        if (resized || (n > 0 && (fds[1].revents & POLLIN))) {
            // Every wake-up of the signals so far is taken with this one
            // paint, also those a poll cut short by the signal did not see.
            char buf[64];
            while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], buf, sizeof buf) > 0) {
            }
            if (resized) {
                resize();
                present(screen, cursor);
            }
        }
        if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            ssize_t r = ::read(0, buf, sizeof buf);
            if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) {
                // The terminal went away: nothing more can be asked of the user.
                restore();
                std::exit(1);
            }
            if (r > 0) decoder_.feed(std::string_view(buf, static_cast<std::size_t>(r)), now_ms());
            continue;
        }
        if (deadline >= 0 && now_ms() >= deadline && !decoder_.has_key() && decoder_.timeout_ms(now_ms()) < 0)
            return std::nullopt;
    }
}

void CursesTerminal::beep(int, int)
{
    if (active_) ::beep();
}

void CursesTerminal::bell()
{
    ssize_t r = ::write(1, "\a", 1);
    (void)r;
}

}  // namespace ui
