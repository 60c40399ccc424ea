// The help file reader: line codes, links, globals, chapters, contexts and
// the search.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/colors.h"
#include "hypertext/help_file.h"

namespace {

using ui::role;

// Feeds short lines and streams to the help functions and compares the cells, links, chapters and
// positions that come back, mostly from tables of cases whose input is traced on failure. render
// wraps render_help_line for tests that look at one line by itself; tests of carried colour or
// search marks call it directly, because they need its colour argument or its mark. The one-letter
// and A1 to A3 helpers ask the palette at each call, so expected colours follow the palette in
// force.
std::uint8_t T() { return role(ui::HELP_TEXT); }
std::uint8_t L() { return role(ui::HELP_LINK); }
std::uint8_t A1() { return role(ui::HELP_ATTR1); }
std::uint8_t A2() { return role(ui::HELP_ATTR2); }
std::uint8_t A3() { return role(ui::HELP_ATTR3); }

struct Rendered {
    std::string text;               // cells up to the last non-blank one
    std::vector<std::uint8_t> attrs;  // their attributes
    hypertext::HelpRow row;
};

Rendered render(std::string_view line, const hypertext::HelpGlobals& g = {}, std::uint8_t start = 0)
{
    // A start of 0 stands for the text colour. The colour left at the end of the line is dropped
    // with this local.
    std::uint8_t attr = start ? start : T();
    Rendered r{{}, {}, hypertext::render_help_line(line, attr, g)};
    // Only trailing blanks in the text colour are taken off as padding. A blank in another colour,
    // such as one inside a link, still counts, and cases that end in blanks of the text colour put
    // a bar after them to keep them.
    std::size_t n = r.row.cells.size();
    while (n > 0 && r.row.cells[n - 1].ch == ' ' && r.row.cells[n - 1].attr == T()) --n;
    for (std::size_t i = 0; i < n; ++i) {
        r.text += static_cast<char>(r.row.cells[i].ch);
        r.attrs.push_back(r.row.cells[i].attr);
    }
    return r;
}

struct CodeCase {
    const char* line;
    const char* text;
    // A function rather than a list, so the colours are looked up when the case is checked.
    std::vector<std::uint8_t> (*attrs)();
};

TEST(HelpLine, EachCodeSetsCharactersAndColours)
{
    ui::use_colour(true);
    // ^A sets the whole attribute from two hexadecimal digits of either case. ^R swaps its two
    // colours and clears the bright and blink bits: 0x9F becomes 0x71, and ^r then gives 0x17, not
    // 0x9F. A tab fills with blanks of the current colour up to the next multiple of 8, so after
    // eight characters it adds eight more.
    const CodeCase cases[] = {
        {"ab", "ab", [] { return std::vector{T(), T()}; }},
        {"a^1b^2c^3d^0e", "abcde", [] { return std::vector{T(), A1(), A2(), A3(), T()}; }},
        {"^A4Ex^A4ey", "xy", [] { return std::vector<std::uint8_t>{0x4E, 0x4E}; }},
        {"^Bx^by", "xy", [] { return std::vector{std::uint8_t(T() | 0x08), T()}; }},
        {"^Kx^ky", "xy", [] { return std::vector{std::uint8_t(T() | 0x80), T()}; }},
        {"^A9Fx^Ry^rz", "xyz", [] { return std::vector<std::uint8_t>{0x9F, 0x71, 0x17}; }},
        {"^C41^CB3", "A\xB3", [] { return std::vector{T(), T()}; }},
        {"^1^C41", "A", [] { return std::vector{A1()}; }},
        {"a^^b", "a^b", [] { return std::vector{T(), T(), T()}; }},
        {"a@@b", "a@b", [] { return std::vector{T(), T(), T()}; }},
        {"a^xb^", "ab", [] { return std::vector{T(), T()}; }},
        // a caret code whose hexadecimal digits are missing is dropped, and
        // what follows is text again
        {"^A4Zx", "4Zx", [] { return std::vector{T(), T(), T()}; }},
        {"^C4", "4", [] { return std::vector{T()}; }},
        {"^Cx^A", "x", [] { return std::vector{T()}; }},
        {"a\tb", "a       b", [] { return std::vector<std::uint8_t>(9, T()); }},
        {"12345678\tb", "12345678        b", [] { return std::vector<std::uint8_t>(17, T()); }},
        {"^2\tb", "        b", [] { return std::vector<std::uint8_t>(9, A2()); }},
        // a target without a bracket shows nothing from the at sign on
        {"ab@TARGET rest", "ab", [] { return std::vector{T(), T()}; }},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.line);
        Rendered r = render(c.line);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.attrs, c.attrs());
    }
}

