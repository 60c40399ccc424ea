// The help viewer on small help files written into a temporary directory.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "hypertext/viewer.h"
#include "support/error_panels.h"
#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/panels.h"

namespace {

namespace fs = std::filesystem;
using ui::key::BACKSPACE;
using ui::key::ENTER;
using ui::key::ESC;

// Each test writes its help files, queues keys and checks on term, and then calls ui::help_system,
// which plays the queue. A check queued with then() runs at its place among the keys while the
// viewer is up, so the whole script, including the key that leaves, must be queued before the
// call.
struct HelpViewerTest : test::ScreenTest {
    fs::path dir;
    hypertext::Help help;  // what F1 and ui::help_system show

    void SetUp() override
    {
        ScreenTest::SetUp();
        // mkdtemp writes the chosen name over the six X's, so the template has to be a modifiable
        // string and not a literal.
        std::string templ = (fs::temp_directory_path() / "eep-help-XXXXXX").string();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs; dir is
        // then still empty because it is set only on the next line.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        help.file = (dir / "TALVIR.R70").string();
        hypertext::install_help(help);
    }
    void TearDown() override
    {
        // With an error code, a directory that cannot be removed does not throw out of TearDown,
        // and the base fixture's TearDown still runs.
        std::error_code ec;
        fs::remove_all(dir, ec);
        ScreenTest::TearDown();
    }

    // Writes a help file; lines beginning with '=' become chapter lines.
    void write(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream out(dir / name, std::ios::binary);
        // Each line is taken by value, because its first character may be replaced and the
        // caller's list must stay as it was.
        for (std::string l : lines) {
            // A form feed starts a chapter line: the name runs to the first blank and the rest is
            // the title, so "=BETA Beta chapter" is chapter BETA shown as "Beta chapter".
            if (!l.empty() && l[0] == '=') l[0] = '\f';
            out << l << "\r\n";
        }
    }

