// Keys as the PC delivers them: scan code in the high byte, character in the
// low byte. The terminal backends turn what a terminal sends into these.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace ui {

// A key's code: the PC's scan code and character.
using KeyCode = std::uint16_t;

// What the mouse did, in screen cells counted from 0. Only presses and the
// wheel are reported: a release is not an event of its own.
enum class MouseKind { CLICK, DOUBLE_CLICK, WHEEL_UP, WHEEL_DOWN };
enum class MouseButton { LEFT, MIDDLE, RIGHT };
struct MouseEvent {
    int row = -1, col = -1;
    MouseKind kind = MouseKind::CLICK;
    MouseButton button = MouseButton::LEFT;
    int mods = 0;  // MOD_SHIFT, MOD_ALT, MOD_CTRL
    bool operator==(const MouseEvent&) const = default;
};
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4;

// A key as the program receives it: its code, and for key::MOUSE what the
// mouse did, for key::UNICODE the character typed. A key is compared and
// switched on by its code.
struct Key {
    KeyCode code = 0;
    MouseEvent mouse{};
    char32_t unicode = 0;

    constexpr Key() = default;
    constexpr Key(KeyCode c) : code(c) {}
    constexpr Key(KeyCode c, const MouseEvent& e) : code(c), mouse(e) {}
    constexpr Key(KeyCode c, char32_t ch) : code(c), unicode(ch) {}
    constexpr operator KeyCode() const { return code; }
};

namespace key {
constexpr KeyCode ENTER = 0x1C0D, ESC = 0x011B, TAB = 0x0F09, SHIFT_TAB = 0x0F00;
constexpr KeyCode BACKSPACE = 0x0E08, SPACE = 0x3920;
constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr KeyCode F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr KeyCode UP = 0x4800, DOWN = 0x5000, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr KeyCode HOME = 0x4700, END = 0x4F00, PGUP = 0x4900, PGDN = 0x5100;
constexpr KeyCode INS = 0x5200, DEL = 0x5300;
// The grey-keypad forms of the cursor keys.
constexpr KeyCode GREY_UP = 0x48E0, GREY_DOWN = 0x50E0, GREY_LEFT = 0x4BE0, GREY_RIGHT = 0x4DE0;
constexpr KeyCode GREY_HOME = 0x47E0, GREY_END = 0x4FE0, GREY_PGUP = 0x49E0, GREY_PGDN = 0x51E0;
constexpr KeyCode GREY_DEL = 0x53E0;
constexpr KeyCode CTRL_C = 0x2E03, CTRL_V = 0x2F16, CTRL_D = 0x2004;
constexpr KeyCode CTRL_Y = 0x1519, CTRL_Z = 0x2C1A, CTRL_K = 0x250B, CTRL_L = 0x260C;
constexpr KeyCode ALT_1 = 0x7800, ALT_2 = 0x7900;
// Alt with Up, Down and Del, as the PC's enhanced keyboard gives them.
constexpr KeyCode ALT_UP = 0x9800, ALT_DOWN = 0xA000, ALT_DEL = 0xA300;
// Shift with the cursor keys, which the PC does not tell from the keys
// alone: codes of their own that no PC key has.
constexpr KeyCode SHIFT_UP = 0xB100, SHIFT_DOWN = 0xB200, SHIFT_PGUP = 0xB300, SHIFT_PGDN = 0xB400;
constexpr KeyCode SHIFT_HOME = 0xB500, SHIFT_END = 0xB600;
// A mouse event (a code no PC key has): the key's mouse tells what it was.
constexpr KeyCode MOUSE = 0xFF00;
// A character typed that has no code of its own (none in code page 437, or
// one of its glyphs for control codes): the key's unicode tells which.
constexpr KeyCode UNICODE = 0xFE00;
}  // namespace key