TEST(HelpLine, ColourCarriesToTheNextLineAndTheRowEndsInTextColour)
{
    // Passed by reference: each call starts in the colour the line before left in it. The padding
    // after the text does not take that colour.
    std::uint8_t attr = T();
    hypertext::HelpRow first = hypertext::render_help_line("^1a", attr, {});
    EXPECT_EQ(attr, A1());
    EXPECT_EQ(first.cells[1], (ui::Cell{' ', T()}));
    hypertext::HelpRow second = hypertext::render_help_line("b", attr, {});
    EXPECT_EQ(second.cells[0], (ui::Cell{'b', A1()}));
}

TEST(HelpLine, TextPastColumn78IsCut)
{
    // The link starts past the last column, so it is dropped altogether rather than kept with no
    // width. Exactly 78 characters still fit.
    Rendered r = render(std::string(80, 'x') + "@T[link]");
    EXPECT_EQ(r.text, std::string(78, 'x'));
    EXPECT_TRUE(r.row.cut);
    EXPECT_TRUE(r.row.links.empty());
    EXPECT_FALSE(render(std::string(78, 'x')).row.cut);
}

TEST(HelpLine, Links)
{
    struct Case {
        const char* line;
        const char* text;
        int col, width;
        const char* target;
        char quick;
    };
    // Column and width count shown characters, not bytes of the line: in "see @CH[!Xyz] ok" the
    // link is at 4 and 3 wide, without target, brackets or exclamation mark. The letter after that
    // mark becomes the quick key in upper case, and 0 means none. In the last case b, ^, c, @, d,
    // e, f and A are left, hence 8.
    const Case cases[] = {
        {"see @CH[!Xyz] ok", "see Xyz ok", 4, 3, "CH", 'X'},
        {"@F^CH%s x[!qmark]", "qmark", 0, 5, "F^CH%s x", 'Q'},
        {"@CH[plain]", "plain", 0, 5, "CH", 0},
        // split at the line end: the text runs to the end of the line
        {"go @CH[to the end", "go to the end", 3, 10, "CH", 0},
        // inside a link: ^^, @@, ^C work, other codes and @x drop
        {"@CH[b^^c@@d@xe^1f^C41]g", "b^c@defAg", 0, 8, "CH", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Rendered r = render(c.line);
        EXPECT_EQ(r.text, c.text);
        ASSERT_EQ(r.row.links.size(), 1u);
        const hypertext::HelpLink& k = r.row.links[0];
        EXPECT_EQ(k.col, c.col);
        EXPECT_EQ(k.width, c.width);
        EXPECT_EQ(k.target, c.target);
        EXPECT_EQ(k.quick, c.quick);
        for (int i = 0; i < k.width; ++i) EXPECT_EQ(r.attrs[static_cast<std::size_t>(k.col + i)], L());
    }
    // a colour code inside a link does not change the colour after it
    Rendered after = render("@CH[b^1c]d");
    EXPECT_EQ(after.attrs.back(), T());
    // two links on a line, in order
    Rendered two = render("@A[one] @B[two]");
    ASSERT_EQ(two.row.links.size(), 2u);
    EXPECT_EQ(two.row.links[1].col, 4);
    EXPECT_EQ(two.row.links[1].target, "B");
}

TEST(HelpLine, Globals)
{
    hypertext::HelpGlobals g{{"AB", "xy"}, {"LONG", "0123456789"}};
    struct Case {
        const char* line;
        const char* text;
    };
    // The number is a least width: 8 pads xy with six blanks after it, -8 with six before it.
    const Case cases[] = {
        {"^G8\"AB\"|", "xy      |"},
        {"^G-8\"AB\"|", "      xy|"},
        {"^G\"AB\"|", "xy|"},
        {"^G2\"LONG\"|", "0123456789|"},  // never cut to the width
        {"^G\"NONE\"|", "|"},            // unknown: empty value
        {"^G4\"NONE\"|", "    |"},
        {"^G8x|", "x|"},                 // no quote: nothing, the rest is text
        {"a^G\"AB", "a"},                // no closing quote: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(render(c.line, g).text, c.text);
    }
    EXPECT_EQ(render("^1^G\"AB\"", g).attrs, (std::vector{A1(), A1()}));
    // The two blanks of padding belong to the link, so they take its colour and count in its
    // width.
    Rendered in_link = render("@T[^G4\"AB\"]", g);
    EXPECT_EQ(in_link.attrs, (std::vector{L(), L(), L(), L()}));
    ASSERT_EQ(in_link.row.links.size(), 1u);
    EXPECT_EQ(in_link.row.links[0].width, 4);
}

TEST(HelpGlobals, NameTypeValueLastWinsMalformedSkipped)
{
    // Only the first two commas part the fields, so the value of C keeps its own comma. A line
    // with fewer than two is skipped, while an empty type is accepted; that leaves AB, C and E.
    std::istringstream in("AB,S,xy\r\nAB,S,zz\nno commas\nonly,one\nC,N,a,b\nE,,v\n");
    hypertext::HelpGlobals g = hypertext::parse_help_globals(in);
    EXPECT_EQ(g.size(), 3u);
    EXPECT_EQ(g["AB"], "zz");
    EXPECT_EQ(g["C"], "a,b");
    EXPECT_EQ(g["E"], "v");
    EXPECT_EQ(g.count("only"), 0u);
}

TEST(HelpFile, LinesDropCarriageReturnsAndLongLinesComeInPieces)
{
    std::istringstream in("a\r\nb\n\r\nc");
    EXPECT_EQ(hypertext::read_help_lines(in), (std::vector<std::string>{"a", "b", "", "c"}));
    // A piece holds at most 254 characters, so 300 come as 254 and 46.
    std::istringstream long_line(std::string(300, 'x') + "\n");
    std::vector<std::string> pieces = hypertext::read_help_lines(long_line);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 254u);
    EXPECT_EQ(pieces[1].size(), 46u);
}

