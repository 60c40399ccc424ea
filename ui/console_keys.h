// The Windows console's input records as PC keys: a key record (its
// virtual key, its character and the state of Shift, Ctrl and Alt) as the
// key the program receives, a mouse record as a mouse event at its cell.
// The records are plain structs of their own with the console's numbers,
// so the mapping builds and is tested on every system; the console side
// fills them from its INPUT_RECORDs.
#pragma once

#include <cstdint>
#include <deque>

#include "ui/keys.h"

namespace ui::console {

// dwControlKeyState's bits.
constexpr std::uint32_t RIGHT_ALT = 0x0001, LEFT_ALT = 0x0002, RIGHT_CTRL = 0x0004, LEFT_CTRL = 0x0008;
constexpr std::uint32_t SHIFT = 0x0010, ENHANCED = 0x0100;

// The virtual keys that the mapping tells by their key rather than their
// character.
namespace vk {
constexpr std::uint16_t BACK = 0x08, TAB = 0x09, CLEAR = 0x0C, RETURN = 0x0D, MENU = 0x12, ESCAPE = 0x1B;
constexpr std::uint16_t SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23, HOME = 0x24;
constexpr std::uint16_t LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, INSERT = 0x2D, DEL = 0x2E;
constexpr std::uint16_t NUMPAD0 = 0x60, NUMPAD9 = 0x69, F1 = 0x70, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;
constexpr std::uint16_t OEM_PLUS = 0xBB, OEM_MINUS = 0xBD;
}  // namespace vk

// A KEY_EVENT_RECORD.
struct KeyRecord {
    bool down = true;
    std::uint16_t repeat = 1;
    std::uint16_t vk = 0;
    char16_t ch = 0;  // uChar.UnicodeChar: a UTF-16 unit, 0 for none
    std::uint32_t state = 0;
};

// A MOUSE_EVENT_RECORD: the cell, the buttons held (the wheel's turn in
// the high word), the state of the keys and what kind of event it is.
constexpr std::uint32_t LEFT_BUTTON = 0x0001, RIGHT_BUTTON = 0x0002, MIDDLE_BUTTON = 0x0004;
constexpr std::uint32_t MOVED = 0x0001, DOUBLE = 0x0002, WHEELED = 0x0004,
                        HWHEELED = 0x0008;
struct MouseRecord {
    int col = 0, row = 0;
    std::uint32_t buttons = 0;
    std::uint32_t state = 0;
    std::uint32_t flags = 0;
};

// The key that a key record with the character ch (a whole character,
// its surrogates joined) gives, as a PC keyboard and the terminal side give
// it: F1 to F12 with their Shift, Ctrl and Alt codes, the cursor keys as
// the terminal side gives them (Alt-Up, Alt-Down, Alt-Del and the Shift
// keys of a list have codes of their own; other modifiers leave the plain
// key), Alt and Ctrl with letters, characters as their CP437 key or
// key::UNICODE. 0 for a record that is no key (a release, Shift alone, a
// digit of an Alt and keypad entry).
Key key_of(const KeyRecord& r, char32_t ch);

// Turns the console's records into keys, in order: a character in two
// UTF-16 halves is joined, a key held down comes as often as it repeated,
// a press of a mouse button is a click at its cell (the console tells a
// double click) and each step of the wheel an event.
class InputDecoder {
public:
    void key(const KeyRecord& r);
    void mouse(const MouseRecord& r);

    bool has_key() const { return !keys_.empty(); }
    Key pop();

private:
    std::deque<Key> keys_;
    char16_t high_ = 0;        // the first half of a character in two
    std::uint32_t buttons_ = 0;  // the buttons held at the last event
};

}  // namespace ui::console
