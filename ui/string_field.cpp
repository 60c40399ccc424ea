#include <algorithm>
#include <cctype>
#include <vector>

#include "text/cp437.h"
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

namespace {

// Where each character of the field's text begins: at every byte of a CP437
// text, at every UTF-8 character of a name. Positions in the field count
// these characters.
std::vector<std::size_t> char_starts(const StringField& f)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < f.text.size();) {
        starts.push_back(i);
        char32_t cp;
        i += f.name ? text::utf8_char_at(f.text, i, cp) : 1;
    }
    return starts;
}

// The cells of the text, one for each character.
std::string shown_text(const StringField& f) { return f.name ? text::utf8_to_cp437(f.text) : f.text; }

// The first character shown, so that the cursor at pos stays in view. A
// field as wide as its longest text never scrolls: its cursor may stand just
// past the last cell.
std::size_t first_shown(const StringField& f, std::size_t pos)
{
    std::size_t w = static_cast<std::size_t>(f.width > 0 ? f.width : 1);
    if (f.max <= w) return 0;
    return pos >= w ? pos - w + 1 : 0;
}

}  // namespace

void put_string(const StringField& f, bool current, std::size_t pos)
{
    std::uint8_t a = role(current ? FIELD_ACTIVE : FIELD);
    std::size_t first = current ? first_shown(f, pos) : 0;
    std::string cells = shown_text(f);
    for (int i = 0; i < f.width; ++i) {
        std::size_t k = first + static_cast<std::size_t>(i);
        put_cell(f.row, f.col + i, k < cells.size() ? static_cast<std::uint8_t>(cells[k]) : ' ', a);
    }
}

Key dialog_string(const Dialog& d, StringField& f)
{
    std::vector<std::size_t> starts = char_starts(f);
    std::size_t pos = starts.size();  // in characters
    bool fresh = true;
    // The byte where the character at p begins (the end for the last).
    auto at = [&](std::size_t p) { return p < starts.size() ? starts[p] : f.text.size(); };
    for (;;) {
        starts = char_starts(f);
        if (pos > starts.size()) pos = starts.size();
        put_string(f, true, pos);
        move_cursor(f.row, f.col + static_cast<int>(pos - first_shown(f, pos)));
        Key k = get_key();
        if (is_critical(d, k)) {
            put_string(f, false);
            return k;
        }
        if (k == key::MOUSE) {
            if (!clicked_in(k, f.row, f.col, 1, f.width)) {
                put_string(f, false);
                return k;
            }
            pos = std::min(starts.size(), first_shown(f, pos) + static_cast<std::size_t>(k.mouse.col - f.col));
            fresh = false;
            continue;
        }
        char32_t typed = typed_char(k);
        if (typed != 0 && (f.name || k != key::UNICODE)) {
            // A name takes the character as UTF-8; a CP437 text its byte.
            std::string bytes = f.name ? text::utf8_of(typed) : std::string(1, key_char(k));
            if (fresh) {
                f.text.clear();
                starts.clear();
                pos = 0;
            }
            if (f.text.size() + bytes.size() <= f.max) {
                f.text.insert(at(pos), bytes);
                ++pos;
            }
        } else if (k == key::BACKSPACE) {
            if (pos > 0) {
                f.text.erase(at(pos - 1), at(pos) - at(pos - 1));
                --pos;
            }
        } else if (k == key::DEL || k == key::GREY_DEL) {
            if (pos < starts.size()) f.text.erase(at(pos), at(pos + 1) - at(pos));
        } else if (is_left(k)) {
            if (pos > 0) --pos;
        } else if (is_right(k)) {
            if (pos < starts.size()) ++pos;
        } else if (k == key::HOME || k == key::GREY_HOME) {
            pos = 0;
        } else if (k == key::END || k == key::GREY_END) {
            pos = starts.size();
        } else {
            continue;  // a key the field has no use for: nothing changes
        }
        fresh = false;
    }
}

}  // namespace ui