TEST(HelpFile, ChapterLookUp)
{
    const std::vector<std::string> lines = {
        "text before the first chapter",
        "\fFILE_MENU The File menu", "menu",
        "\fFILE File", "file", "",
        "\ffile lower", "lower",
        "\fNOTITLE", "untitled",
        "\fFILE second", "second",
    };
    struct Case {
        const char* name;
        bool found;
        const char* title;
        std::vector<std::string> text;
    };
    // Names match whole and with case. FILE_MENU stands before FILE in the list, so a look-up by
    // prefix would stop at the wrong chapter. The text ends at the next form feed line and keeps
    // its blank lines.
    const Case cases[] = {
        {"FILE", true, "File", {"file", ""}},  // the first match; FILE_MENU is not FILE
        {"FILE_MENU", true, "The File menu", {"menu"}},
        {"file", true, "lower", {"lower"}},
        {"NOTITLE", true, "", {"untitled"}},
        {"FIL", false, "", {}},
        {"File", false, "", {}},
        {"FILE_MENUS", false, "", {}},
        {"text", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<hypertext::HelpChapter> ch = hypertext::find_chapter(lines, c.name);
        ASSERT_EQ(ch.has_value(), c.found);
        if (!ch) continue;
        EXPECT_EQ(ch->title, c.title);
        EXPECT_EQ(ch->lines, c.text);
    }
    EXPECT_FALSE(hypertext::is_chapter_line("FILE", "FILE"));  // no form feed
    EXPECT_TRUE(hypertext::is_chapter_line("\fFILE", "FILE"));
    EXPECT_FALSE(hypertext::is_chapter_line("\fFILE\tx", "FILE"));
}

TEST(HelpContext, SplitsFileChapterAndSearch)
{
    struct Case {
        const char* context;
        const char* file;
        const char* chapter;
        const char* search;
    };
    // The percent sign is split off first, so the caret in "A%b^c" belongs to the search text.
    // Without a caret the current file stays. With one, a name without a directory goes to that of
    // the help file, /h, not of the current file, /c; a name without an extension gets .R70, and
    // an empty name means the help file's own, as "/d/^X" shows.
    const Case cases[] = {
        {"", "/c/CUR.R70", "DEF", ""},
        {"MENU", "/c/CUR.R70", "MENU", ""},
        {"FILE_MENU%Open...", "/c/CUR.R70", "FILE_MENU", "Open..."},
        {"%abc", "/c/CUR.R70", "DEF", "abc"},
        {"HYPE^*", "/h/HYPE.R70", "*", ""},
        {"HYPE^", "/h/HYPE.R70", "DEF", ""},
        {"^X", "/h/TALVIR.R70", "X", ""},
        {"OTHER.TXT^X", "/h/OTHER.TXT", "X", ""},
        {"/d/OTHER^X%s", "/d/OTHER.R70", "X", "s"},
        {"/d/^X", "/d/TALVIR.R70", "X", ""},
        {"CONFIRM%File Exists.  Overwrite?", "/c/CUR.R70", "CONFIRM", "File Exists.  Overwrite?"},
        {"A%b^c", "/c/CUR.R70", "A", "b^c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        hypertext::HelpTarget t = hypertext::split_help_target(c.context, "/h/TALVIR.R70", "/c/CUR.R70", "DEF");
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.chapter, c.chapter);
        EXPECT_EQ(t.search, c.search);
    }
    // a help file given without a directory gives none to a file part
    EXPECT_EQ(hypertext::split_help_target("HYPE^*", "TALVIR.R70", "", "*").file, "HYPE.R70");
}

TEST(HelpSearch, MatchesIgnoringCaseLinkTargetsAndCarets)
{
    struct Case {
        const char* line;
        const char* text;
        bool found;
        std::size_t begin, end;
    };
    // begin and end are byte offsets in the raw line, codes included, with end one past the match.
    // In "^2New^0 item" the code takes bytes 0 and 1, so New is 2 to 5. A doubled caret matches
    // one caret of the text but covers two bytes, so "a^b" ends at 4.
    const Case cases[] = {
        {"Open the file", "open", true, 0, 4},
        {"see @OPEN[here] or open", "open", true, 19, 23},  // the target is skipped
        {"^2New^0 item", "new", true, 2, 5},
        {"@T[!Open...]", "open...", true, 4, 11},
        {"^1x", "1x", false, 0, 0},   // a code is not text
        {"a^^b", "^b", false, 0, 0},  // a caret never starts a match
        {"a^^b", "a^b", true, 0, 4},
        {"nothing here", "open", false, 0, 0},
        {"anything", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.text);
        std::optional<hypertext::HelpMark> m = hypertext::find_in_help_line(c.line, c.text);
        ASSERT_EQ(m.has_value(), c.found);
        if (!m) continue;
        EXPECT_EQ(m->begin, c.begin);
        EXPECT_EQ(m->end, c.end);
    }
}

TEST(HelpSearch, FirstLineCountsFromZero)
{
    std::vector<std::string> lines = {"Hit here", "hit again"};
    std::optional<hypertext::HelpFound> f = hypertext::search_help_lines(lines, "HIT");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->line, 0);
    EXPECT_EQ(hypertext::first_shown_line(f->line, 2), 0);
    EXPECT_EQ(hypertext::search_help_lines(lines, "again")->line, 1);
    EXPECT_FALSE(hypertext::search_help_lines(lines, "miss"));
}

