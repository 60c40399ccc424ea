#include "ui/file_panel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "ui/colors.h"
#include "ui/cp437.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool glob(std::string_view p, std::string_view n)
{
    // Iterative wildcard match with one point of return for the last '*'.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool less_nocase(const DirEntry& a, const DirEntry& b)
{
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A path without "." and ".." steps and without a trailing slash.
fs::path normal(const fs::path& p)
{
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n != n.root_path() && n.has_parent_path()) n = n.parent_path();
    return n.empty() ? fs::path(".") : n;
}

fs::path current_dir()
{
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path("/") : cwd;
}

bool is_dir(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The panel's working state.
struct Panel {
    Dialog d;
    StringField field;
    ListBox list;
    std::array<Button, 3> buttons;
    StringField dir_line, pattern_line;  // edited in place of the two lines
    fs::path dir;  // absolute
    std::string pattern;
    std::vector<DirEntry> entries;
    std::vector<std::string> labels;
    int seen = 1;  // the list entry whose name the field was last given

    void put_dir_lines()
    {
        put_area(d.win.row + 3, d.win.col + 13, 2, 53, AREA_CHARS | AREA_ATTRS, ' ', role(MENU_TEXT));
        put_dialog(d, 3, 13, shown_name(dir.string(), 53));
        put_dialog(d, 4, 13, shorten(pattern, 53));
    }

    // Lists dir (or keeps the old listing when it cannot be read).
    bool enter(const fs::path& to, bool report)
    {
        std::string error;
        std::vector<DirEntry> found = list_directory(to.string(), pattern, error);
        if (!error.empty()) {
            if (report) error_panel("Cannot Read Directory\n" + shown_name(to.string()) + ": " + error);
            return false;
        }
        dir = to;
        entries = std::move(found);
        labels.clear();
        for (const DirEntry& e : entries) labels.push_back(shown_name(e.label(), static_cast<std::size_t>(list.w - 2)));
        list.count = static_cast<int>(labels.size());
        list.start = list.select = seen = 1;
        list.prefix.clear();
        put_list(list, false);
        put_dir_lines();
        return true;
    }

    // The path to hand back for a name in the listed directory: as given
    // when the directory is the current one, else with the directory.
    std::string result_path(const std::string& name) const
    {
        if (fs::path(name).is_absolute() || dir == normal(current_dir())) return name;
        return normal(dir / name).string();
    }

    void put_field_idle()
    {
        put_string(field, false);
        std::string shown = shown_name(field.text);
        if (shown.size() > static_cast<std::size_t>(field.width))
            put_plain(field.row, field.col, shorten(shown, static_cast<std::size_t>(field.width)), role(FIELD));
    }

    // Moving through the list puts the highlighted name into the field, so
    // that it names what Enter opens.
    void list_moved(int select)
    {
        if (select == seen || select < 1 || select > static_cast<int>(entries.size())) return;
        seen = select;
        field.text = entries[static_cast<std::size_t>(select - 1)].label();
        put_field_idle();
    }

    // The Directory line as edited: lists the directory it names (from the
    // one listed), or says why it cannot and shows the listed one again.
    void take_dir_line()
    {
        fs::path t(dir_line.text);
        if (!dir_line.text.empty() && dir_line.text != dir.string()) {
            std::error_code ec;
            enter(normal(t.is_absolute() ? t : fs::absolute(dir / t, ec)), true);
        }
        put_dir_lines();
    }

    // The Pattern line as edited: the listing follows it ("*.*" for none).
    void take_pattern_line()
    {
        std::string wanted = pattern_line.text.empty() ? "*.*" : pattern_line.text;
        if (wanted == pattern) return;
        std::string old = pattern;
        pattern = wanted;
        if (!enter(dir, true)) pattern = old;
        put_dir_lines();
    }
};

void add_history(std::vector<std::string>& history, const std::string& name)
{
    constexpr std::size_t HISTORY_MAX = 16;
    history.erase(std::remove(history.begin(), history.end(), name), history.end());
    history.insert(history.begin(), name);
    if (history.size() > HISTORY_MAX) history.resize(HISTORY_MAX);
}

}  // namespace

bool match_filespec(std::string_view pattern, std::string_view name)
{
    if (glob(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return glob(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::string shorten(std::string_view text, std::size_t width)
{
    if (text.size() <= width) return std::string(text);
    if (width <= 3) return std::string(width, '.');
    return "..." + std::string(text.substr(text.size() - (width - 3)));
}

std::string shown_name(std::string_view name, std::size_t width) { return shorten(utf8_to_cp437(name), width); }

std::vector<DirEntry> list_directory(const std::string& dir, std::string_view filespec, std::string& error)
{
    error.clear();
    std::vector<DirEntry> dirs, files;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code ec2;
        if (it->is_directory(ec2)) dirs.push_back({name, true});
        else if (match_filespec(filespec, name)) files.push_back({name, false});
    }
    if (ec) {
        error = ec.message();
        return {};
    }
    std::sort(dirs.begin(), dirs.end(), less_nocase);
    std::sort(files.begin(), files.end(), less_nocase);
    std::vector<DirEntry> out;
    fs::path p = normal(fs::absolute(dir, ec));
    if (p != p.root_path()) out.push_back({"..", true});
    out.insert(out.end(), dirs.begin(), dirs.end());
    out.insert(out.end(), files.begin(), files.end());
    return out;
}

Key file_panel(std::string_view title, std::string& path, std::string& filespec,
               std::vector<std::string>& history)
{
    // The items in Tab order: the name, the list and OK first, then the
    // Directory and Pattern lines, then Cancel and Help.
    enum Focus { FIELD, LIST, OK, DIRECTORY, PATTERN, CANCEL, HELP, FOCUS_COUNT };
    const std::vector<Key> field_keys = {key::ENTER, key::ESC, key::TAB, key::SHIFT_TAB, key::F1,
                                         key::UP, key::DOWN, key::GREY_UP, key::GREY_DOWN};
    const std::vector<Key> other_keys = {key::ENTER, key::ESC, key::TAB, key::SHIFT_TAB, key::F1};

    Panel p;
    p.d = create_dialog(2, 6, 20, 68, title, other_keys);
    put_dialog(p.d, 2, 2, "File name:");
    put_dialog(p.d, 3, 2, "Directory:");
    put_dialog(p.d, 4, 2, "Pattern:");
    p.field = create_string(p.d, 2, 13, 53, 4096, "");
    p.field.name = true;
    p.list = create_list(p.d, 6, 2, 11, 64, [&p](int i) -> std::string_view {
        return p.labels[static_cast<std::size_t>(i)];
    }, 0, 1, 1);
    p.list.moved = [&p](int, int select) { p.list_moved(select); };
    p.buttons = {create_button(p.d, 18, 8, " OK|<ENTER>| "), create_button(p.d, 18, 27, " Cancel|<ESC>| "),
                 create_button(p.d, 18, 47, " Help|<F1>| ")};
    p.dir_line = StringField{p.d.win.row + 3, p.d.win.col + 13, 53, 4096, ""};
    p.pattern_line = StringField{p.d.win.row + 4, p.d.win.col + 13, 53, 255, ""};
    p.pattern = filespec.empty() ? "*.*" : filespec;
    p.dir = normal(current_dir());

    // List the directory of the path given, and show its name alone there;
    // else the current directory and the path as it is.
    fs::path start = fs::path(path).parent_path();
    std::error_code ec;
    if (!start.empty() && is_dir(start) && p.enter(normal(fs::absolute(start, ec)), false)) {
        p.field.text = fs::path(path).filename().string();
    } else {
        p.enter(normal(current_dir()), false);
        p.field.text = path;
    }
    p.put_field_idle();

    int focus = FIELD;
    int hist = -1;  // history entry shown in the field, -1 for the user's own text
    std::string typed = p.field.text;
    Key result = key::ESC;

    // Enter on a text: a pattern changes the listing, a directory is
    // entered, anything else is the choice.
    auto accept = [&](const std::string& text) -> bool {
        if (text.empty()) {
            beep(100, 100);
            return false;
        }
        fs::path t(text);
        std::string last = t.filename().string();
        if (has_wildcard(last)) {
            fs::path where = t.parent_path().empty() ? p.dir : normal(p.dir / t.parent_path());
            std::string old = p.pattern;
            p.pattern = last;
            if (!p.enter(where, true)) p.pattern = old;
            p.field.text = p.pattern;
            return false;
        }
        fs::path target = normal(t.is_absolute() ? t : p.dir / t);
        if (is_dir(target)) {
            if (p.enter(target, true)) p.field.text = p.pattern;
            return false;
        }
        path = p.result_path(text);
        filespec = p.pattern;
        add_history(history, path);
        result = key::ENTER;
        return true;
    };
    // Where each item lies, in Focus order, for the mouse.
    auto areas = [&] {
        return std::vector<Area>{area_of(p.field),      area_of(p.list),         area_of(p.buttons[0]),
                                 area_of(p.dir_line),   area_of(p.pattern_line), area_of(p.buttons[1]),
                                 area_of(p.buttons[2])};
    };
    // The buttons in their row, for the arrow keys.
    const std::array<int, 3> button_row = {OK, CANCEL, HELP};
    auto next_button = [&](int delta) {
        int i = static_cast<int>(std::find(button_row.begin(), button_row.end(), focus) - button_row.begin());
        return button_row[static_cast<std::size_t>((i + delta + 3) % 3)];
    };

    for (;;) {
        Key k;
        p.d.keys = focus == FIELD ? field_keys : other_keys;
        if (focus == FIELD) {
            k = dialog_string(p.d, p.field);
            p.put_field_idle();
        } else if (focus == LIST) {
            p.seen = p.list.select;
            k = dialog_list(p.d, p.list);
        } else if (focus == DIRECTORY || focus == PATTERN) {
            StringField& line = focus == DIRECTORY ? p.dir_line : p.pattern_line;
            line.text = focus == DIRECTORY ? p.dir.string() : p.pattern;
            k = dialog_string(p.d, line);
            if (k != key::ESC) focus == DIRECTORY ? p.take_dir_line() : p.take_pattern_line();
            else p.put_dir_lines();
        } else {
            k = dialog_button(p.d, p.buttons[static_cast<std::size_t>(
                     std::find(button_row.begin(), button_row.end(), focus) - button_row.begin())]);
        }

        if (k == key::ESC) break;
        if (k == key::F1) {
            help_system("FILE_PROMPT");
            continue;
        }
        if (k == key::TAB) {
            focus = (focus + 1) % FOCUS_COUNT;
            continue;
        }
        if (k == key::SHIFT_TAB) {
            focus = (focus + FOCUS_COUNT - 1) % FOCUS_COUNT;
            continue;
        }
        if (k == key::MOUSE) {
            // A click on another item makes it current and is its first key;
            // so does the wheel turned over the list.
            int i = clicked_area(areas());
            if (Area l = area_of(p.list); wheel_turn() && mouse_in(l.row, l.col, l.h, l.w)) i = LIST;
            if (i >= 0 && i != focus) {
                focus = i;
                replay_key(key::MOUSE);
            }
            continue;
        }
        if (focus == FIELD) {
            if (is_up(k) || is_down(k)) {
                if (hist == -1) typed = p.field.text;
                int n = static_cast<int>(history.size());
                hist = is_up(k) ? std::min(hist + 1, n - 1) : std::max(hist - 1, -1);
                p.field.text = hist == -1 ? typed : history[static_cast<std::size_t>(hist)];
                continue;
            }
            hist = -1;
            if (k == key::ENTER && accept(p.field.text)) break;
            p.put_field_idle();
        } else if (focus == LIST) {
            if (k != key::ENTER || p.list.count == 0) continue;
            const DirEntry& e = p.entries[static_cast<std::size_t>(p.list.select - 1)];
            if (e.directory) {
                if (p.enter(normal(p.dir / e.name), true)) p.field.text = p.pattern;
                p.put_field_idle();
                continue;
            }
            std::string name = e.name;
            p.field.text = name;
            if (accept(name)) break;
        } else if (focus == DIRECTORY || focus == PATTERN) {
            continue;  // Enter has taken the line
        } else if (k == key::SPACE) {
            if (focus == CANCEL) break;
            if (focus == HELP) help_system("FILE_PROMPT");
            else if (accept(p.field.text)) break;
            p.put_field_idle();
        } else if (is_left(k) || is_up(k)) {
            focus = next_button(-1);
        } else if (is_right(k) || is_down(k)) {
            focus = next_button(1);
        }
    }
    remove_dialog(p.d);
    return result;
}

}  // namespace ui
