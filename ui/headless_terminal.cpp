#include "ui/headless_terminal.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "text/cp437.h"

namespace ui {

HeadlessTerminal::HeadlessTerminal() = default;

HeadlessTerminal::~HeadlessTerminal() = default;

void HeadlessTerminal::arm()
{
    using std::chrono::milliseconds;
    if (script_.empty()) timer_.disarm();  // nothing to come
    else if (script_.front().ready) timer_.arm(milliseconds(1), milliseconds(1));
    else timer_.arm({});  // a plain key (or an action) is ready now
}

HeadlessTerminal& HeadlessTerminal::push(Key k)
{
    script_.push_back(Entry{k, nullptr, nullptr});
    arm();
    return *this;
}

HeadlessTerminal& HeadlessTerminal::type(std::string_view text)
{
    // As a UTF-8 terminal's keys come: a character of code page 437 as its
    // byte, any other as key::UNICODE.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = b;
        std::size_t len = b < 0x80 ? 1 : text::utf8_char_at(text, i, cp);
        int byte = cp < 0x80 ? static_cast<int>(cp) : text::unicode_to_cp437(cp);
        if (b < 0x80) push(char_key(static_cast<char>(b)));
        else if (cp == 0xFFFD) push(b);  // not UTF-8: the byte itself
        else if (byte >= 0x20 && byte != 0x7F) push(static_cast<Key>(byte));
        else script_.push_back(Entry{Key(key::UNICODE, cp), nullptr, nullptr});
        i += len;
    }
    arm();
    return *this;
}

HeadlessTerminal& HeadlessTerminal::push_when(std::function<bool()> ready, Key k)
{
    script_.push_back(Entry{k, std::move(ready), nullptr});
    arm();
    return *this;
}

HeadlessTerminal& HeadlessTerminal::mouse(const MouseEvent& e)
{
    script_.push_back(Entry{Key(key::MOUSE, e), nullptr, nullptr});
    arm();
    return *this;
}

HeadlessTerminal& HeadlessTerminal::click(int row, int col) { return mouse({row, col, MouseKind::CLICK}); }

HeadlessTerminal& HeadlessTerminal::double_click(int row, int col)
{
    return mouse({row, col, MouseKind::DOUBLE_CLICK});
}

HeadlessTerminal& HeadlessTerminal::wheel(int row, int col, int steps)
{
    MouseKind kind = steps < 0 ? MouseKind::WHEEL_UP : MouseKind::WHEEL_DOWN;
    // Steps of -3 queue three WHEEL_UP events; 0 queues nothing.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) mouse({row, col, kind});
    return *this;
}

HeadlessTerminal& HeadlessTerminal::then(std::function<void()> f)
{
    script_.push_back(Entry{0, nullptr, std::move(f)});
    arm();
    return *this;
}

HeadlessTerminal& HeadlessTerminal::then_when(std::function<bool()> ready, std::function<void()> f)
{
    script_.push_back(Entry{0, std::move(ready), std::move(f)});
    return *this;
}

void HeadlessTerminal::present(const Screen&, const Cursor&) { ++presents; }

std::optional<Key> HeadlessTerminal::wait_key(int timeout_ms)
{
    struct Rearm {
        HeadlessTerminal& t;
        ~Rearm() { t.arm(); }
    } rearm{*this};
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Actions run when the program reaches them, and may queue keys.
        while (!script_.empty() && script_.front().action && (!script_.front().ready || script_.front().ready())) {
            auto action = std::move(script_.front().action);
            script_.pop_front();
            action();
        }
        if (script_.empty()) {
            if (timeout_ms < 0) throw ScriptExhausted();
            return std::nullopt;
        }
        Entry& e = script_.front();
        if (!e.action && (!e.ready || e.ready())) {
            if (timeout_ms < 0) waits.push_back(screen);
            Key k = e.key;
            script_.pop_front();
            return k;
        }
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start).count();
        if (timeout_ms >= 0 && waited >= timeout_ms) return std::nullopt;
        if (timeout_ms < 0 && waited >= ready_limit_ms) throw ScriptExhausted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string screen_row(const Screen& s, int row, int col, int w)
{
    std::string text;
    if (row < 0 || row >= ROWS) return text;
    for (int c = col; c < col + w && c < COLS; ++c)
        text += static_cast<char>(s[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].ch);
    return text;
}

bool HeadlessTerminal::saw(std::string_view text) const { return count_saw(text) > 0; }

int HeadlessTerminal::count_saw(std::string_view text) const
{
    int n = 0;
    for (const Screen& s : waits)
        for (int r = 0; r < ROWS; ++r)
            if (screen_row(s, r).find(text) != std::string::npos) {
                ++n;
                // A screen counts once, however many rows match.
                break;
            }
    return n;
}

}  // namespace ui
