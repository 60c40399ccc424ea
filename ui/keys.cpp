#include "ui/keys.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "text/cp437.h"

namespace ui {

namespace {

KeyCode tilde_key(int n)
{
    switch (n) {
    case 1: case 7: return key::HOME;
    case 2: return key::INS;
    case 3: return key::DEL;
    case 4: case 8: return key::END;
    case 5: return key::PGUP;
    case 6: return key::PGDN;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    case 23: return 0x8500;
    case 24: return 0x8600;
    default: return 0;
    }
}

KeyCode final_key(char f)
{
    switch (f) {
    case 'A': return key::UP;
    case 'B': return key::DOWN;
    case 'C': return key::RIGHT;
    case 'D': return key::LEFT;
    case 'H': return key::HOME;
    case 'F': return key::END;
    case 'Z': return key::SHIFT_TAB;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: return 0;
    }
}

// The modifier bits of xterm's second parameter ("\e[1;5A": 5 is 1 plus
// Ctrl); 0 when there is none.
int modifier_bits(const std::vector<int>& params)
{
    if (params.size() < 2 || params[1] < 2) return 0;
    return (params[1] - 1) & (MOD_SHIFT | MOD_ALT | MOD_CTRL);
}

}  // namespace

Key with_modifiers(Key k, int mods)
{
    if (mods & MOD_ALT) {
        switch (k) {
        case key::UP: return key::ALT_UP;
        case key::DOWN: return key::ALT_DOWN;
        case key::DEL: return key::ALT_DEL;
        default: return k;
        }
    }
    if (mods & MOD_SHIFT) {
        for (const ShiftKey& s : shift_keys)
            if (s.plain == k) return s.shifted;
    }
    return k;
}

KeyCode control_char_key(unsigned char b)
{
    switch (b) {
    case 0x08: case 0x7F: return key::BACKSPACE;
    case 0x09: return key::TAB;
    case 0x0A: return 0x1C0A;
    case 0x0D: return key::ENTER;
    case 0x1B: return key::ESC;
    case 0x00: return 0x0300;
    default:
        if (b >= 1 && b <= 26)
            return static_cast<Key>((scan_code(static_cast<char>('a' + b - 1)) << 8) | b);
        return 0;
    }
}

KeyCode alt_char_key(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return alt_key(static_cast<char>(c));
    if (c >= '1' && c <= '9') return static_cast<Key>((0x78 + (c - '1')) << 8);
    if (c == '0') return 0x8100;
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    if (c == 0x7F || c == 0x08) return 0x0E00;  // Alt-Backspace
    return 0;
}

char32_t typed_char(const Key& k)
{
    if (k == key::UNICODE) return k.unicode;
    if ((k & 0xFF) == 0xE0 && (k >> 8) != 0) return 0;  // a grey-keypad key, not a typed 0xE0
    unsigned char c = static_cast<unsigned char>(key_char(k));
    if (c < 0x20 || c == 0x7F || k == key::BACKSPACE) return 0;
    return c < 0x80 ? c : text::cp437_unicode[c];
}

bool mouse_in(const Key& k, int row, int col, int h, int w)
{
    const MouseEvent& e = k.mouse;
    return k == key::MOUSE && e.row >= row && e.row < row + h && e.col >= col && e.col < col + w;
}

bool clicked(const Key& k)
{
    const MouseEvent& e = k.mouse;
    return k == key::MOUSE && (e.kind == MouseKind::CLICK || e.kind == MouseKind::DOUBLE_CLICK) && e.button == MouseButton::LEFT;
}

bool clicked_in(const Key& k, int row, int col, int h, int w) { return clicked(k) && mouse_in(k, row, col, h, w); }

bool double_clicked(const Key& k)
{
    return k == key::MOUSE && k.mouse.kind == MouseKind::DOUBLE_CLICK && k.mouse.button == MouseButton::LEFT;
}

int wheel_turn(const Key& k)
{
    if (k != key::MOUSE) return 0;
    if (k.mouse.kind == MouseKind::WHEEL_UP) return -1;
    if (k.mouse.kind == MouseKind::WHEEL_DOWN) return 1;
    return 0;
}

// A mouse report: code holds the button (0 left, 1 middle, 2 right, 3 a
// release in the X10 form), the modifiers (4 Shift, 8 Alt, 16 Ctrl), motion
// (32) and the wheel (64); col and row count from 0.
void KeyDecoder::mouse(int code, int col, int row, bool release, long now_ms)
{
    if (code & (32 | 128)) return;  // motion, and buttons beyond the wheel
    MouseEvent e;
    e.row = row;
    e.col = col;
    e.mods = ((code & 4) ? MOD_SHIFT : 0) | ((code & 8) ? MOD_ALT : 0) | ((code & 16) ? MOD_CTRL : 0);
    int button = code & 3;
    if (code & 64) {
        if (button > 1) return;  // the sideways wheel
        e.kind = button == 0 ? MouseKind::WHEEL_UP : MouseKind::WHEEL_DOWN;
    } else {
        if (release || button == 3) return;
        e.button = button == 0 ? MouseButton::LEFT : button == 1 ? MouseButton::MIDDLE : MouseButton::RIGHT;
        if (e.button == MouseButton::LEFT) {
            bool again = last_click_ms_ >= 0 && now_ms - last_click_ms_ <= DOUBLE_CLICK_MS &&
                         last_click_.row == row && last_click_.col == col;
            if (again) {
                e.kind = MouseKind::DOUBLE_CLICK;
                last_click_ms_ = -1;  // a third click begins again
            } else {
                last_click_ = e;
                last_click_ms_ = now_ms;
            }
        }
    }
    keys_.push_back(Key(key::MOUSE, e));
}

// "\e[<b;x;yM" (a press) or "...m" (a release), x and y from 1.
std::size_t KeyDecoder::sgr_mouse(std::string_view s, long now_ms)
{
    int n[3] = {0, 0, 0};
    std::size_t field = 0;
    for (std::size_t i = 3; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            if (field < 3 && n[field] < 10000) n[field] = n[field] * 10 + (c - '0');
        } else if (c == ';') {
            ++field;
        } else if (c == 'M' || c == 'm') {
            if (field == 2 && n[1] >= 1 && n[2] >= 1) mouse(n[0], n[1] - 1, n[2] - 1, c == 'm', now_ms);
            return i + 1;
        } else {
            return i;  // not a report after all: drop what was read
        }
    }
    return 0;
}

