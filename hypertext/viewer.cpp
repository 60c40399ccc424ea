// The full-screen hypertext help viewer: levels of chapters reached through
// links, back-tracking, search and the chooser of another help file.
#include "hypertext/viewer.h"

#include "text/format.h"
#include "text/shown_name.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <span>

#include "hypertext/help_file.h"
#include "hypertext/panels.h"
#include "os/files.h"
#include "ui/colors.h"
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/window.h"

namespace hypertext {

namespace {

// Levels deeper than this are refused as if memory had run out.
constexpr std::size_t MAX_HELP_LEVELS = 64;
// Row 0 holds the border with the file's path and row 1 the chapter title, so the text starts
// below them.
constexpr int TEXT_ROW = 2;  // first text row of the viewer

struct PageLink {
    int row = 0;   // 0 .. HELP_PAGE-1
    int line = 0;  // line of the chapter
    HelpLink link;
};

// One chapter on the stack of levels, with where the user was in it.
struct Level {
    // Kept for each level because levels may come from different files; push_context hands it on
    // as the current file when a link is followed from here.
    std::string file;
    HelpChapter chapter;
    // The first line shown, kept within 0 .. last_top.
    int top = 0;
    // The search hit that draw marks; empty for a chapter opened without a search.
    std::optional<HelpFound> found;
    // The link is remembered by line and column, not by its index, because the indexes of
    // page_links change whenever the page moves.
    int sel_line = -1, sel_col = 0;  // the selected link; line -1: none
};

int line_count(const Level& l) { return static_cast<int>(l.chapter.lines.size()); }
// The highest top that still fills the page; 0 when the chapter fits on one page, so it can always
// serve as the upper bound of a clamp.
int last_top(const Level& l) { return std::max(0, line_count(l) - HELP_PAGE); }

// The state of one show_help call. The last level is the one shown, and draw and run_viewer need
// at least one. help is only referred to, so it must outlive the viewer.
struct Viewer {
    const Help& help;
    HelpGlobals globals;
    std::vector<Level> levels;
};

// The links of lines first .. first+count-1 of a level's chapter.
std::vector<PageLink> links_of(const Level& l, const HelpGlobals& globals, int first, int count)
{
    std::vector<PageLink> links;
    std::uint8_t attr = ui::role(ui::HELP_TEXT);
    for (int r = 0; r < count && first + r < line_count(l); ++r) {
        // The line is rendered just to learn where its links fall, through the same function that
        // draw uses, so that the columns agree with the screen.
        HelpRow row = render_help_line(l.chapter.lines[static_cast<std::size_t>(first + r)], attr, globals);
        for (HelpLink& k : row.links) links.push_back({r, first + r, std::move(k)});
    }
    return links;
}

// The links shown on the page of a level.
std::vector<PageLink> page_links(const Level& l, const HelpGlobals& globals)
{
    return links_of(l, globals, l.top, HELP_PAGE);
}

// Gives the selected link's index in links, or -1 when none is selected or the selected one is not
// among them. An index is valid just for the list it was found in.
int selected_index(const Level& l, const std::vector<PageLink>& links)
{
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].line == l.sel_line && links[i].link.col == l.sel_col) return static_cast<int>(i);
    return -1;
}

void select(Level& l, const std::vector<PageLink>& links, int i)
{
    // An index out of range clears the selection. Callers rely on this for a page without links,
    // where they pass 0 or size - 1 = -1.
    if (i < 0 || i >= static_cast<int>(links.size())) {
        l.sel_line = -1;
        return;
    }
    l.sel_line = links[static_cast<std::size_t>(i)].line;
    l.sel_col = links[static_cast<std::size_t>(i)].link.col;
}

// After the page moved: the selected link stays if it is still shown, else
// the first (or last) link of the page is selected.
void keep_selection(Level& l, const HelpGlobals& globals, bool prefer_last = false)
{
    std::vector<PageLink> links = page_links(l, globals);
    if (selected_index(l, links) >= 0) return;
    // prefer_last serves upward moves: the link that was lost lay below the page, so the last one
    // shown is nearest to it.
    select(l, links, prefer_last ? static_cast<int>(links.size()) - 1 : 0);
}

