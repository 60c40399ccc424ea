#include "ui/file_panel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "text/cp437.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/field_loop.h"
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

// The panel's working state: the items the dialog keeps itself, and what
// they list.
struct Chooser {
    StringField field;
    ListBox list;
    StringField dir_line, pattern_line;  // edited in place of the two lines
    fs::path dir;  // absolute
    std::string pattern;
    std::vector<DirEntry> entries;
    std::vector<std::string> labels;
    int seen = 1;  // the list entry whose name the field was last given
    int hist = -1;  // history entry shown in the field, -1 for the user's own text
    std::string typed;  // the user's own text while the history is shown

    void put_dir_lines()
    {
        put_area(dir_line.row, dir_line.col, 2, 53, AREA_CHARS | AREA_ATTRS, ' ', role(MENU_TEXT));
        put_text(dir_line.row, dir_line.col, text::shown_name(dir.string(), 53), role(MENU_TEXT), role(MENU_BOLD));
        put_text(pattern_line.row, pattern_line.col, text::shorten(pattern, 53), role(MENU_TEXT), role(MENU_BOLD));
    }

    // Lists dir (or keeps the old listing when it cannot be read).
    bool enter(const fs::path& to, bool report)
    {
        std::string error;
        std::vector<DirEntry> found = list_directory(to.string(), pattern, error);
        if (!error.empty()) {
            if (report) error_panel("Cannot Read Directory\n" + text::shown_name(to.string()) + ": " + error);
            return false;
        }
        dir = to;
        entries = std::move(found);
        labels.clear();
        for (const DirEntry& e : entries) labels.push_back(text::shown_name(e.label(), static_cast<std::size_t>(list.w - 2)));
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
        std::string shown = text::shown_name(field.text);
        if (shown.size() > static_cast<std::size_t>(field.width)) {
            // cut at a folder it may be narrower: the rest of the field blank
            std::string cut = text::shorten(shown, static_cast<std::size_t>(field.width));
            cut.resize(static_cast<std::size_t>(field.width), ' ');
            put_plain(field.row, field.col, cut, role(FIELD));
        }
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
    Chooser c;
    c.pattern = filespec.empty() ? "*.*" : filespec;
    c.dir = normal(current_dir());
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
            fs::path where = t.parent_path().empty() ? c.dir : normal(c.dir / t.parent_path());
            std::string old = c.pattern;
            c.pattern = last;
            if (!c.enter(where, true)) c.pattern = old;
            c.field.text = c.pattern;
            return false;
        }
        fs::path target = normal(t.is_absolute() ? t : c.dir / t);
        if (is_dir(target)) {
            if (c.enter(target, true)) c.field.text = c.pattern;
            return false;
        }
        path = c.result_path(text);
        filespec = c.pattern;
        add_history(history, path);
        result = key::ENTER;
        return true;
    };

    Panel p;
    p.row = 2;
    p.col = 6;
    p.h = 20;
    p.w = 68;
    p.title = std::string(title);
    p.labels = {{2, 2, "File name:"}, {3, 2, "Directory:"}, {4, 2, "Pattern:"}};
    p.help = "FILE_PROMPT";
    p.arrows_among_buttons = true;
    p.hint = {};

    // The name: Up and Down go through the history; Enter takes what it holds.
    Field name = own_field(
        [&c](const Dialog& d) {
            Key k = dialog_string(d, c.field);
            c.put_field_idle();
            return k;
        },
        [&c] { return area_of(c.field); });
    name.own_keys = {key::UP, key::DOWN, key::GREY_UP, key::GREY_DOWN};
    name.on_key = [&](Panel&, Key k) {
        if (is_up(k) || is_down(k)) {
            if (c.hist == -1) c.typed = c.field.text;
            int n = static_cast<int>(history.size());
            c.hist = is_up(k) ? std::min(c.hist + 1, n - 1) : std::max(c.hist - 1, -1);
            c.field.text = c.hist == -1 ? c.typed : history[static_cast<std::size_t>(c.hist)];
            return true;
        }
        if (k != key::ENTER) return false;
        c.hist = -1;
        if (accept(c.field.text)) return false;
        c.put_field_idle();
        return true;
    };

    // The list: Enter enters a directory or takes a file.
    Field list = own_field(
        [&c](const Dialog& d) {
            c.seen = c.list.select;
            return dialog_list(d, c.list);
        },
        [&c] { return area_of(c.list); });
    list.takes_wheel = true;
    list.on_key = [&](Panel&, Key k) {
        if (k != key::ENTER) return false;
        if (c.list.count == 0) return true;
        const DirEntry& e = c.entries[static_cast<std::size_t>(c.list.select - 1)];
        if (e.directory) {
            if (c.enter(normal(c.dir / e.name), true)) c.field.text = c.pattern;
            c.put_field_idle();
            return true;
        }
        std::string chosen = e.name;
        c.field.text = chosen;
        return !accept(chosen);
    };

    Field ok = push_button(18, 8, " OK|<ENTER>| ", key::ENTER);
    ok.on_key = [&](Panel&, Key k) {
        if (k != key::ENTER) return false;
        if (accept(c.field.text)) return false;
        c.put_field_idle();
        return true;
    };

    // The Directory and Pattern lines are edited in place, and taken as
    // they are left; Enter takes them and stays.
    auto line_field = [&c](StringField& line, bool directory) {
        Field f = own_field(
            [&c, &line, directory](const Dialog& d) {
                line.text = directory ? c.dir.string() : c.pattern;
                Key k = dialog_string(d, line);
                if (k != key::ESC) directory ? c.take_dir_line() : c.take_pattern_line();
                else c.put_dir_lines();
                return k;
            },
            [&line] { return area_of(line); });
        f.on_key = [](Panel&, Key k) { return k == key::ENTER; };
        return f;
    };

    // The items in Tab order: the name, the list and OK first, then the
    // Directory and Pattern lines, then Cancel and Help.
    p.fields = {std::move(name), std::move(list), std::move(ok), line_field(c.dir_line, true),
                line_field(c.pattern_line, false), push_button(18, 27, " Cancel|<ESC>| ", key::ESC),
                push_button(18, 47, " Help|<F1>| ", key::F1)};

    p.opened = [&](const Dialog& d) {
        c.field = create_string(d, 2, 13, 53, 4096, "");
        c.field.name = true;
        c.list = create_list(d, 6, 2, 11, 64, [&c](int i) -> std::string_view {
            return c.labels[static_cast<std::size_t>(i)];
        }, 0, 1, 1);
        c.list.moved = [&c](int, int select) { c.list_moved(select); };
        c.dir_line = StringField{d.win.row + 3, d.win.col + 13, 53, 4096, ""};
        c.pattern_line = StringField{d.win.row + 4, d.win.col + 13, 53, 255, ""};

        // List the directory of the path given, and show its name alone
        // there; else the current directory and the path as it is.
        fs::path start = fs::path(path).parent_path();
        std::error_code ec;
        if (!start.empty() && is_dir(start) && c.enter(normal(fs::absolute(start, ec)), false)) {
            c.field.text = fs::path(path).filename().string();
        } else {
            c.enter(normal(current_dir()), false);
            c.field.text = path;
        }
        c.put_field_idle();
        c.typed = c.field.text;
    };

    run_fields(p);
    return result;
}

}  // namespace ui