// "\e[M" and three bytes: the code, the column and the row, each plus 32,
// the cells counted from 1.
std::size_t KeyDecoder::x10_mouse(std::string_view s, long now_ms)
{
    if (s.size() < 6) return 0;
    auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(s[i])); };
    int code = byte(3) - 32;
    if (code >= 0 && byte(4) > 32 && byte(5) > 32) mouse(code, byte(4) - 33, byte(5) - 33, false, now_ms);
    return 6;
}

// Bytes of the escape sequence at the start of s (which begins ESC '[' or
// ESC 'O'), with its key pushed; 0 while it is incomplete.
std::size_t KeyDecoder::sequence(std::string_view s, long now_ms)
{
    if (s.size() < 3) return 0;
    if (s[1] == 'O') {
        if (Key k = final_key(s[2])) keys_.push_back(k);
        return 3;
    }
    if (s[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
        if (s.size() < 4) return 0;
        if (s[3] >= 'A' && s[3] <= 'E') keys_.push_back(static_cast<Key>(key::F1 + ((s[3] - 'A') << 8)));
        return 4;
    }
    if (s[2] == '<') return sgr_mouse(s, now_ms);
    if (s[2] == 'M') return x10_mouse(s, now_ms);
    // Parameters: numbers parted by ';' ("\e[15~", "\e[1;5A"); a private
    // marker or other parameter byte ends the numbers that count.
    std::vector<int> params;
    std::size_t i = 2;
    bool numbers = true;
    for (; i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F; ++i) {
        char c = s[i];
        if (!numbers) continue;
        if (c >= '0' && c <= '9') {
            if (params.empty()) params.push_back(0);
            params.back() = std::min(params.back() * 10 + (c - '0'), 1000);
        } else if (c == ';') {
            if (params.empty()) params.push_back(0);
            params.push_back(0);
        } else {
            numbers = false;
        }
    }
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= s.size()) return 0;
    char f = s[i];
    if (f < 0x40 || f > 0x7E) return i;  // not a sequence after all: drop what was read
    int first = params.empty() ? -1 : params[0];
    Key k = f == '~' ? tilde_key(first) : final_key(f);
    if (k) keys_.push_back(with_modifiers(k, modifier_bits(params)));
    return i + 1;
}