    // Columns 1 to 78 lie inside the frame, so index 0 of the result is screen column 1. Column
    // 79, where the scroll bar stands, is left out.
    static std::string text_row(int r) { return row(r, 1, 78); }
    // The title row without the blanks around it.
    static std::string title()
    {
        std::string t = row(1, 1, 78);
        std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        // A blank row gives npos, which must not reach substr as a start position.
        return a == std::string::npos ? "" : t.substr(a, b - a + 1);
    }
    // Whether the cells of a text shown at (r, c) are in the selected link colour.
    static bool selected_at(int r, int c, int w)
    {
        // Every one of the w cells must have the colour. A false result therefore says only that
        // some cell differs, not that none is highlighted.
        for (int i = 0; i < w; ++i)
            if (attr(r, c + i) != ui::role(ui::HELP_HIGHLIGHT)) return false;
        return true;
    }
};

// Lines "line 0" .. "line n-1".
std::vector<std::string> numbered(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("line " + std::to_string(i));
    return v;
}

TEST_F(HelpViewerTest, LayoutAndTheScreenPutBack)
{
    write("TALVIR.R70", {"=* Contents", "first line @NEXT[!Next chapter] end", "=NEXT Next"});
    // Text and a cursor position of the test's own make the later comparison mean something: a
    // viewer that merely cleared the screen on leaving would fail it.
    ui::put_text(5, 5, "underneath", 0x07, 0x07);
    ui::move_cursor(3, 4);
    ui::Screen before = ui::screen;
    ui::Cursor cursor_before = ui::cursor;
    term.then([&] {
        EXPECT_NE(row(0).find(help.file), std::string::npos);
        EXPECT_EQ(title(), "Contents");
        // The title is centred in the 78 inner columns: "Contents" has 8 characters, so it starts
        // at 1 + 35 = column 36.
        EXPECT_EQ(attr(1, 1 + (78 - 8) / 2), ui::role(ui::HELP_CHAPTER));
        EXPECT_EQ(text_row(2).substr(0, 30), "first line Next chapter end   ");
        // "first line " takes 11 cells from column 1, so the link starts at column 12. Its 12
        // cells are "Next chapter", without the target, the brackets or the exclamation mark.
        EXPECT_TRUE(selected_at(2, 12, 12));
        EXPECT_EQ(ui::cursor.row, 2);
        EXPECT_EQ(ui::cursor.col, 12);
        EXPECT_EQ(row(23, 24, 10), "Done<ESC>\xCD");
        EXPECT_EQ(row(23, 36, 21), "Back-track<BackSpace>");
        EXPECT_NE(row(24).find("1Help"), std::string::npos);
        for (const char* k : {"2Contns", "3Index", "6Search", "7LdFile"})
            EXPECT_NE(row(24).find(k), std::string::npos) << k;
        EXPECT_EQ(ui::screen[2][79].ch, 0xBA);  // no scroll bar for a short chapter
    });
    term.push(ESC);
    ui::help_system("");
    EXPECT_EQ(ui::screen, before);
    EXPECT_EQ(ui::cursor, cursor_before);
}

// An exclamation mark in a link's text makes the letter after it a key that selects the link, in
// either case. Selecting does not follow the link; that takes ENTER. The third link has no such
// letter.
TEST_F(HelpViewerTest, QuickLettersSelectAndEnterFollows)
{
    write("TALVIR.R70", {"=* Contents", "@ALPHA[!Alpha] @BETA[!Beta] @GAMMA[plain]", "=ALPHA Alpha", "=BETA Beta chapter"});
    term.then([&] { EXPECT_TRUE(selected_at(2, 1, 5)); });
    term.type("b").then([&] {
        // "Alpha " fills columns 1 to 6, so Beta starts at column 7.
        EXPECT_TRUE(selected_at(2, 7, 4));
        EXPECT_FALSE(selected_at(2, 1, 5));
    });
    term.type("A").then([&] { EXPECT_TRUE(selected_at(2, 1, 5)); });
    term.type("z").then([&] { EXPECT_TRUE(selected_at(2, 1, 5)); });  // no such letter: nothing
    term.type("B").push(ENTER).then([&] { EXPECT_EQ(title(), "Beta chapter"); });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, AQuickLetterBelowThePageScrollsItsLinkIntoView)
{
    std::vector<std::string> lines = {"=* C", "@NEAR[near]"};
    for (std::string& l : numbered(30)) lines.push_back(l);
    lines.push_back("@FAR[!Zed] far away");
    write("TALVIR.R70", lines);
    term.type("z").then([&] {
        EXPECT_EQ(text_row(22).substr(0, 3), "Zed");
        EXPECT_TRUE(selected_at(22, 1, 3));
        EXPECT_EQ(text_row(2).substr(0, 7), "line 10");
    });
    term.push(ui::key::HOME).then([&] { EXPECT_TRUE(selected_at(2, 1, 4)); });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, TabAndShiftTabWrap)
{
    write("TALVIR.R70", {"=* C", "@A[one] @B[two]", "@C[three]"});
    // The first link is selected on opening, so one step back wraps to the last link, and the TAB
    // after it wraps forward to the first.
    term.push(ui::key::SHIFT_TAB).then([&] { EXPECT_TRUE(selected_at(3, 1, 5)); });
    term.push(ui::key::TAB).then([&] { EXPECT_TRUE(selected_at(2, 1, 3)); });
    term.push(ui::key::RIGHT).then([&] { EXPECT_TRUE(selected_at(2, 5, 3)); });
    term.push(ui::key::LEFT).then([&] { EXPECT_TRUE(selected_at(2, 1, 3)); });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, UpAndDownPreferLinksStraightBelowThenNextThenScroll)
{
    // aaaa and the 16 blanks after it put bbbb at column 21, the same column as dddd after its 20
    // blanks. eeee is at column 1, with no link straight below dddd.
    std::vector<std::string> lines = {"=* C",
                                      "@A[aaaa]                @B[bbbb]",
                                      "",
                                      "                    @D[dddd]",
                                      "@E[eeee]"};
    for (int i = 0; i < 30; ++i) lines.push_back("filler " + std::to_string(i));
    write("TALVIR.R70", lines);
    term.push(ui::key::TAB).then([&] { EXPECT_TRUE(selected_at(2, 21, 4)); });   // B
    term.push(ui::key::DOWN).then([&] { EXPECT_TRUE(selected_at(4, 21, 4)); });  // D, two rows below B
    term.push(ui::key::DOWN).then([&] { EXPECT_TRUE(selected_at(5, 1, 4)); });   // E: nothing below, the next
    // A is in E's column as well, three rows up, yet UP is expected to choose D, the link just
    // before E.
    term.push(ui::key::UP).then([&] { EXPECT_TRUE(selected_at(4, 21, 4)); });    // D: the previous
    term.push(ui::key::UP).then([&] { EXPECT_TRUE(selected_at(2, 21, 4)); });    // B straight above
    term.push(ui::key::UP).then([&] { EXPECT_TRUE(selected_at(2, 1, 4)); });     // A: the previous
    term.push(ui::key::UP).then([&] { EXPECT_EQ(text_row(2).substr(0, 4), "aaaa"); });  // top: no scroll
    term.push(ui::key::END).then([&] {
        EXPECT_EQ(text_row(22).substr(0, 9), "filler 29");
        EXPECT_EQ(ui::cursor.shape, ui::CURSOR_HIDDEN);  // no link on the last page
    });
    term.push(ui::key::UP).then([&] { EXPECT_EQ(text_row(22).substr(0, 9), "filler 28"); });
    term.push(ui::key::DOWN).then([&] { EXPECT_EQ(text_row(22).substr(0, 9), "filler 29"); });
    term.push(ui::key::HOME).then([&] {
        EXPECT_EQ(text_row(2).substr(0, 4), "aaaa");
        EXPECT_TRUE(selected_at(2, 1, 4));
    });
    term.push(ESC);
    ui::help_system("");
}

// With 50 lines and 21 rows the last possible top line is 29. Paging down goes 0, 21, then 29
// instead of 42; paging up goes 29, 8, then 0 instead of a negative line.
TEST_F(HelpViewerTest, PagesAndTheScrollBar)
{
    std::vector<std::string> lines = {"=* C"};
    for (std::string& l : numbered(50)) lines.push_back(l);
    write("TALVIR.R70", lines);
    term.then([&] {
        EXPECT_EQ(ui::screen[2][79].ch, 0x1E);
        EXPECT_EQ(ui::screen[22][79].ch, 0x1F);
        // The bar's two ends take rows 2 and 22, so its marker moves between row 3 at the start of
        // the chapter and row 21 at its end.
        EXPECT_EQ(ui::screen[3][79].ch, 0xDB);  // at the top
    });
    term.push(ui::key::PGDN).then([&] { EXPECT_EQ(text_row(2).substr(0, 7), "line 21"); });
    term.push(ui::key::PGDN).then([&] {
        EXPECT_EQ(text_row(2).substr(0, 7), "line 29");  // within the chapter
        EXPECT_EQ(ui::screen[21][79].ch, 0xDB);
    });
    term.push(ui::key::PGUP).then([&] { EXPECT_EQ(text_row(2).substr(0, 6), "line 8"); });
    term.push(ui::key::PGUP).then([&] { EXPECT_EQ(text_row(2).substr(0, 6), "line 0"); });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, BackspaceRestoresPositionAndLink)
{
    std::vector<std::string> lines = {"=* C"};
    for (int i = 0; i < 40; ++i) lines.push_back("@OTHER[link " + std::to_string(i) + "]");
    lines.push_back("=OTHER Other");
    lines.push_back("other text");
    write("TALVIR.R70", lines);
    term.push(BACKSPACE).then([&] { EXPECT_EQ(title(), "C"); });  // ignored in the first chapter
    term.push(ui::key::PGDN).push(ui::key::TAB).push(ui::key::TAB).then([&] {
        EXPECT_EQ(text_row(2).substr(0, 7), "link 19");
        EXPECT_TRUE(selected_at(4, 1, 7));
    });
    term.push(ENTER).then([&] { EXPECT_EQ(title(), "Other"); });
    // Returning has to bring back both the top line and the selected link: a viewer that reopened
    // the chapter from its start would show link 0.
    term.push(BACKSPACE).then([&] {
        EXPECT_EQ(title(), "C");
        EXPECT_EQ(text_row(2).substr(0, 7), "link 19");
        EXPECT_TRUE(selected_at(4, 1, 7));
        EXPECT_EQ(ui::cursor.row, 4);
    });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, EscFromTheThirdLevelLeavesAtOnce)
{
    write("TALVIR.R70", {"=* One", "@TWO[go]", "=TWO Two", "@THREE[go]", "=THREE Three", "end"});
    ui::Screen before = ui::screen;
    // Three chapters are open when the single ESC comes. If it went back only one level, the
    // viewer would go on asking for keys that the script does not have.
    term.push(ENTER).push(ENTER).then([&] { EXPECT_EQ(title(), "Three"); });
    term.push(ESC);
    ui::help_system("");
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(ui::screen, before);
}

TEST_F(HelpViewerTest, FunctionKeysOpenHelpOnHelpContentsAndIndex)
{
    write("TALVIR.R70", {"=* Contents", "x", "=INDEX Index", "i", "=OTHER Other", "o"});
    write("HYPE.R70", {"=* Help on Help", "h"});
    // Help on Help is looked for in HYPE.R70 beside the file being read, and opens as a further
    // level, so BACKSPACE returns to Other.
    term.push(ui::key::F1).then([&] {
        EXPECT_EQ(title(), "Help on Help");
        EXPECT_NE(row(0).find((dir / "HYPE.R70").string()), std::string::npos);
    });
    term.push(BACKSPACE).push(ui::key::F3).then([&] { EXPECT_EQ(title(), "Index"); });
    term.push(ui::key::F2).then([&] { EXPECT_EQ(title(), "Contents"); });
    // F2 and F3 add a level each as well: back from Contents is Index, not the chapter the help
    // was opened on.
    term.push(BACKSPACE).then([&] { EXPECT_EQ(title(), "Index"); });
    term.push(ESC);
    ui::help_system("OTHER");
}

TEST_F(HelpViewerTest, SearchOpensTheLineHighlighted)
{
    std::vector<std::string> lines = {"=* C"};
    for (std::string& l : numbered(60)) lines.push_back(l);
    lines[41] = "the Needle is here";
    write("TALVIR.R70", lines);
    term.then([&] {
        EXPECT_EQ(text_row(2).substr(0, 7), "line 30");
        EXPECT_EQ(text_row(12).substr(0, 18), "the Needle is here");
        // "the " takes columns 1 to 4, so the six letters of the match are columns 5 to 10, and
        // column 11 must be plain text again. The match ignores case.
        EXPECT_EQ(attr(12, 5), ui::role(ui::HELP_SEARCH));
        EXPECT_EQ(attr(12, 10), ui::role(ui::HELP_SEARCH));
        EXPECT_EQ(attr(12, 11), ui::role(ui::HELP_TEXT));
    });
    term.push(ESC);
    // Nothing stands before the percent sign, so the search is in the contents chapter.
    ui::help_system("%needle");
}

TEST_F(HelpViewerTest, SearchOnTheFirstLineOpensAtLineZero)
{
    write("TALVIR.R70", {"=CONFIRM Questions", "Blank Channel?", "more"});
    term.then([&] {
        EXPECT_EQ(text_row(2).substr(0, 14), "Blank Channel?");
        EXPECT_EQ(attr(2, 1), ui::role(ui::HELP_SEARCH));
    });
    term.push(ESC);
    ui::help_system("CONFIRM%Blank Channel?");
}

TEST_F(HelpViewerTest, SearchPanelRefusesSpecialCharacters)
{
    write("TALVIR.R70", {"=* C", "alpha", "beta"});
    const std::string message = "Special characters %,^,! and @ are prohibited in search strings";
    for (char special : std::string("%^!@")) {
        SCOPED_TRACE(special);
        // term.saw looks through the recorded waits, so they are emptied to keep a message of the
        // round before from passing for one of this round.
        term.waits.clear();
        term.push(ui::key::F6).then([&] { EXPECT_NE(row(8).find("SEARCH"), std::string::npos); });
        term.type(std::string("b") + special).push(ENTER);
        term.push(ESC);                             // dismisses the message
        term.then([&] { EXPECT_NE(row(8).find("SEARCH"), std::string::npos); });  // edited again
        // The refused text leads back to the search panel, so three ESCs are needed in all: for
        // the message, for the panel and for the viewer.
        term.push(ESC).then([&] { EXPECT_EQ(title(), "C"); });
        term.push(ESC);
        ui::help_system("");
        EXPECT_TRUE(term.saw(message));
    }
    term.waits.clear();
    term.push(ui::key::F6).type("BETA").push(ENTER).then([&] {
        EXPECT_EQ(attr(3, 1), ui::role(ui::HELP_SEARCH));
    });
    // The search result is a level of its own on the same chapter; going back shows the same line
    // without the highlight.
    term.push(BACKSPACE).then([&] { EXPECT_EQ(attr(3, 1), ui::role(ui::HELP_TEXT)); });
    term.push(ESC);
    ui::help_system("");
    EXPECT_FALSE(term.saw(message));
}

TEST_F(HelpViewerTest, FailureMessages)
{
    write("TALVIR.R70", {"=* C", "text", "@NOWHERE[broken] @MISSING^*[gone] @%absent[third]"});
    std::string path = help.file;
    struct Case {
        std::string context;
        std::string message;
    };
    // A context is file^chapter%search with parts that may be left out. These three fail at the
    // chapter, the search and the file in turn.
    const Case first_level[] = {
        {"NOPE", "chapter \"NOPE\" not found in file \"" + path + "\""},
        {"*%absent", "search string \"absent\" not found"},
        {"GONE^*", "cannot open help file \"" + (dir / "GONE.R70").string() + "\""},
    };
    for (const Case& c : first_level) {
        SCOPED_TRACE(c.context);
        term.waits.clear();
        ui::Screen before = ui::screen;
        // No chapter is open to fall back on, so this one key both dismisses the panel and ends
        // the help.
        term.push(ESC);  // the error panel's key: the help closes
        ui::help_system(c.context);
        EXPECT_TRUE(term.saw(c.message));
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(ui::screen, before);
    }
    // from a link, the viewer goes back to the chapter it was on
    term.waits.clear();
    for (int link = 0; link < 3; ++link) {
        for (int t = 0; t < link; ++t) term.push(ui::key::TAB);
        // The first ENTER follows the broken link and the second dismisses the error panel.
        term.push(ENTER).push(ENTER).then([&] { EXPECT_EQ(title(), "C"); });
        term.push(ESC);
        ui::help_system("");
    }
    EXPECT_TRUE(term.saw("chapter \"NOWHERE\" not found"));
    EXPECT_TRUE(term.saw("cannot open help file \"" + (dir / "MISSING.R70").string() + "\""));
    EXPECT_TRUE(term.saw("search string \"absent\" not found"));

    // The file was shown without trouble just before, so the message proves that it is opened anew
    // for each call and not kept from the last one.
    fs::remove(dir / "TALVIR.R70");
    term.waits.clear();
    term.push(ESC);
    ui::help_system("");
    EXPECT_TRUE(term.saw("cannot open help file \"" + path + "\""));
}

TEST_F(HelpViewerTest, AHelpFileFoundNowhereSaysWhereItWasLookedFor)
{
    help.looked_in = "/opt/eep/bin/ and /opt/eep/share/eep/";
    hypertext::install_help(help);
    write("OTHER.R70", {"=* C", "text"});
    term.push(ENTER);  // each error panel waits for a key
    ui::help_system("");
    term.push(ENTER);
    ui::help_system("HYPE^*");  // beside the help file: looked for in the same places
    term.push(ESC);
    // This file exists and opens, so it adds no panel: three calls leave two entries in the list
    // compared below.
    ui::help_system((dir / "OTHER.R70").string() + "^*");  // found elsewhere: no places
    std::string s = "cannot open help file \"";
    const std::string missing = ": No such file or directory";
    EXPECT_EQ(test::error_panels(term),
              (std::vector<std::vector<std::string>>{
                  test::panel_of(s + help.file + "\" (looked in /opt/eep/bin/ and /opt/eep/share/eep/)\n" +
                                 help.file + missing),
                  test::panel_of(s + (dir / "HYPE.R70").string() +
                                 "\" (looked in /opt/eep/bin/ and /opt/eep/share/eep/)\n" +
                                 (dir / "HYPE.R70").string() + missing),
              }));
}

TEST_F(HelpViewerTest, AHelpFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // Nobody writes this FIFO: reading it as a file would wait for ever.
    write("TALVIR.R70", {"=* C", "text"});
    // Opening a FIFO for reading blocks until something opens it for writing, so without a check
    // of the file type the test would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "PIPE.R70").c_str(), 0600), 0);
    term.push(ENTER);  // for the error panel
    ui::help_system((dir / "PIPE.R70").string() + "^*");
    std::vector<std::vector<std::string>> panels = test::error_panels(term);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0], test::panel_of("cannot open help file \"" + (dir / "PIPE.R70").string() + "\"\n" +
                                        (dir / "PIPE.R70").string() + ": it is not a regular file"));
}

