/*
 * Runs a scrolling pick list: it draws the entries with a scroll bar and turns keys and mouse
 * events into a new selection. The ListBox holds the whole state: the 1-based select and start,
 * the anchor of a marked range and the prefix typed so far. Key and mouse handling may push select
 * and start out of range, since each pass of the dialog_list loop clamps them before it reports
 * and draws. The loop ends on a critical key or on a mouse event that the list does not use up.
 */
#include <algorithm>
#include <cctype>

#include "ui/colors.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

ListBox create_list(const Dialog& d, int r, int c, int h, int w,
                    std::function<std::string_view(int)> item, int count, int start, int select)
{
    ListBox l;
    l.row = d.win.row + r;
    l.col = d.win.col + c;
    l.h = h;
    l.w = w;
    l.item = std::move(item);
    l.count = count;
    l.start = start;
    l.select = select;
    put_list(l, false);
    return l;
}

// The row of the scroll bar's block.
static int thumb_row(const ListBox& l) { return l.count > 1 ? (l.select - 1) * (l.h - 1) / (l.count - 1) : 0; }

// Forces select into 1..count, then moves start just far enough to show it. With h 10, start 1 and
// select 15, start becomes 6. The last clamp keeps a long list from scrolling past its end: 20
// entries stop at start 11. An empty list is left untouched.
static void keep_in_view(ListBox& l)
{
    if (l.count <= 0) return;
    l.select = std::clamp(l.select, 1, l.count);
    if (l.select < l.start) l.start = l.select;
    if (l.select > l.start + l.h - 1) l.start = l.select - l.h + 1;
    l.start = std::clamp(l.start, 1, std::max(1, l.count - l.h + 1));
}

// An anchor of 0 means no mark. The range runs from anchor to select, both included, whichever is
// higher: anchor 8 and select 5 mark 5 to 8.
bool has_mark(const ListBox& l) { return l.markable && l.anchor >= 1 && l.anchor <= l.count; }
int mark_first(const ListBox& l) { return std::min(l.anchor, l.select); }
int mark_last(const ListBox& l) { return std::max(l.anchor, l.select); }

void put_list(const ListBox& l, bool current)
{
    // One blank column on the left and the scroll bar on the right.
    int text_w = l.w - 2;
    bool marks = has_mark(l);
    for (int i = 0; i < l.h; ++i) {
        int n = l.start + i;  // 1-based entry on this row
        int row = l.row + i;
        bool selected = n == l.select;
        std::uint8_t a = role(LIST_TEXT);
        if (marks && n >= mark_first(l) && n <= mark_last(l)) a = role(LIST_MARK);
        // Comes after the mark test so that the selection stands out inside a marked range.
        if (selected) a = current ? role(LIST_SELECT) : role(MENU_BOLD);
        put_cell(row, l.col, ' ', a);
        // Entries count from 1 but item takes an index from 0; rows outside the list are drawn
        // blank and never reach item.
        std::string_view text = (n >= 1 && n <= l.count) ? l.item(n - 1) : std::string_view{};
        for (int c = 0; c < text_w; ++c)
            put_cell(row, l.col + 1 + c,
                     c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]) : ' ',
                     a);
    }
    // Scroll bar: a shaded track with a block where the selection lies.
    int bar = l.col + l.w - 1;
    int thumb = thumb_row(l);
    for (int i = 0; i < l.h; ++i)
        put_cell(l.row + i, bar, i == thumb ? 0xFE : 0xB0, role(SCROLL_BAR));
}

static bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    // Leading blanks of an entry do not count, and an entry of blanks alone matches nothing.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    text.remove_prefix(i);
    if (text.size() < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[k])) !=
            std::tolower(static_cast<unsigned char>(prefix[k])))
            return false;
    return true;
}

// Gives the 1-based number of the first match from the top, so 0 is free to mean none.
static int find_prefix(const ListBox& l, std::string_view prefix)
{
    for (int i = 0; i < l.count; ++i)
        if (starts_with_nocase(l.item(i), prefix)) return i + 1;
    return 0;
}