// The PC scan code of a printable ASCII character (0 when it has none).
constexpr std::uint8_t scan_code(char ch)
{
    // The keyboard's rows, each from its first scan code, unshifted and shifted.
    struct Row {
        std::string_view plain, shifted;
        std::uint8_t first;
    };
    constexpr Row rows[] = {
        {"1234567890-=", "!@#$%^&*()_+", 0x02},
        {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
        {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
    };
    for (const Row& r : rows) {
        std::size_t i = r.plain.find(ch);
        if (i == std::string_view::npos) i = r.shifted.find(ch);
        if (i != std::string_view::npos) return static_cast<std::uint8_t>(r.first + i);
    }
    if (ch == '\\' || ch == '|') return 0x2B;
    if (ch == ' ') return 0x39;
    return 0;
}

// The key code of a typed character (scan code and character).
constexpr Key char_key(char c)
{
    return static_cast<Key>((scan_code(c) << 8) | static_cast<unsigned char>(c));
}

// The Alt code of a letter (Alt-F 0x2100 for 'f' or 'F').
constexpr Key alt_key(char letter) { return static_cast<Key>(scan_code(letter) << 8); }

// The character of a key (low byte), 0 for a key without one.
constexpr char key_char(Key k) { return static_cast<char>(k & 0xFF); }

// A typed letter as its Alt code; every other key unchanged.
constexpr Key toalt(Key k)
{
    char c = key_char(k);
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');  // ASCII only, whatever the locale
    return letter ? alt_key(c) : k;
}

// Up, Down, Left, Right in either the main or the grey-keypad form.
constexpr bool is_up(Key k) { return k == key::UP || k == key::GREY_UP; }
constexpr bool is_down(Key k) { return k == key::DOWN || k == key::GREY_DOWN; }
constexpr bool is_left(Key k) { return k == key::LEFT || k == key::GREY_LEFT; }
constexpr bool is_right(Key k) { return k == key::RIGHT || k == key::GREY_RIGHT; }

// The Shift keys, each with the cursor key it moves with.
struct ShiftKey {
    KeyCode plain, shifted;
};
inline constexpr ShiftKey shift_keys[] = {
    {key::UP, key::SHIFT_UP},     {key::DOWN, key::SHIFT_DOWN}, {key::PGUP, key::SHIFT_PGUP},
    {key::PGDN, key::SHIFT_PGDN}, {key::HOME, key::SHIFT_HOME}, {key::END, key::SHIFT_END},
};

// The cursor key that a Shift key moves with (Shift-Up gives Up); 0 for a
// key that is no Shift key.
constexpr Key unshifted(Key k)
{
    for (const ShiftKey& s : shift_keys)
        if (s.shifted == k) return s.plain;
    return 0;
}

// The key of a control character as a terminal or a console sends it
// (0x03 is Ctrl-C 0x2E03, 0x7F and 0x08 Backspace, 0x00 0x0300); 0 for one
// that is no key.
KeyCode control_char_key(unsigned char b);
// The key of an ASCII character typed with Alt: a letter's Alt code, Alt-1
// 0x7800 to Alt-= 0x8300, Alt-Backspace 0x0E00; 0 for one without.
KeyCode alt_char_key(unsigned char c);
// The key that modifier bits (MOD_SHIFT, MOD_ALT, MOD_CTRL) make of a
// plain key: Alt with Up, Down and Del, and Shift with the keys that move
// through a list, have codes of their own; every other modified key gives
// its plain key, as the terminal's unmodified sequence would.
Key with_modifiers(Key k, int mods);

// The character a key types, as Unicode: key::UNICODE's, a CP437 character
// of the low byte (from 0x20), or 0 for a key that types none.
char32_t typed_char(const Key& k);

// The key is the left button clicked (once or twice).
bool clicked(const Key& k);
// The key is the left button clicked (once or twice) on a cell of the
// rectangle.
bool clicked_in(const Key& k, int row, int col, int h, int w);
// The key is a mouse event, of any kind, on a cell of the rectangle.
bool mouse_in(const Key& k, int row, int col, int h, int w);
// The key is the left button, pressed twice quickly on one cell.
bool double_clicked(const Key& k);
// -1 for the wheel turned up, 1 for down, 0 for any other key.
int wheel_turn(const Key& k);

// Turns the bytes a terminal sends into PC key codes. A lone Esc is told
// from the start of an escape sequence or an Alt key by a short delay.
// Mouse reports (xterm's SGR form and the older X10 form) become key::MOUSE
// with their event; two clicks of the left button on one cell within
// DOUBLE_CLICK_MS make a double click.
class KeyDecoder {
public:
    static constexpr long ESC_DELAY_MS = 25;
    static constexpr long DOUBLE_CLICK_MS = 400;

    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // Feeds bytes received at time now_ms.
    void feed(std::string_view bytes, long now_ms);
    // Turns a pending lone Esc into the Esc key once its delay has passed.
    void tick(long now_ms);
    // Milliseconds until tick must run, or -1 when nothing is pending.
    long timeout_ms(long now_ms) const;

    bool has_key() const { return !keys_.empty(); }
    // The next key, with its mouse event or its character.
    Key pop();

private:
    void decode(long now_ms, bool flush_esc);
    std::size_t esc_sequence(std::string_view s, long now_ms, bool flush);
    std::size_t sequence(std::string_view s, long now_ms);
    std::size_t sgr_mouse(std::string_view s, long now_ms);
    std::size_t x10_mouse(std::string_view s, long now_ms);
    void mouse(int code, int col, int row, bool release, long now_ms);
    bool utf8_;
    std::string pending_;
    long pending_since_ = 0;
    std::deque<Key> keys_;
    MouseEvent last_click_{};      // the last left click, for double clicks
    long last_click_ms_ = -1;
};

}  // namespace ui