TEST_F(HelpViewerTest, TooManyLevelsAreRefused)
{
    // The link leads to its own chapter, so every ENTER goes one level deeper while the screen
    // looks the same.
    write("TALVIR.R70", {"=* C", "@*[again]"});
    // The script counts on 63 of these being followed, which with the first chapter makes 64
    // levels. The last ENTER is refused, the first ESC dismisses the message and the second
    // leaves. A change of the limit needs a change here.
    for (int i = 0; i < 64; ++i) term.push(ENTER);
    term.push(ESC).then([&] { EXPECT_EQ(title(), "C"); });
    term.push(ESC);
    ui::help_system("");
    EXPECT_TRUE(term.saw("not enough free memory"));
    EXPECT_EQ(term.count_saw("not enough free memory"), 1);
}

TEST_F(HelpViewerTest, LoadFileChoosesAnotherHelpFile)
{
    write("TALVIR.R70", {"=* Main", "m"});
    write("HYPE.R70", {"=* Hype", "h"});
    write("NOTES.TXT", {"=* Not a help file"});
    term.push(ui::key::F7).then([&] {
        std::string panel;
        // The rows are joined because only the panel's contents are tested, not where its lines
        // stand.
        for (int r = 2; r < 22; ++r) panel += ui::row_text(r) + "\n";
        EXPECT_NE(panel.find("SELECT HELP FILE"), std::string::npos);
        EXPECT_NE(panel.find("HYPE.R70"), std::string::npos);
        EXPECT_EQ(panel.find("NOTES.TXT"), std::string::npos);
    });
    term.type("HYPE.R70").push(ENTER).then([&] {
        EXPECT_EQ(title(), "Hype");
        EXPECT_NE(row(0).find("HYPE.R70"), std::string::npos);
    });
    // The chosen file is opened as another level, so BACKSPACE returns to the first file; ESC in
    // the file panel then changes nothing.
    term.push(BACKSPACE).push(ui::key::F7).push(ESC).then([&] { EXPECT_EQ(title(), "Main"); });
    term.push(ESC);
    ui::help_system("");
}