// Scrolls the view by lines, the selection kept on a row shown.
static void scroll(ListBox& l, int lines)
{
    l.start = std::clamp(l.start + lines, 1, std::max(1, l.count - l.h + 1));
    l.select = std::clamp(l.select, l.start, l.start + l.h - 1);
}

// What a mouse event does to the list: true when it was the list's, with
// enter set for a double click on an entry.
static bool take_mouse(ListBox& l, const Key& k, bool& enter)
{
    if (int turn = wheel_turn(k)) {
        if (!mouse_in(k, l.row, l.col, l.h, l.w)) return false;
        scroll(l, 3 * turn);
        return true;
    }
    int bar = l.col + l.w - 1;
    if (clicked_in(k, l.row, bar, l.h, 1)) {  // towards the click by a page
        int r = k.mouse.row - l.row;
        // A click on the block itself is taken but moves nothing.
        if (r != thumb_row(l)) scroll(l, r < thumb_row(l) ? -l.h : l.h);
        return true;
    }
    if (!clicked_in(k, l.row, l.col, l.h, l.w - 1)) return false;
    int n = l.start + (k.mouse.row - l.row);
    if (n >= 1 && n <= l.count) {
        l.select = n;
        enter = double_clicked(k);
    }
    l.prefix.clear();
    return true;
}

Key dialog_list(const Dialog& d, ListBox& l)
{
    for (;;) {
        keep_in_view(l);
        // Called on every pass, even when nothing moved, with values already brought into range.
        if (l.moved) l.moved(l.start, l.select);
        put_list(l, true);
        move_cursor(l.row + (l.select - l.start), l.col + 1);
        Key k = get_key(l.markable);
        if (is_critical(d, k)) {
            put_list(l, false);
            return k;
        }
        if (k == key::MOUSE) {
            bool enter = false;
            int was = l.select;
            bool taken = take_mouse(l, k, enter);
            // A click on the list, or a move, takes the mark away; a click
            // elsewhere (the menu bar) leaves it for the command it leads to.
            if ((taken && clicked(k)) || l.select != was) l.anchor = 0;
            // A double click leaves the loop only where Enter is a critical key, and then returns
            // as Enter; otherwise it just selects.
            if (taken && !(enter && is_critical(d, key::ENTER))) continue;
            keep_in_view(l);
            if (l.moved) l.moved(l.start, l.select);
            put_list(l, false);
            return enter ? Key(key::ENTER) : k;
        }
        unsigned char c = static_cast<unsigned char>(key_char(k));
        // Cursor keys have 0 or 0xE0 in the low byte, so they fail this range and go on to the
        // moves below.
        if (c > 0x20 && c < 0x7F && (k >> 8) != 0xE0) {
            std::string wanted = l.prefix + static_cast<char>(c);
            int found = find_prefix(l, wanted);
            // When the longer prefix finds nothing, the new character starts a fresh search: after
            // "ab", an unmatched "x" looks for "x" alone.
            if (!found) {
                wanted = std::string(1, static_cast<char>(c));
                found = find_prefix(l, wanted);
            }
            if (found) {
                if (found != l.select) l.anchor = 0;
                l.select = found;
                l.prefix = wanted;
            } else {
                l.prefix.clear();
            }
            continue;
        }
        l.prefix.clear();
        // A Shift key marks from where the selection stood; a move without
        // Shift takes the mark away.
        bool marking = false;
        if (Key plain = unshifted(k); plain && l.markable) {
            // Set before the move, so that Shift-Down from entry 5 marks 5 and 6; further Shift
            // keys keep this anchor.
            if (!has_mark(l)) l.anchor = l.select;
            k = plain;
            marking = true;
        }
        // Page keys shift select and start together, so the selection keeps its screen row until
        // an end of the list is reached.
        if (is_up(k)) --l.select;
        else if (is_down(k)) ++l.select;
        else if (k == key::PGUP || k == key::GREY_PGUP) { l.select -= l.h; l.start -= l.h; }
        else if (k == key::PGDN || k == key::GREY_PGDN) { l.select += l.h; l.start += l.h; }
        else if (k == key::HOME || k == key::GREY_HOME) l.select = 1;
        else if (k == key::END || k == key::GREY_END) l.select = l.count;
        else continue;
        if (!marking) l.anchor = 0;
    }
}

}  // namespace ui