TEST(HelpSearch, FirstShownLine)
{
    struct Case {
        int s, count, first;
    };
    // The results fit a window of 21 lines with the found line ten below its top: 50 gives 40. The
    // top stays between 0 and count - 21, so 90 of 100 gives 79 rather than 80, and a text of 21
    // lines or fewer starts at 0.
    const Case cases[] = {
        {0, 100, 0}, {10, 100, 0}, {11, 100, 1}, {50, 100, 40}, {89, 100, 79},
        {90, 100, 79}, {99, 100, 79}, {15, 20, 0}, {11, 22, 1}, {12, 22, 1}, {20, 21, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hypertext::first_shown_line(c.s, c.count), c.first) << c.s << " of " << c.count;
}

TEST(HelpSearch, MarkedCharactersShowInTheSearchColour)
{
    std::uint8_t attr = T();
    std::string line = "^2New^0 item";
    // The match runs across the ^0 code, from byte 3 to 9, but marks only the four shown
    // characters in columns 1 to 4. The code still takes effect under the mark: the t after it is
    // in the text colour, not in that of ^2.
    hypertext::HelpRow row = hypertext::render_help_line(line, attr, {}, hypertext::find_in_help_line(line, "ew i"));
    EXPECT_EQ(row.cells[0].attr, A2());
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(row.cells[static_cast<std::size_t>(c)].attr, role(ui::HELP_SEARCH)) << c;
    EXPECT_EQ(row.cells[5].attr, T());
}

}  // namespace
