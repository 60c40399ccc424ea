#include <algorithm>
#include <cctype>

#include "ui/colors.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

StringField create_string(const Dialog& d, int r, int c, int width, std::size_t max,
                          std::string_view text)
{
    StringField f{d.win.row + r, d.win.col + c, width, max, std::string(text.substr(0, max))};
    put_string(f, false);
    return f;
}

// The first character shown, so that the cursor at pos stays in view. A
// field as wide as its longest text never scrolls: its cursor may stand just
// past the last cell.
static std::size_t first_shown(const StringField& f, std::size_t pos)
{
    std::size_t w = static_cast<std::size_t>(f.width > 0 ? f.width : 1);
    if (f.max <= w) return 0;
    return pos >= w ? pos - w + 1 : 0;
}

void put_string(const StringField& f, bool current, std::size_t pos)
{
    std::uint8_t a = role(current ? FIELD_ACTIVE : FIELD);
    std::size_t first = current ? first_shown(f, pos) : 0;
    for (int i = 0; i < f.width; ++i) {
        std::size_t k = first + static_cast<std::size_t>(i);
        put_cell(f.row, f.col + i, k < f.text.size() ? static_cast<std::uint8_t>(f.text[k]) : ' ', a);
    }
}

Key dialog_string(const Dialog& d, StringField& f)
{
    std::size_t pos = f.text.size();
    bool fresh = true;
    for (;;) {
        if (pos > f.text.size()) pos = f.text.size();
        put_string(f, true, pos);
        move_cursor(f.row, f.col + static_cast<int>(pos - first_shown(f, pos)));
        Key k = get_key();
        if (is_critical(d, k)) {
            put_string(f, false);
            return k;
        }
        if (k == key::MOUSE) {
            if (!clicked_in(f.row, f.col, 1, f.width)) {
                put_string(f, false);
                return key::MOUSE;
            }
            pos = std::min(f.text.size(), first_shown(f, pos) + static_cast<std::size_t>(mouse_event().col - f.col));
            fresh = false;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(key_char(k));
        bool printable = c >= 0x20 && c != 0x7F && k != key::BACKSPACE;
        if (printable && (k >> 8) != 0xE0) {
            if (fresh) {
                f.text.clear();
                pos = 0;
            }
            if (f.text.size() < f.max) {
                f.text.insert(pos, 1, static_cast<char>(c));
                ++pos;
            }
        } else if (k == key::BACKSPACE) {
            if (pos > 0) f.text.erase(--pos, 1);
        } else if (k == key::DEL || k == key::GREY_DEL) {
            if (pos < f.text.size()) f.text.erase(pos, 1);
        } else if (is_left(k)) {
            if (pos > 0) --pos;
        } else if (is_right(k)) {
            if (pos < f.text.size()) ++pos;
        } else if (k == key::HOME || k == key::GREY_HOME) {
            pos = 0;
        } else if (k == key::END || k == key::GREY_END) {
            pos = f.text.size();
        } else {
            continue;  // a key the field has no use for: nothing changes
        }
        fresh = false;
    }
}

}  // namespace ui
