#include "ui/console_keys.h"

#include "text/cp437.h"

namespace ui::console {

namespace {

// The key of a character typed: control characters as a terminal's, ASCII
// with its scan code, CP437's others as their byte, the rest as
// key::UNICODE.
Key typed(char32_t ch)
{
    if (ch < 0x20 || ch == 0x7F) return control_char_key(static_cast<unsigned char>(ch));
    if (ch < 0x80) return char_key(static_cast<char>(ch));
    int byte = text::unicode_to_cp437(ch);
    if (byte >= 0x20 && byte != 0x7F) return static_cast<Key>(byte);
    if (ch >= 0xD800 && ch <= 0xDFFF) return 0;  // half a character
    return Key(key::UNICODE, ch);
}

// F1 to F10 and their Shift (0x5400), Ctrl (0x5E00) and Alt (0x6800)
// codes; F11 and F12 (0x8500) and theirs (0x8700, 0x8900, 0x8B00).
Key function_key(std::uint16_t vk, bool shift, bool ctrl, bool alt)
{
    if (vk <= vk::F10) {
        int n = vk - vk::F1;
        int first = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
        return static_cast<Key>((first + n) << 8);
    }
    int n = vk - vk::F11;
    int first = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
    return static_cast<Key>((first + n) << 8);
}

// The cursor keys, and the keypad's keys when Num Lock is off.
Key cursor_key(std::uint16_t vk)
{
    switch (vk) {
    case vk::UP: return key::UP;
    case vk::DOWN: return key::DOWN;
    case vk::LEFT: return key::LEFT;
    case vk::RIGHT: return key::RIGHT;
    case vk::HOME: return key::HOME;
    case vk::END: return key::END;
    case vk::PRIOR: return key::PGUP;
    case vk::NEXT: return key::PGDN;
    case vk::INSERT: return key::INS;
    case vk::DEL: return key::DEL;
    default: return 0;
    }
}

// The ASCII character of a key with Alt or Ctrl: the one it types when
// that is ASCII, else that of its virtual key (a letter, a digit, minus or
// equals), 0 for none.
unsigned char ascii_of(std::uint16_t vk, char32_t ch)
{
    if (ch > 0x20 && ch < 0x7F) return static_cast<unsigned char>(ch);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<unsigned char>(vk);
    if (vk == vk::OEM_MINUS) return '-';
    if (vk == vk::OEM_PLUS) return '=';
    return 0;
}

}  // namespace

Key key_of(const KeyRecord& r, char32_t ch)
{
    bool shift = r.state & SHIFT;
    bool ctrl = r.state & (LEFT_CTRL | RIGHT_CTRL);
    bool alt = r.state & (LEFT_ALT | RIGHT_ALT);
    // A character entered as Alt and its number on the keypad comes with
    // the release of Alt.
    if (!r.down) return r.vk == vk::MENU && ch ? typed(ch) : Key();
    // Ctrl and Alt together with a character is AltGr typing it.
    if (ctrl && alt && ch >= 0x20) return typed(ch);
    if (r.vk >= vk::F1 && r.vk <= vk::F12) return function_key(r.vk, shift, ctrl, alt);
    if (Key k = cursor_key(r.vk)) return with_modifiers(k, (shift ? MOD_SHIFT : 0) | (alt ? MOD_ALT : 0));
    switch (r.vk) {
    case vk::RETURN: return alt ? Key() : ctrl ? Key(0x1C0A) : Key(key::ENTER);
    case vk::ESCAPE: return key::ESC;
    case vk::TAB: return alt ? Key() : shift ? Key(key::SHIFT_TAB) : Key(key::TAB);
    case vk::BACK: return alt ? Key(0x0E00) : Key(key::BACKSPACE);
    case vk::CLEAR: return 0;  // the keypad's 5 without Num Lock
    default: break;
    }
    // The keypad's digits with Alt spell a character's number.
    if (alt && r.vk >= vk::NUMPAD0 && r.vk <= vk::NUMPAD9) return 0;
    if (alt) return alt_char_key(ascii_of(r.vk, ch));
    if (ctrl) {
        if (r.vk >= 'A' && r.vk <= 'Z') return control_char_key(static_cast<unsigned char>(r.vk - 'A' + 1));
        if (r.vk == vk::SPACE || (r.vk == '2' && ch == 0)) return control_char_key(0);
    }
    return ch ? typed(ch) : Key();
}

void InputDecoder::key(const KeyRecord& r)
{
    char32_t ch = r.ch;
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        high_ = r.ch;
        return;
    }
    if (ch >= 0xDC00 && ch <= 0xDFFF) {
        if (!high_) return;  // a second half without its first
        ch = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (ch - 0xDC00);
    }
    high_ = 0;
    Key k = key_of(r, ch);
    if (!k) return;
    for (int i = 0; i < (r.repeat ? r.repeat : 1); ++i) keys_.push_back(k);
}

void InputDecoder::mouse(const MouseRecord& r)
{
    MouseEvent e;
    e.row = r.row;
    e.col = r.col;
    e.mods = ((r.state & SHIFT) ? MOD_SHIFT : 0) | ((r.state & (LEFT_ALT | RIGHT_ALT)) ? MOD_ALT : 0) |
             ((r.state & (LEFT_CTRL | RIGHT_CTRL)) ? MOD_CTRL : 0);
    if (r.flags & HWHEELED) return;
    if (r.flags & WHEELED) {
        // The high word is the turn, in steps of 120 (up positive).
        int turn = static_cast<std::int16_t>(r.buttons >> 16);
        e.kind = turn > 0 ? MouseKind::WHEEL_UP : MouseKind::WHEEL_DOWN;
        int steps = (turn < 0 ? -turn : turn) / 120;
        for (int i = 0; i < (steps ? steps : 1); ++i) keys_.push_back(Key(key::MOUSE, e));
        return;
    }
    std::uint32_t held = r.buttons & (LEFT_BUTTON | RIGHT_BUTTON | MIDDLE_BUTTON);
    // A double click is the second press, whatever the console told of the
    // release between.
    std::uint32_t pressed = (r.flags & DOUBLE) ? held : held & ~buttons_;
    buttons_ = held;
    if (r.flags & MOVED) return;
    if (r.flags & DOUBLE) e.kind = MouseKind::DOUBLE_CLICK;
    for (auto [bit, button] : {std::pair{LEFT_BUTTON, MouseButton::LEFT}, std::pair{MIDDLE_BUTTON, MouseButton::MIDDLE},
                               std::pair{RIGHT_BUTTON, MouseButton::RIGHT}})
        if (pressed & bit) {
            e.button = button;
            keys_.push_back(Key(key::MOUSE, e));
        }
}

Key InputDecoder::pop()
{
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace ui::console
