/*
 * Draws a set of options and runs it as a loop: each pass reports a changed selection, redraws,
 * puts the cursor in the chosen option's mark and waits for a key. Moves and clicks only change
 * the selection, and the next pass shows it. Leaving redraws the set without its highlight.
 */
#include "ui/colors.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

RadioSet create_radioset(const Dialog& d, int r, int c, int h, int w,
                         std::vector<RadioOption> options, int selection)
{
    RadioSet rs{d.win.row + r, d.win.col + c, h, w, std::move(options), selection, {}};
    put_radioset(rs, false);
    return rs;
}

void put_radioset(const RadioSet& rs, bool current)
{
    for (std::size_t i = 0; i < rs.options.size(); ++i) {
        const RadioOption& o = rs.options[i];
        bool chosen = static_cast<int>(i) + 1 == rs.selection;
        // Both positions count from 1 within the set, so an option at 1, 1 starts on the set's
        // top-left cell.
        int row = rs.row + o.row - 1, col = rs.col + o.col - 1;
        std::uint8_t normal = role(MENU_TEXT), marked = role(MENU_BOLD);
        if (chosen && current) {
            normal = role(MENU_HIGHLIGHT);
            marked = role(MENU_HIGHLIGHT_BOLD);
        }
        put_text(row, col, chosen ? "(\x07) " : "( ) ", normal, normal);
        put_text(row, col + 4, o.text, normal, marked);
    }
}

Key dialog_radioset(const Dialog& d, RadioSet& rs)
{
    int n = static_cast<int>(rs.options.size());
    int told = rs.selection;
    for (;;) {
        if (rs.selection != told && rs.moved) rs.moved(rs.selection);
        told = rs.selection;
        put_radioset(rs, true);
        if (rs.selection >= 1 && rs.selection <= n) {
            const RadioOption& o = rs.options[static_cast<std::size_t>(rs.selection - 1)];
            move_cursor(rs.row + o.row - 1, rs.col + o.col);
        }
        Key k = get_key();
        // Tested before the moves below, so a critical key ends the set even if it would also
        // move.
        if (is_critical(d, toalt(k))) {
            put_radioset(rs, false);
            return toalt(k);
        }
        if (k == key::MOUSE) {
            int chosen = 0;
            for (int i = 0; i < n; ++i) {
                const RadioOption& o = rs.options[static_cast<std::size_t>(i)];
                // The 4 cells of the mark and its blank count as part of the option.
                if (clicked_in(k, rs.row + o.row - 1, rs.col + o.col - 1, 1, 4 + text_length(o.text))) chosen = i + 1;
            }
            if (chosen) {
                rs.selection = chosen;
                continue;
            }
            if (mouse_in(k, rs.row, rs.col, rs.h, rs.w)) continue;
            put_radioset(rs, false);
            return k;
        }
        // With no options the wrap below would still select entry 1 on Down.
        if (n == 0) continue;
        if (k == key::SPACE || is_down(k) || is_right(k))
            rs.selection = rs.selection >= n || rs.selection < 1 ? 1 : rs.selection + 1;
        else if (is_up(k) || is_left(k))
            rs.selection = rs.selection <= 1 || rs.selection > n ? n : rs.selection - 1;
    }
}

}  // namespace ui
