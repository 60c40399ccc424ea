/*
 * Turns help file text into chapters, coloured rows with links, and search hits. A context is
 * split into file, chapter and search text; the file is read into lines, a chapter is picked out
 * of them, and its lines are rendered or searched one at a time. Both jobs go through
 * walk_help_line, which interprets the line codes and reports to a visitor: Renderer paints cells,
 * Collector gathers literal characters. Both get source positions, so a range found by the search
 * can be passed to the renderer as its mark. The caller holds the colour in force between lines,
 * so lines must be rendered in order.
 */
#include "hypertext/help_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "os/files.h"
#include "ui/colors.h"

namespace hypertext {

namespace {

// The file a file part names: directory, name and extension each taken from
// the help file when the part lacks them.
std::string resolve_help_file(std::string_view part, std::string_view help_path)
{
    std::string help_base = os::base_name(std::string(help_path));
    // Without a dot this is npos: the stem is then the whole name and the extension stays empty.
    std::size_t dot = help_base.rfind('.');
    std::string help_stem = help_base.substr(0, dot);
    std::string help_ext = dot == std::string::npos ? "" : help_base.substr(dot);

    std::string dir = os::directory_part(std::string(part));
    if (dir.empty()) dir = os::directory_part(std::string(help_path));
    std::string name = os::base_name(std::string(part));
    if (name.empty()) name = help_stem;
    // A dot anywhere in the name counts as an extension of its own. With the help file
    // "docs/main.hlp", the part "other" becomes "docs/other.hlp", while "other.txt" becomes
    // "docs/other.txt".
    if (name.find('.') == std::string::npos) name += help_ext;
    return dir + name;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte two hexadecimal digits at i write, or -1 when they are missing.
int hex_byte(std::string_view s, std::size_t i)
{
    // Callers pass an index that may already lie past the line end, so this test has to come
    // before either digit is read.
    if (i + 1 >= s.size()) return -1;
    int hi = hex_value(s[i]), lo = hex_value(s[i + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// How a colour code changes the colour in force.
struct ColourCode {
    enum Kind { SET, SET_BITS, CLEAR_BITS, REVERSE } kind = SET;
    std::uint8_t value = 0;
};

// Works out the new attribute without storing it. SET drops the old colour altogether, the two bit
// kinds leave the other bits alone, and REVERSE ignores the code's value.
std::uint8_t apply(ColourCode c, std::uint8_t attr)
{
    switch (c.kind) {
    case ColourCode::SET: return c.value;
    case ColourCode::SET_BITS: return static_cast<std::uint8_t>(attr | c.value);
    case ColourCode::CLEAR_BITS: return static_cast<std::uint8_t>(attr & ~c.value);
    case ColourCode::REVERSE: return ui::swap_colours(attr);
    }
    return attr;
}

// A global reference after "^G" at i: optional minus, width, quoted name.
struct GlobalRef {
    bool left = false;  // minus: padding before the value
    int width = 0;
    std::string_view name;
    bool valid = false;
    std::size_t next = 0;  // first character after it
};

// Here i is the first character after "^G". For ^G-8"CALL" the result is left set, width 8 and the
// name CALL, with next just past the closing quote. The name is a view into s and lives no longer
// than the line does.
GlobalRef parse_global(std::string_view s, std::size_t i)
{
    GlobalRef g;
    if (i < s.size() && s[i] == '-') {
        g.left = true;
        ++i;
    }
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // Capping after each digit keeps the next multiplication far from overflow, however many
        // digits the line holds.
        g.width = std::min(g.width * 10 + (s[i] - '0'), 1000);
        ++i;
    }
    // Set before the quote is looked for, so a reference without a name still uses up its minus
    // and digits: ^G12x shows just "x".
    g.next = i;
    if (i >= s.size() || s[i] != '"') return g;  // shows nothing; the rest is text again
    std::size_t close = s.find('"', i + 1);
    if (close == std::string_view::npos) {
        g.next = s.size();  // the name runs off the line: nothing shown
        return g;
    }
    g.name = s.substr(i + 1, close - i - 1);
    g.valid = true;
    g.next = close + 1;
    return g;
}

// Walks the codes of a line and tells the visitor what it shows:
//   v.chr(byte, source index), v.tab(source index), v.colour(ColourCode),
//   v.global(GlobalRef), v.link_begin(target, quick), v.link_end().
template <class Visitor>
void walk_help_line(std::string_view s, Visitor& v)
{
    std::size_t i = 0;
    bool in_link = false;
    while (i < s.size()) {
        char c = s[i];
        // A closing bracket is special only inside a link; elsewhere it falls through and is shown
        // as text.
        if (in_link && c == ']') {
            v.link_end();
            in_link = false;
            ++i;
            continue;
        }
        if (c == '\t') {
            v.tab(i);
            ++i;
        } else if (c == '^') {
            char code = i + 1 < s.size() ? s[i + 1] : '\0';
            // Tried for every code but used by C and A alone. With two good digits those codes
            // take four characters, otherwise only the caret and letter are skipped and what
            // follows is shown as text.
            int hex = hex_byte(s, i + 2);
            if (code == '^') {
                v.chr('^', i);
                i += 2;
            } else if (code == 'C') {
                if (hex >= 0) v.chr(static_cast<std::uint8_t>(hex), i);
                i += hex >= 0 ? 4 : 2;
            } else if (code == 'G') {
                GlobalRef g = parse_global(s, i + 2);
                if (g.valid) v.global(g);
                i = g.next;
            } else if (code == 'A') {
                // Colour codes inside a link are consumed without effect, so the link keeps its
                // one colour and the colour in force comes out of it unchanged.
                if (hex >= 0 && !in_link) v.colour({ColourCode::SET, static_cast<std::uint8_t>(hex)});
                i += hex >= 0 ? 4 : 2;
            } else {
                if (!in_link) {
                    switch (code) {
                    case '0': v.colour({ColourCode::SET, ui::role(ui::HELP_TEXT)}); break;
                    case '1': v.colour({ColourCode::SET, ui::role(ui::HELP_ATTR1)}); break;
                    case '2': v.colour({ColourCode::SET, ui::role(ui::HELP_ATTR2)}); break;
                    case '3': v.colour({ColourCode::SET, ui::role(ui::HELP_ATTR3)}); break;
                    case 'B': v.colour({ColourCode::SET_BITS, 0x08}); break;
                    case 'b': v.colour({ColourCode::CLEAR_BITS, 0x08}); break;
                    case 'K': v.colour({ColourCode::SET_BITS, 0x80}); break;
                    case 'k': v.colour({ColourCode::CLEAR_BITS, 0x80}); break;
                    case 'R':
                    case 'r': v.colour({ColourCode::REVERSE, 0}); break;
                    default: break;  // an unknown code shows nothing
                    }
                }
                // A caret that ends the line has no code character after it, so only the caret
                // itself is skipped.
                i += code ? 2 : 1;
            }
        } else if (c == '@') {
            if (i + 1 < s.size() && s[i + 1] == '@') {
                v.chr('@', i);
                i += 2;
            } else if (in_link) {
                i += 2;  // an at sign inside a link text drops itself and the next character
            } else {
                std::size_t bracket = s.find('[', i + 1);
                if (bracket == std::string_view::npos) return;  // a target without text
                std::string_view target = s.substr(i + 1, bracket - i - 1);
                // From here @setup[!Open] gives the target "setup" and the quick letter 'O', and
                // shows "Open".
                i = bracket + 1;
                char quick = 0;
                if (i < s.size() && s[i] == '!') {
                    ++i;
                    if (i < s.size()) quick = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
                }
                v.link_begin(target, quick);
                in_link = true;
                // The letter is sent directly, not through the loop, so a bracket, caret or at
                // sign in this place is shown and not taken as a code.
                if (quick) {
                    v.chr(static_cast<std::uint8_t>(s[i]), i);  // the quick letter is shown as it is
                    ++i;
                }
            }
        } else {
            v.chr(static_cast<std::uint8_t>(c), i);
            ++i;
        }
    }
    if (in_link) v.link_end();  // a link text running to the line end
}

// The visitor that paints a row. It holds attr by reference, so colour codes change the caller's
// variable, and link_begin keeps what link_end needs to record the link once its width is known.
struct Renderer {
    HelpRow row;
    std::uint8_t& attr;
    const HelpGlobals& globals;
    std::optional<HelpMark> mark;
    int pos = 0;
    bool in_link = false;
    int link_start = 0;
    std::string target;
    char quick = 0;

    std::uint8_t current() const { return in_link ? ui::role(ui::HELP_LINK) : attr; }
    void put(std::uint8_t ch, std::uint8_t a)
    {
        if (pos < HELP_WIDTH) row.cells[static_cast<std::size_t>(pos)] = ui::Cell{ch, a};
        else row.cut = true;
        // The position therefore stops at HELP_WIDTH + 1, or 79.
        if (pos <= HELP_WIDTH) ++pos;  // further text is cut; stop counting past the row
    }
    void chr(std::uint8_t ch, std::size_t src)
    {
        // For a coded character src is the position of its caret or at sign, so that position
        // decides whether it is marked. Tabs and global values never take the search colour.
        bool marked = mark && src >= mark->begin && src < mark->end;
        put(ch, marked ? ui::role(ui::HELP_SEARCH) : current());
    }
    void tab(std::size_t)
    {
        std::uint8_t a = current();
        // Puts at least one blank, then goes on to the next multiple of 8: from 3 to 8, from 8 to
        // 16. The width test is needed for the loop to end, since the position stops at 79, which
        // is no multiple of 8.
        do put(' ', a);
        while (pos % 8 != 0 && pos < HELP_WIDTH);
    }
    void colour(ColourCode c) { attr = apply(c, attr); }
    void global(const GlobalRef& g)
    {
        auto it = globals.find(g.name);
        // An unknown name counts as an empty value, so its field still takes up the full width in
        // blanks.
        std::string_view value = it == globals.end() ? std::string_view{} : std::string_view(it->second);
        int pad = std::max(0, g.width - static_cast<int>(value.size()));
        std::uint8_t a = current();
        if (g.left)
            for (int k = 0; k < pad && pos < HELP_WIDTH; ++k) put(' ', a);
        // The value goes straight to the cells and is not walked for codes, so a caret or at sign
        // in it appears as it is. A value longer than the width is shown in full.
        for (char ch : value) put(static_cast<std::uint8_t>(ch), a);
        if (!g.left)
            for (int k = 0; k < pad && pos < HELP_WIDTH; ++k) put(' ', a);
    }
    void link_begin(std::string_view t, char q)
    {
        in_link = true;
        link_start = pos;
        target = std::string(t);
        quick = q;
    }
    void link_end()
    {
        in_link = false;
        // Clips the link to the row: one that starts at 75 and runs past the end covers 3 cells. A
        // link with no visible cell is left out, which keeps every recorded width at 1 or more.
        int end = std::min(pos, HELP_WIDTH);
        if (end > link_start) row.links.push_back({link_start, end - link_start, target, quick});
    }
};

// The characters a line shows literally, with their source positions.
struct Collector {
    // An index here counts shown characters, not source characters; the second member of each pair
    // leads back to the line. Colour codes and globals add nothing, so a match can run across
    // them.
    std::vector<std::pair<std::uint8_t, std::size_t>> seq;
    void chr(std::uint8_t ch, std::size_t src) { seq.emplace_back(ch, src); }
    void tab(std::size_t src) { seq.emplace_back('\t', src); }
    void colour(ColourCode) {}
    void global(const GlobalRef&) {}
    void link_begin(std::string_view, char) {}
    void link_end() {}
};

// Only ASCII letters are folded; bytes from 0x80 up must match exactly.
unsigned char fold(unsigned char c) { return c < 0x80 ? static_cast<unsigned char>(std::tolower(c)) : c; }

}  // namespace

HelpTarget split_help_target(std::string_view context, std::string_view help_path,
                             std::string_view current_file, std::string_view default_chapter)
{
    HelpTarget t;
    std::string_view head = context;
    // The percent sign is looked for first, so a caret within the search text is not taken for the
    // end of a file part. "other^Keys%beep" gives the file from "other", chapter "Keys" and search
    // "beep".
    std::size_t percent = context.find('%');
    if (percent != std::string_view::npos) {
        t.search = std::string(context.substr(percent + 1));
        head = context.substr(0, percent);
    }
    std::size_t caret = head.find('^');
    if (caret != std::string_view::npos) {
        // An empty file part, as in "^Keys", names the help file of help_path and not
        // current_file.
        t.file = resolve_help_file(head.substr(0, caret), help_path);
        head.remove_prefix(caret + 1);
    } else {
        t.file = std::string(current_file);
    }
    t.chapter = std::string(head.empty() ? default_chapter : head);
    return t;
}

std::vector<std::string> read_help_lines(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view rest = line;
        // The body runs once even for an empty line, so blank lines are kept. A line of 600
        // characters becomes pieces of 254, 254 and 92.
        do {
            lines.emplace_back(rest.substr(0, HELP_LINE_MAX));
            rest.remove_prefix(std::min(rest.size(), HELP_LINE_MAX));
        } while (!rest.empty());
    }
    return lines;
}

bool is_chapter_line(std::string_view line, std::string_view name)
{
    if (line.empty() || line[0] != '\f') return false;
    line.remove_prefix(1);
    if (line.substr(0, name.size()) != name) return false;
    // Without this test the name "Key" would also match the chapter line of "Keys".
    return line.size() == name.size() || line[name.size()] == ' ';
}

std::optional<HelpChapter> find_chapter(const std::vector<std::string>& file, std::string_view name)
{
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (!is_chapter_line(file[i], name)) continue;
        HelpChapter ch;
        ch.name = std::string(name);
        std::string_view line = file[i];
        // The 2 stands for the form feed and the blank around the name: in "\fKeys Key list" the
        // title starts at index 6.
        if (line.size() > name.size() + 2) ch.title = std::string(line.substr(name.size() + 2, HELP_TITLE_MAX));
        for (std::size_t k = i + 1; k < file.size() && (file[k].empty() || file[k][0] != '\f'); ++k)
            ch.lines.push_back(file[k]);
        return ch;
    }
    return std::nullopt;
}

HelpGlobals parse_help_globals(std::istream& in)
{
    HelpGlobals g;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find(',');
        if (first == std::string::npos) continue;
        std::size_t second = line.find(',', first + 1);
        if (second == std::string::npos) continue;
        // The middle field is dropped and the value keeps any further commas: "CALL,s,DX,1" stores
        // "DX,1" under "CALL".
        g[line.substr(0, first)] = line.substr(second + 1);
    }
    return g;
}

namespace {

// The text of a file opened by name for the help, never waited on.
bool read_whole(const std::string& path, std::string& text, std::string& reason)
{
    bool more = false;
    os::Fd fd = os::open_for_reading(path, os::Special::refuse, reason);
    if (!fd || !os::read_all(fd.get(), text, HELP_FILE_MAX, more, reason)) return false;
    if (more) reason = "it is larger than a help file can be";
    // Text past the limit makes the whole read fail, so a file cut short is never parsed as if
    // complete.
    return !more;
}

}  // namespace

bool read_help_file(const std::string& path, std::vector<std::string>& lines, std::string& reason)
{
    std::string text;
    // On failure this returns before lines is assigned, so the caller's old lines stay as they
    // were.
    if (!read_whole(path, text, reason)) return false;
    std::istringstream in(text);
    lines = read_help_lines(in);
    return true;
}

HelpGlobals read_help_globals()
{
    std::string text, reason;
    // The reason is dropped: without the file every reference simply shows as blanks of its width.
    if (!read_whole("HELP.GLB", text, reason)) return {};
    std::istringstream in(text);
    return parse_help_globals(in);
}

HelpRow render_help_line(std::string_view line, std::uint8_t& attr, const HelpGlobals& globals,
                         std::optional<HelpMark> mark)
{
    // The values follow the order of Renderer's members, so a member added or moved there has to
    // be matched here.
    Renderer r{HelpRow{}, attr, globals, mark, 0, false, 0, {}, 0};
    // Filled before the walk, so cells the text does not reach keep the help text colour whatever
    // colour is in force at the line's end.
    r.row.cells.fill(ui::Cell{' ', ui::role(ui::HELP_TEXT)});
    walk_help_line(line, r);
    return std::move(r.row);
}

std::optional<HelpMark> find_in_help_line(std::string_view line, std::string_view text)
{
    // An empty text would match with no characters, and the end of the range below is taken from
    // the last one matched.
    if (text.empty()) return std::nullopt;
    Collector c;
    walk_help_line(line, c);
    const auto& seq = c.seq;
    for (std::size_t k = 0; k + text.size() <= seq.size(); ++k) {
        if (seq[k].first == '^') continue;  // a caret never starts a match
        std::size_t n = 0;
        while (n < text.size() && fold(seq[k + n].first) == fold(static_cast<unsigned char>(text[n]))) ++n;
        // Turns the match back into source positions. For "key" in "^1Key" the characters sit at
        // 2, 3 and 4, which gives the range [2, 5). If the last character is a code, the range
        // ends just after its caret, which is enough for the renderer to mark it.
        if (n == text.size()) return HelpMark{seq[k].second, seq[k + n - 1].second + 1};
    }
    return std::nullopt;
}

std::optional<HelpFound> search_help_lines(const std::vector<std::string>& lines, std::string_view text)
{
    // Each line is searched by itself, so a text broken over two lines is not found.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto m = find_in_help_line(lines[i], text)) return HelpFound{static_cast<int>(i), *m};
    return std::nullopt;
}

int first_shown_line(int s, int count)
{
    if (s <= 10) return 0;
    if (s + 11 <= count) return s - 10;
    return count - HELP_PAGE > 0 ? count - HELP_PAGE : 0;
}

}  // namespace hypertext