// Bytes taken from s, which begins with two Escs: Esc before the sequence
// of a key is that key with Alt (some terminals send Alt-Up so), else a
// lone Esc. 0 while the sequence is incomplete and may still come.
std::size_t KeyDecoder::esc_sequence(std::string_view s, long now_ms, bool flush)
{
    bool sequence_follows = s.size() < 3 || s[2] == '[' || s[2] == 'O';
    if (!sequence_follows) {
        keys_.push_back(key::ESC);
        return 1;
    }
    std::size_t before = keys_.size();
    std::size_t n = s.size() < 3 ? 0 : sequence(s.substr(1), now_ms);
    if (n == 0) {
        if (!flush) return 0;
        keys_.push_back(key::ESC);
        return 1;
    }
    Key alt = keys_.size() == before + 1 ? with_modifiers(keys_.back(), MOD_ALT) : Key();
    if (alt && alt != keys_.back()) keys_.back() = alt;
    else keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(before), key::ESC);
    return 1 + n;
}

void KeyDecoder::decode(long now_ms, bool flush)
{
    while (!pending_.empty()) {
        unsigned char b = static_cast<unsigned char>(pending_[0]);
        if (b == 0x1B) {
            if (pending_.size() == 1) {
                if (!flush) return;
                keys_.push_back(key::ESC);
                pending_.erase(0, 1);
                continue;
            }
            unsigned char next = static_cast<unsigned char>(pending_[1]);
            if (next == '[' || next == 'O') {
                std::size_t n = sequence(pending_, now_ms);
                if (n == 0) {
                    if (!flush) return;
                    keys_.push_back(alt_char_key(next) ? alt_char_key(next) : key::ESC);
                    pending_.erase(0, 2);
                    continue;
                }
                pending_.erase(0, n);
                continue;
            }
            if (next == 0x1B) {
                std::size_t n = esc_sequence(pending_, now_ms, flush);
                if (n == 0) return;
                pending_.erase(0, n);
                continue;
            }
            if (next >= 0x80) {  // Esc before a non-ASCII character: take the Esc alone
                keys_.push_back(key::ESC);
                pending_.erase(0, 1);
                continue;
            }
            if (Key k = alt_char_key(next)) keys_.push_back(k);
            pending_.erase(0, 2);
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            if (Key k = control_char_key(b)) keys_.push_back(k);
            pending_.erase(0, 1);
            continue;
        }
        if (b < 0x80) {
            keys_.push_back(char_key(static_cast<char>(b)));
            pending_.erase(0, 1);
            continue;
        }
        if (!utf8_) {  // the meta bit: Alt and the character
            if (Key k = alt_char_key(b & 0x7F)) keys_.push_back(k);
            else keys_.push_back(b);
            pending_.erase(0, 1);
            continue;
        }
        // A byte that cannot begin a character where it stands (no UTF-8
        // lead byte, a lead byte without its next byte, or one left alone
        // past the Esc delay) is a terminal's meta bit: Alt with the key, as
        // without UTF-8. A character's bytes come in one write, so a real
        // character is never taken for one.
        std::size_t len = text::utf8_length(b);
        bool lone = len == 0 || (pending_.size() == 1 && flush) ||
                    (pending_.size() > 1 && (static_cast<unsigned char>(pending_[1]) & 0xC0) != 0x80);
        if (lone) {
            if (Key k = alt_char_key(b & 0x7F)) keys_.push_back(k);
            pending_.erase(0, 1);
            continue;
        }
        if (pending_.size() < len) {
            if (!flush) return;
            pending_.clear();
            return;
        }
        char32_t cp = b & (0xFF >> (len + 1));
        bool ok = true;
        for (std::size_t i = 1; i < len; ++i) {
            unsigned char cb = static_cast<unsigned char>(pending_[i]);
            if ((cb & 0xC0) != 0x80) { ok = false; len = i; break; }
            cp = (cp << 6) | (cb & 0x3F);
        }
        pending_.erase(0, len);
        if (!ok) continue;
        // A character without a byte of its own above the control codes
        // comes as key::UNICODE, so that a file name can still take it.
        int byte = text::unicode_to_cp437(cp);
        if (byte >= 0x20 && byte != 0x7F) {
            keys_.push_back(static_cast<Key>(byte));
        } else if (cp >= 0x20) {
            keys_.push_back(Key(key::UNICODE, cp));
        }
    }
}

void KeyDecoder::feed(std::string_view bytes, long now_ms)
{
    if (bytes.empty()) return;
    pending_.append(bytes);
    pending_since_ = now_ms;
    decode(now_ms, false);
}

void KeyDecoder::tick(long now_ms)
{
    if (!pending_.empty() && now_ms - pending_since_ >= ESC_DELAY_MS) decode(now_ms, true);
}

long KeyDecoder::timeout_ms(long now_ms) const
{
    if (pending_.empty()) return -1;
    long left = ESC_DELAY_MS - (now_ms - pending_since_);
    return left < 0 ? 0 : left;
}

Key KeyDecoder::pop()
{
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace ui