TEST_F(HelpViewerTest, GlobalsComeFromHelpGlbInTheCurrentDirectory)
{
    write("TALVIR.R70", {"=* C", "[^G-8\"V\"][^G8\"V\"]"});
    // V is defined twice, and the later line is the one that counts.
    write("HELP.GLB", {"V,S,old", "V,S,ab"});
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    // A width of -8 sets the value to the right of its 8 cells and a width of 8 to the left, the
    // reverse of printf.
    term.then([&] { EXPECT_EQ(text_row(2).substr(0, 20), "[      ab][ab      ]"); });
    term.push(ESC);
    ui::help_system("");
    // The old directory must be current again before TearDown removes this one; otherwise later
    // tests would run in a directory that no longer exists.
    fs::current_path(cwd);
}

}  // namespace

namespace {

TEST_F(HelpViewerTest, TheMouseFollowsLinksScrollsAndPushesTheButtons)
{
    std::vector<std::string> lines = {"=* Contents", "first line @NEXT[!Next chapter] end"};
    for (std::string& l : numbered(40)) lines.push_back(l);
    lines.insert(lines.end(), {"=NEXT Next", "next text @THIRD[third]", "=THIRD Third"});
    write("TALVIR.R70", lines);
    // The wheel scrolls three lines a step; the link scrolled away is not
    // followed by a click on its old place.
    term.wheel(10, 40, 2).then([&] { EXPECT_EQ(text_row(2).substr(0, 7), "line 5 "); });
    term.click(2, 14).then([&] { EXPECT_EQ(title(), "Contents"); });
    term.wheel(10, 40, -3).then([&] { EXPECT_EQ(text_row(2).substr(0, 10), "first line"); });
    // A click on a link follows it, from there on the next, Back-track
    // comes back one level, a click beside a link does nothing.
    term.click(2, 14).then([&] { EXPECT_EQ(title(), "Next"); });
    // "next text " takes columns 1 to 10, so column 13 is inside the link, while column 5, clicked
    // further down, is plain text.
    term.click(2, 13).then([&] { EXPECT_EQ(title(), "Third"); });
    term.click(23, 40).then([&] { EXPECT_EQ(title(), "Next"); });
    term.click(2, 5).then([&] { EXPECT_EQ(title(), "Next"); });
    // The function key F2 on row 24 opens the contents; Done leaves.
    term.click(24, 9).then([&] { EXPECT_EQ(title(), "Contents"); });
    // Done<ESC> covers columns 24 to 32 of row 23. No key follows in the script, so the click
    // alone has to close the viewer.
    term.click(23, 26);
    ui::help_system("");
    EXPECT_TRUE(term.script_empty());
}

}  // namespace
