#include "menu/menus.h"

#include <vector>

#include "menu/commands.h"
#include "menu/history.h"
#include "menu/session.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/terminal.h"
#include "ui/window.h"

namespace menu {

const std::array<menu_handle, 5> bar = {{
    {0, 2, "|F|ile", "", ui::alt_key('f'), 0, 0, "File management commands."},
    {0, 8, "|E|dit", "", ui::alt_key('e'), 0, 0, "Edit channel data easily."},
    {0, 14, "|R|adio", "", ui::alt_key('r'), 0, 0, "Radio interface commands."},
    {0, 21, "|M|enu", "", ui::alt_key('m'), 0, 0, "Set defaults for the EEP software package."},
    {0, 27, "|H|elp", "", ui::alt_key('h'), 0, 0, "Access online help."},
}};

namespace {

// The items of pull-down n (1..5) from the commands' table: one a row from
// row 2 down at the item column, a separator taking a row of its own.
std::vector<menu_handle> items_of(int n, int item_column)
{
    std::vector<menu_handle> items;
    // Row 1 holds the window's top border. A separator takes its own y, so an item after one in
    // third place lands on row 5.
    int y = 2;
    for (const Command& c : commands) {
        if (c.menu != n) continue;
        if (c.after_separator) items.push_back({y++, item_column, "", "", 0, 0, 0, "", nullptr});
        items.push_back({y++, item_column, c.text, c.hot_key, c.letter, c.keys[0], c.value, c.status_line, c.detail});
    }
    return items;
}

// These vectors must be defined before pull_downs: objects in one source file are initialised in
// order, and the spans there are taken from the finished vectors. They are const because a
// reallocation would leave the spans dangling.
const std::vector<menu_handle> file_items = items_of(1, 2);
const std::vector<menu_handle> edit_items = items_of(2, 8);
const std::vector<menu_handle> radio_items = items_of(3, 14);
const std::vector<menu_handle> option_items = items_of(4, 21);
const std::vector<menu_handle> help_items = items_of(5, 27);

}  // namespace

const std::array<PullDown, 5> pull_downs = {{
    // File grows below the Exit item for Import CSV... and Export CSV...;
    // their text runs to the right border.
    {0, 11, 2, 12, file_items, "FILE_MENU"},
    {6, 14, 8, 31, edit_items, "EDIT_MENU"},
    // Radio grows by a row for Write changes..., and as wide as its text.
    {12, 5, 14, 16, radio_items, "RADIO_MENU"},
    {19, 8, 21, 18, option_items, "OPTION_MENU"},
    {25, 5, 27, 17, help_items, "HELP_MENU"},
}};

void put_menu_status_line(std::string_view text)
{
    std::uint8_t t = ui::role(ui::MENU_TEXT);
    ui::put_area(24, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', t);
    // put_text gives the number of cells written, here 9 without the marks, so the bar stands in
    // column 9 and the status text starts in column 11.
    int n = ui::put_text(24, 0, " |F1| Help ", t, ui::role(ui::MENU_BOLD));
    ui::put_cell(24, n, 0xB3, t);
    ui::put_text(24, n + 2, text, t, t);
}

namespace {

// Writes an item's text and the words of its detail after it, as far as
// they fit before its key hint.
void put_item_text(const Session& s, const menu_handle& m, int width, std::uint8_t normal, std::uint8_t marked)
{
    int n = ui::put_text(m.y, m.x, m.text, normal, marked);
    if (!m.detail) return;
    std::string detail = m.detail(s);
    int room = width - n - 1 - (m.hot_key.empty() ? 0 : static_cast<int>(m.hot_key.size()) + 1);
    if (!detail.empty() && room > 0)
        ui::put_plain(m.y, m.x + n + 1, text::shorten(detail, static_cast<std::size_t>(room)), normal);
}

// Draws an item plain: its text with the hot letter in bold, and its key
// hint right-aligned in bold.
void put_menu_item(const Session& s, const menu_handle& m, int width)
{
    put_item_text(s, m, width, ui::role(ui::MENU_TEXT), ui::role(ui::MENU_BOLD));
    if (!m.hot_key.empty()) {
        int len = static_cast<int>(m.hot_key.size());
        ui::put_text(m.y, m.x + width - len, m.hot_key, ui::role(ui::MENU_BOLD), ui::role(ui::MENU_BOLD));
    }
}

void select_menu_item(const Session& s, int row, int col, int len, const menu_handle& m)
{
    // Only the attributes change here, so the key hint stays readable under the highlight; the
    // text is then written again to give its hot letter the highlighted bold.
    ui::put_area(row, col, 1, len, ui::AREA_ATTRS, 0, ui::role(ui::MENU_HIGHLIGHT));
    put_item_text(s, m, len - 2, ui::role(ui::MENU_HIGHLIGHT), ui::role(ui::MENU_HIGHLIGHT_BOLD));
}

bool is_separator(const menu_handle& m) { return m.text.empty(); }

// A window for a pull-down: single border, shadow, its items drawn plain.
ui::Window create_menu(const Session& s, const PullDown& p)
{
    // The four extra columns are a border and a blank cell on each side of the items.
    int w = p.width + 4;
    ui::Window win = ui::create_window(1, p.column, p.height, w, 1, ui::role(ui::MENU_BORDER),
                                       ui::role(ui::MENU_TEXT), "", true, true);
    for (const menu_handle& m : p.items) {
        if (is_separator(m)) {
            // The cells at both ends overwrite the window's border, so that the separator joins
            // it.
            ui::put_cell(m.y, p.column, 0xC3, ui::role(ui::MENU_BORDER));
            ui::put_area(m.y, p.column + 1, 1, w - 2, ui::AREA_CHARS | ui::AREA_ATTRS, 0xC4,
                         ui::role(ui::MENU_BORDER));
            ui::put_cell(m.y, p.column + w - 1, 0xB4, ui::role(ui::MENU_BORDER));
        } else {
            put_menu_item(s, m, p.width);
        }
    }
    return win;
}

int step(int i, int delta, int n) { return ((i + delta) % n + n) % n; }

// What a mouse event in an open pull-down does: an item clicked is chosen,
// a bar entry clicked opens it, a click outside the menus leaves them.
// NOTHING for a click inside the window but on no item, and for any other
// event.
constexpr int NOTHING = -100;
int selector_click(const ui::Key& k, std::span<const menu_handle> items, int width)
{
    const ui::MouseEvent& e = k.mouse;
    if (!ui::clicked(k)) return NOTHING;
    for (const menu_handle& m : items)
        if (!is_separator(m) && ui::clicked_in(k, m.y, m.x - 1, 1, width + 2)) return m.return_value;
    if (int i = bar_entry_at(e.row, e.col); i >= 0) return open_entry(i);
    int left = items.front().x - 2, bottom = items.back().y + 1;
    if (ui::mouse_in(k, 1, left, bottom, width + 4)) return NOTHING;
    return -1;
}

}  // namespace

int bar_entry_at(int row, int col)
{
    // File starts in column 2 and shows four letters, so it covers columns 2 to 5; the gaps
    // between entries belong to none.
    for (std::size_t i = 0; i < bar.size(); ++i)
        if (row == bar[i].y && col >= bar[i].x && col < bar[i].x + ui::text_length(bar[i].text))
            return static_cast<int>(i);
    return -1;
}

int dialog_selector(const Session& s, std::span<const menu_handle> items, int width, std::string_view prefix)
{
    int n = static_cast<int>(items.size());
    int cur = 0;
    for (;;) {
        const menu_handle& m = items[static_cast<std::size_t>(cur)];
        select_menu_item(s, m.y, m.x - 1, width + 2, m);
        put_menu_status_line(m.status_line);
        ui::move_cursor(m.y, m.x);
        ui::Key k = ui::get_key();
        ui::put_area(m.y, m.x - 1, 1, width + 2, ui::AREA_ATTRS, 0, ui::role(ui::MENU_TEXT));
        put_menu_item(s, m, width);
        if (k == ui::key::ESC) return -1;
        if (k == ui::key::ENTER) return m.return_value;
        if (ui::is_left(k)) return -2;
        if (ui::is_right(k)) return -3;
        if (k == ui::key::MOUSE) {
            if (int r = selector_click(k, items, width); r != NOTHING) return r;
            continue;
        }
        if (k == ui::key::F1) {
            ui::help_system(std::string(prefix) + "%" + ui::plain_text(m.text));
            continue;
        }
        if (ui::is_up(k) || ui::is_down(k)) {
            int d = ui::is_up(k) ? -1 : 1;
            do cur = step(cur, d, n);
            while (is_separator(items[static_cast<std::size_t>(cur)]));
            continue;
        }
        ui::Key a = ui::toalt(k);
        if (a == 0) continue;  // an unused key field (0) never matches
        for (const menu_handle& item : items)
            if (!is_separator(item) && (item.key1 == a || item.key2 == a)) return item.return_value;
    }
}

int dialog_pull_down(const Session& s, const PullDown& p)
{
    ui::Window win = create_menu(s, p);
    int r = dialog_selector(s, p.items, p.width, p.help_prefix);
    ui::remove_window(win);
    return r;
}

int dialog_menu_bar(const Session& s, int n)
{
    int cur = 0;
    if (n >= 1 && n <= 5) {
        cur = n - 1;
    } else {
        for (;;) {
            const menu_handle& m = bar[static_cast<std::size_t>(cur)];
            select_menu_item(s, m.y, m.x, ui::text_length(m.text), m);
            put_menu_status_line(m.status_line);
            ui::move_cursor(m.y, m.x);
            ui::Key k = ui::get_key();
            ui::put_area(m.y, m.x, 1, ui::text_length(m.text), ui::AREA_ATTRS, 0, ui::role(ui::MENU_TEXT));
            put_menu_item(s, m, 0);
            if (k == ui::key::ESC) return -1;
            if (k == ui::key::ENTER || ui::is_down(k)) break;
            if (k == ui::key::F1) {
                ui::help_system("MENU");
                continue;
            }
            if (ui::is_left(k)) { cur = step(cur, -1, 5); continue; }
            if (ui::is_right(k)) { cur = step(cur, 1, 5); continue; }
            if (k == ui::key::MOUSE) {
                const ui::MouseEvent& e = k.mouse;
                if (!ui::clicked(k)) continue;
                int i = bar_entry_at(e.row, e.col);
                if (i < 0) return -1;  // a click away from the bar leaves it
                cur = i;
                break;
            }
            ui::Key a = ui::toalt(k);
            bool chosen = false;
            for (int i = 0; i < 5; ++i)
                if (bar[static_cast<std::size_t>(i)].key1 == a) {
                    cur = i;
                    chosen = true;
                }
            if (chosen) break;
        }
    }
    for (;;) {
        const menu_handle& m = bar[static_cast<std::size_t>(cur)];
        select_menu_item(s, m.y, m.x, ui::text_length(m.text), m);
        int r = dialog_pull_down(s, pull_downs[static_cast<std::size_t>(cur)]);
        ui::put_area(m.y, m.x, 1, ui::text_length(m.text), ui::AREA_ATTRS, 0, ui::role(ui::MENU_TEXT));
        put_menu_item(s, m, 0);
        if (r == -1) return -1;
        if (r <= open_entry(0)) {
            // A click on the open menu's own entry closes the menus.
            if (open_entry(cur) == r) return -1;
            cur = open_entry(0) - r;
            continue;
        }
        if (r == -2) cur = step(cur, -1, 5);
        else if (r == -3) cur = step(cur, 1, 5);
        else if (r >= 0) return r;
    }
}

bool menu_system(Session& s, int n)
{
    ui::SavedArea row24 = ui::get_screen(24, 0, 1, 80);
    int r = dialog_menu_bar(s, n);
    ui::put_screen(row24);
    return run_command(s, r);
}

}  // namespace menu