// The function keys on row 24, and the two buttons above them.
struct ScreenKey {
    // A key label on the screen. The same entry places the text and tells mouse_key where a click
    // counts, so the two can't drift apart.
    int row, col;
    std::string_view text;
    ui::Key key;
};
constexpr ScreenKey function_keys[] = {
    {24, 0, "1|Help|", ui::key::F1},     {24, 8, "2|Contns|", ui::key::F2},  {24, 16, "3|Index|", ui::key::F3},
    {24, 40, "6|Search|", ui::key::F6},  {24, 48, "7|LdFile|", ui::key::F7},
};
constexpr ScreenKey buttons[] = {
    {ui::ROWS - 2, 24, "Done|<ESC>|", ui::key::ESC},
    {ui::ROWS - 2, 36, "Back-track|<BackSpace>|", ui::key::BACKSPACE},
};

void put_function_keys()
{
    // The whole row is filled first, since the labels leave gaps between them.
    ui::put_area(24, 0, 1, ui::COLS, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
    for (const ScreenKey& k : function_keys)
        ui::put_text(k.row, k.col, k.text, ui::role(ui::MENU_TEXT), ui::role(ui::MENU_HIGHLIGHT));
}

void put_scroll_bar(const Level& l)
{
    std::uint8_t a = ui::role(ui::SCROLL_BAR);
    int last = TEXT_ROW + HELP_PAGE - 1;
    ui::put_cell(TEXT_ROW, ui::COLS - 1, 0x1E, a);
    ui::put_cell(last, ui::COLS - 1, 0x1F, a);
    int track = HELP_PAGE - 2;
    // Scales top to the track between the arrows: top 0 gives the first cell and last_top the last
    // one. On a track of 18 cells with a last top of 34, top 17 gives 17 * 17 / 34 = 8. The test
    // avoids a division by zero.
    int thumb = last_top(l) > 0 ? l.top * (track - 1) / last_top(l) : 0;
    for (int i = 0; i < track; ++i) ui::put_cell(TEXT_ROW + 1 + i, ui::COLS - 1, i == thumb ? 0xDB : 0xB0, a);
}

// Paints the whole screen from the last level, so no other function has to repaint after changing
// it. The order matters: the window comes first, the text goes over it, and the selection last.
void draw(const Viewer& v)
{
    const Level& l = v.levels.back();
    ui::Window win = ui::create_window(0, 0, ui::ROWS - 1, ui::COLS, 2, ui::role(ui::HELP_BORDER),
                                       ui::role(ui::HELP_TEXT), "", false, false);
    (void)win;
    std::string path = " " + text::shorten(l.file, ui::COLS - 6) + " ";
    ui::center_text(0, 0, ui::COLS, path, ui::role(ui::HELP_BORDER));
    std::string title = l.chapter.title.substr(0, HELP_WIDTH);
    ui::center_text(1, 1, HELP_WIDTH, title, ui::role(ui::HELP_CHAPTER));

    std::uint8_t attr = ui::role(ui::HELP_TEXT);
    for (int r = 0; r < HELP_PAGE && l.top + r < line_count(l); ++r) {
        int n = l.top + r;
        std::optional<HelpMark> mark;
        // The hit is marked just while its own line is on the page.
        if (l.found && l.found->line == n) mark = l.found->mark;
        HelpRow row = render_help_line(l.chapter.lines[static_cast<std::size_t>(n)], attr, v.globals, mark);
        for (int c = 0; c < HELP_WIDTH; ++c) {
            const ui::Cell& cell = row.cells[static_cast<std::size_t>(c)];
            ui::put_cell(TEXT_ROW + r, 1 + c, cell.ch, cell.attr);
        }
    }
    if (line_count(l) > HELP_PAGE) put_scroll_bar(l);

    for (const ScreenKey& b : buttons)
        ui::put_text(b.row, b.col, b.text, ui::role(ui::HELP_BORDER), ui::role(ui::HELP_CHAPTER));
    put_function_keys();

    std::vector<PageLink> links = page_links(l, v.globals);
    int sel = selected_index(l, links);
    if (sel >= 0) {
        const PageLink& p = links[static_cast<std::size_t>(sel)];
        // Changes the attributes alone, so the link's characters must already be on the screen.
        ui::put_area(TEXT_ROW + p.row, 1 + p.link.col, 1, p.link.width, ui::AREA_ATTRS, 0,
                     ui::role(ui::HELP_HIGHLIGHT));
        ui::move_cursor(TEXT_ROW + p.row, 1 + p.link.col);
        ui::my_setcursor(ui::CURSOR_NORMAL);
    } else {
        ui::my_setcursor(ui::CURSOR_HIDDEN);
    }
}

// Reads the chapter a target names, with " WORKING " shown while the file
// is scanned; none after the failure's message.
std::optional<Level> open_chapter(const Help& help, const HelpTarget& t)
{
    // Nine columns, the exact length of " WORKING " with its two spaces.
    ui::SavedArea under = ui::get_screen(0, 69, 1, 9);
    ui::put_text(0, 69, " WORKING ", ui::role(ui::HELP_CHAPTER), ui::role(ui::HELP_CHAPTER));
    // Brings the note to the screen before the reading starts; otherwise it might be gone again
    // before it was seen.
    ui::refresh();
    std::vector<std::string> lines;
    std::string reason;
    bool opened = read_help_file(t.file, lines, reason);
    // Put back before the result is looked at, so that the note also disappears when the file
    // can't be opened.
    ui::put_screen(under);
    if (!opened) {
        std::string text = text::format("cannot open help file \"%s\"", t.file.c_str());
        // looked_in tells of the search for help.file, so it is left out for a file of another
        // directory, such as one picked with F7.
        if (!help.looked_in.empty() && os::directory_part(t.file) == os::directory_part(help.file))
            text += " (looked in " + help.looked_in + ")";
        ui::error_panel(text + "\n" + text::shown_name(t.file + ": " + reason));
        return std::nullopt;
    }
    std::optional<HelpChapter> chapter = find_chapter(lines, t.chapter);
    if (!chapter) {
        ui::error_panel(text::format("chapter \"%s\" not found in file \"%s\"", t.chapter.c_str(), t.file.c_str()));
        return std::nullopt;
    }
    Level l{t.file, std::move(*chapter), 0, std::nullopt};
    // A search that finds nothing fails the whole opening, and the user stays in the chapter he
    // was in.
    if (!t.search.empty()) {
        l.found = search_help_lines(l.chapter.lines, t.search);
        if (!l.found) {
            ui::error_panel(text::format("search string \"%s\" not found", t.search.c_str()));
            return std::nullopt;
        }
        l.top = first_shown_line(l.found->line, line_count(l));
    }
    return l;
}

// Opens a chapter one level deeper; false when it could not be opened.
bool push_level(Viewer& v, const HelpTarget& t)
{
    // Tested before the file is read. Links may lead round in circles, and each one followed adds
    // a level with its own copy of the chapter.
    if (v.levels.size() >= MAX_HELP_LEVELS) {
        ui::error_panel("not enough free memory");
        return false;
    }
    std::optional<Level> l = open_chapter(v.help, t);
    if (!l) return false;
    v.levels.push_back(std::move(*l));
    // Taken after push_back, which may move the levels in memory and leave older references
    // dangling.
    Level& top = v.levels.back();
    select(top, page_links(top, v.globals), 0);
    return true;
}

// Opens a context as seen from the chapter now shown, which split_help_target needs to complete
// it. Before the first level exists, the help file and chapter "*" take that place.
bool push_context(Viewer& v, std::string_view context)
{
    bool first = v.levels.empty();
    std::string current = first ? v.help.file : v.levels.back().file;
    std::string chapter = first ? "*" : v.levels.back().chapter.name;
    return push_level(v, split_help_target(context, v.help.file, current, chapter));
}

// True when the links share a column. A link at column 10 with width 5 covers 10 to 14, so it
// overlaps one starting at 14 but not one starting at 15.
bool overlaps(const HelpLink& a, const HelpLink& b)
{
    return a.col < b.col + b.width && b.col < a.col + a.width;
}

// Up or Down: a link one or two rows straight above or below, else the
// previous or next link, else one line of scrolling.
void move_vertically(Level& l, const HelpGlobals& globals, int dir)
{
    std::vector<PageLink> links = page_links(l, globals);
    int sel = selected_index(l, links);
    if (sel >= 0) {
        const PageLink& cur = links[static_cast<std::size_t>(sel)];
        // The nearer row is tried first, so a link two rows away is taken just when none in the
        // adjacent row overlaps.
        for (int d = 1; d <= 2; ++d)
            for (std::size_t i = 0; i < links.size(); ++i)
                if (links[i].row == cur.row + dir * d && overlaps(links[i].link, cur.link)) {
                    select(l, links, static_cast<int>(i));
                    return;
                }
        // The neighbour in list order may be in the same row or further off than two rows.
        int next = sel + dir;
        if (next >= 0 && next < static_cast<int>(links.size())) {
            select(l, links, next);
            return;
        }
    }
    // Reached with no link selected or with none left in this direction. At either end of the
    // chapter top doesn't change, and the selection stays too.
    int top = std::clamp(l.top + dir, 0, last_top(l));
    if (top == l.top) return;
    l.top = top;
    keep_selection(l, globals, dir < 0);
}

// Takes a top outside the chapter as well: PgUp near the start passes a negative one and ends at
// 0.
void scroll_to(Level& l, const HelpGlobals& globals, int top)
{
    l.top = std::clamp(top, 0, last_top(l));
    keep_selection(l, globals);
}

// A typed letter selects the first link of the chapter with that quick
// letter, scrolling it into view.
void select_quick_letter(Level& l, const HelpGlobals& globals, char c)
{
    for (const PageLink& p : links_of(l, globals, 0, line_count(l))) {
        if (p.link.quick != c) continue;
        if (p.line < l.top) l.top = p.line;
        if (p.line >= l.top + HELP_PAGE) l.top = std::min(p.line - HELP_PAGE + 1, last_top(l));
        l.sel_line = p.line;
        l.sel_col = p.link.col;
        return;
    }
}

// Leaves out Space, control characters and keys with 0xE0 in the high byte, even if their low byte
// is a letter.
bool is_printable(ui::Key k)
{
    unsigned char c = static_cast<unsigned char>(ui::key_char(k));
    return c > 0x20 && c < 0x7F && (k >> 8) != 0xE0;
}

// The key a click stands for: a button or function key clicked, or Enter
// on a link clicked (which it selects); 0 for none. The wheel scrolls.
ui::Key mouse_key(const ui::Key& mouse, Level& l, const std::vector<PageLink>& links, const HelpGlobals& globals)
{
    if (int turn = ui::wheel_turn(mouse)) {
        // The scrolling is done here, three lines for each step of the wheel, so no key is left to
        // act on.
        scroll_to(l, globals, l.top + 3 * turn);
        return 0;
    }
    for (std::span<const ScreenKey> keys : {std::span<const ScreenKey>(function_keys), std::span<const ScreenKey>(buttons)})
        for (const ScreenKey& k : keys)
            if (ui::clicked_in(mouse, k.row, k.col, 1, ui::text_length(k.text))) return k.key;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (ui::clicked_in(mouse, TEXT_ROW + links[i].row, 1 + links[i].link.col, 1, links[i].link.width)) {
            // Selected before Enter is returned, because run_viewer follows whatever link is then
            // selected.
            select(l, links, static_cast<int>(i));
            return ui::key::ENTER;
        }
    return 0;
}

// Draws, waits for a key and acts on it until Esc. A push or pop ends the turn, because it can
// invalidate the reference l; the next turn fetches the level anew.
void run_viewer(Viewer& v)
{
    for (;;) {
        draw(v);
        ui::Key k = ui::get_key();
        Level& l = v.levels.back();
        std::vector<PageLink> links = page_links(l, v.globals);
        if (k == ui::key::MOUSE) k = mouse_key(k, l, links, v.globals);
        int n = static_cast<int>(links.size());
        // Looked up after mouse_key, since a click may have changed the selection.
        int sel = selected_index(l, links);
        if (k == ui::key::ESC) return;
        if (k == ui::key::BACKSPACE) {
            // The first level is never dropped: draw needs one, and leaving the viewer is up to
            // Esc.
            if (v.levels.size() > 1) v.levels.pop_back();
        } else if (k == ui::key::TAB || ui::is_right(k)) {
            // With nothing selected the first link is taken; after the last one it starts over.
            // The test of n also prevents a remainder by zero.
            if (n) select(l, links, sel < 0 ? 0 : (sel + 1) % n);
        } else if (k == ui::key::SHIFT_TAB || ui::is_left(k)) {
            // The first link and no selection both lead to the last link.
            if (n) select(l, links, sel <= 0 ? n - 1 : sel - 1);
        } else if (ui::is_down(k)) {
            move_vertically(l, v.globals, 1);
        } else if (ui::is_up(k)) {
            move_vertically(l, v.globals, -1);
        } else if (k == ui::key::PGDN || k == ui::key::GREY_PGDN) {
            scroll_to(l, v.globals, l.top + HELP_PAGE);
        } else if (k == ui::key::PGUP || k == ui::key::GREY_PGUP) {
            scroll_to(l, v.globals, l.top - HELP_PAGE);
        } else if (k == ui::key::HOME || k == ui::key::GREY_HOME) {
            scroll_to(l, v.globals, 0);
        } else if (k == ui::key::END || k == ui::key::GREY_END) {
            scroll_to(l, v.globals, last_top(l));
        } else if (k == ui::key::ENTER) {
            // The result is not needed: a failed push has shown its message and left the levels as
            // they were.
            if (sel >= 0) push_context(v, std::string(links[static_cast<std::size_t>(sel)].link.target));
        } else if (k == ui::key::F1) {
            push_context(v, "HYPE^*");
        } else if (k == ui::key::F2) {
            push_context(v, "*");
        } else if (k == ui::key::F3) {
            push_context(v, "INDEX");
        } else if (k == ui::key::F6) {
            // The text goes in as a search context: "volume" becomes "%volume". The panel has
            // already refused the characters that would give it another meaning.
            if (std::optional<std::string> text = help_search_panel(v.help)) push_context(v, "%" + *text);
        } else if (k == ui::key::F7) {
            // The chosen path is used as it is, without push_context, so its characters are not
            // read as context syntax.
            if (std::optional<std::string> file = choose_help_file(v.help)) push_level(v, HelpTarget{*file, "*", ""});
        } else if (is_printable(k)) {
            // Quick letters are compared exactly, so a typed "a" looks for "A". The cast keeps a
            // negative char out of toupper, where it would be undefined.
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(ui::key_char(k))));
            select_quick_letter(l, v.globals, letter);
        }
    }
}

}  // namespace

// Each call has its own stack of levels, so it can run inside another viewer, as F1 in the search
// panel does. If the first chapter can't be opened, it returns after the message.
void show_help(const Help& help, std::string_view context)
{
    ui::SavedArea saved = ui::get_screen(0, 0, ui::ROWS, ui::COLS);
    ui::Cursor saved_cursor = ui::cursor;
    Viewer v{help, read_help_globals(), {}};
    if (push_context(v, context)) run_viewer(v);
    ui::put_screen(saved);
    ui::cursor = saved_cursor;
}

void install_help(Help help)
{
    // The handler owns its Help, so the reference that each Viewer takes stays valid during the
    // call.
    ui::set_help_handler([help = std::move(help)](std::string_view context) { show_help(help, context); });
}

}  // namespace hypertext
