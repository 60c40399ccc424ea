#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture.h"
#include "support/temp_dir.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/file_panel.h"

namespace {

using namespace test;
namespace fs = std::filesystem;

TEST(FileSpec, MatchesAsDosDoes)
{
    struct Row {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Row rows[] = {
        {"*.*", "README", true},     {"*.*", "A.EEP", true},     {"*.*", "a.b.c", true},
        {"*.EEP", "radio.eep", true}, {"*.EEP", "radio.eepx", false}, {"*.EEP", "EEP", false},
        {"?.EEP", "A.EEP", true},    {"?.EEP", "AB.EEP", false}, {"A?C", "abc", true},
        {"A?C", "ac", false},        {"*", "x.y", true},         {"FOO.*", "foo", true},
        {"FOO.*", "FOO.BAR", true},  {"FOO.*", "FOOD", false},   {"*R*.E?P", "Radio.EEP", true},
        {"", "A", false},
    };
    for (const Row& r : rows) EXPECT_EQ(ui::match_filespec(r.pattern, r.name), r.match) << r.pattern << " " << r.name;
}

TEST(FileSpec, ShortenKeepsTheTailAndMarksTheCut)
{
    EXPECT_EQ(text::shorten("SHORT.EEP", 20), "SHORT.EEP");
    EXPECT_EQ(text::shorten("/a/b/c/d/TABLE.EEP", 13), ".../TABLE.EEP");
    EXPECT_EQ(text::shorten("abcdef", 2), "..");
}

TEST(FileSpec, ALongPathIsCutAtAFolder)
{
    struct Row {
        const char* text;
        std::size_t width;
        const char* shown;
    } rows[] = {
        {"/home/user/.local/state/eep/demo-radio.tty", 30, ".../state/eep/demo-radio.tty"},
        {"/home/user/.local/state/eep/demo-radio.tty", 27, ".../eep/demo-radio.tty"},
        {"/a/b/c/d/TABLE.EEP", 14, ".../TABLE.EEP"},
        // a last name too long for the room is cut within it
        {"/tmp/a-very-long-file-name.EEP", 12, "...-name.EEP"},
        // a slash that ends the tail leaves nothing after it: no cut there
        {"/var/lib/some-folder/", 10, "...folder/"},
        {"no folders at all here", 10, "...ll here"},
    };
    for (const Row& r : rows) {
        std::string got = text::shorten(r.text, r.width);
        EXPECT_EQ(got, r.shown) << r.text;
        EXPECT_LE(got.size(), r.width) << r.text;
    }
}

struct FilePanel : ScreenTest {
    TempDir dir;
    std::string path = "UNTITLED";
    std::string spec = "*.EEP";
    std::vector<std::string> history;

    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* f : {"b.eep", "A.EEP", "C.TXT", ".hidden.eep"}) write_bytes(f, "x");
        fs::create_directory("sub");
        write_bytes("sub/X.EEP", "x");
        write_bytes("sub/Y.TXT", "x");
    }
    ui::Key run(const char* title = "OPEN FILE") { return ui::file_panel(title, path, spec, history); }

    // The list rows of the panel as shown (text columns only).
    static std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (int r = 8; r < 19; ++r) {
            std::string t = row(r, 9, 62);
            t.erase(t.find_last_not_of(' ') + 1);
            if (!t.empty()) out.push_back(t);
        }
        return out;
    }
};

TEST_F(FilePanel, ListsSubdirectoriesAndTheFilesMatchingThePattern)
{
    std::vector<std::string> seen;
    term.then([&] { seen = listed(); }).push(ui::key::ESC);
    EXPECT_EQ(run(), ui::key::ESC);
    std::vector<std::string> want = {"../", "sub/", "A.EEP", "b.eep"};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(term.saw("OPEN FILE"));
    EXPECT_TRUE(term.saw("*.EEP"));
    EXPECT_TRUE(term.saw(dir.path.string()));
}

TEST_F(FilePanel, EscapeChangesNothing)
{
    history = {"OLD.EEP"};
    term.type("*.TXT").push(ui::key::ENTER).type("C.TXT").push(ui::key::ESC);
    EXPECT_EQ(run(), ui::key::ESC);
    EXPECT_EQ(path, "UNTITLED");
    EXPECT_EQ(spec, "*.EEP");
    EXPECT_EQ(history, std::vector<std::string>{"OLD.EEP"});
}

TEST_F(FilePanel, ATypedNameIsTakenAsTypedAndRemembered)
{
    history = {"OLD.EEP"};
    term.type("Mixed.eep").push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(path, "Mixed.eep");
    EXPECT_EQ(spec, "*.EEP");
    std::vector<std::string> want = {"Mixed.eep", "OLD.EEP"};
    EXPECT_EQ(history, want);
}

TEST_F(FilePanel, ATypedPatternChangesTheListingAndIsKept)
{
    std::vector<std::string> seen;
    term.type("*.txt").push(ui::key::ENTER).then([&] { seen = listed(); });
    term.push(ui::key::TAB).push(ui::key::END).push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    std::vector<std::string> want = {"../", "sub/", "C.TXT"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(path, "C.TXT");
    EXPECT_EQ(spec, "*.txt");
}

TEST_F(FilePanel, EnterOnADirectoryEntersItAndDotDotLeaves)
{
    std::vector<std::string> in_sub, back;
    // Tab to the list, Down to "sub/", Enter; then pick X.EEP.
    term.push(ui::key::TAB).push(ui::key::DOWN).push(ui::key::ENTER).then([&] { in_sub = listed(); });
    term.push(ui::key::DOWN).push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    std::vector<std::string> want = {"../", "X.EEP"};
    EXPECT_EQ(in_sub, want);
    EXPECT_EQ(path, (dir.path / "sub" / "X.EEP").string());
    EXPECT_TRUE(term.saw((dir.path / "sub").string()));

    // Starting from that path the panel lists sub; ".." goes back up.
    term.push(ui::key::TAB).push(ui::key::ENTER).then([&] { back = listed(); }).push(ui::key::ESC);
    EXPECT_EQ(run(), ui::key::ESC);
    std::vector<std::string> up = {"../", "sub/", "A.EEP", "b.eep"};
    EXPECT_EQ(back, up);
}

TEST_F(FilePanel, ATypedDirectoryIsEnteredAndANameThereIsTakenWithIt)
{
    term.type("sub").push(ui::key::ENTER).type("NEW.EEP").push(ui::key::ENTER);
    EXPECT_EQ(run("SAVE FILE AS"), ui::key::ENTER);
    EXPECT_EQ(path, (dir.path / "sub" / "NEW.EEP").string());
}

TEST_F(FilePanel, UpAndDownOfferTheHistory)
{
    history = {"FIRST.EEP", "SECOND.EEP"};
    std::string shown;
    term.push(ui::key::UP).push(ui::key::UP).then([&] { shown = row(4, 19, 10); });
    term.push(ui::key::UP).push(ui::key::DOWN).push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(shown, "SECOND.EEP");
    EXPECT_EQ(path, "FIRST.EEP");
    std::vector<std::string> want = {"FIRST.EEP", "SECOND.EEP"};
    EXPECT_EQ(history, want);
}

TEST_F(FilePanel, TabReachesTheButtons)
{
    // Field, list, OK: Space on OK takes the field's text.
    term.type("OK.EEP").push(ui::key::TAB).push(ui::key::TAB).push(ui::key::SPACE);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(path, "OK.EEP");
    // Shift-Tab from the field wraps to Help, then to Cancel.
    term.push(ui::key::SHIFT_TAB).push(ui::key::SHIFT_TAB).push(ui::key::SPACE);
    EXPECT_EQ(run(), ui::key::ESC);
    EXPECT_EQ(path, "OK.EEP");
}

TEST_F(FilePanel, TheScreenUnderThePanelComesBack)
{
    ui::put_text(10, 10, "UNDER", 0x1F, 0x1F);
    const ui::Screen before = ui::screen;
    term.push(ui::key::ESC);
    run();
    EXPECT_EQ(ui::screen, before);
}

}  // namespace

namespace {

// Screen places of the panel at row 2, column 6.
constexpr int NAME_ROW = 4, DIR_ROW = 5, PATTERN_ROW = 6, LINE_COL = 19;
constexpr int LIST_ROW = 8, LIST_COL = 9, BUTTON_ROW = 20;

std::string shown_line(int r)
{
    std::string t = test::ScreenTest::row(r, LINE_COL, 53);
    return t.erase(t.find_last_not_of(' ') + 1);
}

TEST_F(FilePanel, MovingThroughTheListPutsTheHighlightedNameIntoTheField)
{
    std::vector<std::string> names;
    auto keep = [&] { names.push_back(shown_line(NAME_ROW)); };
    term.push(ui::key::TAB).then(keep);  // reaching the list changes nothing
    term.push(ui::key::DOWN).then(keep).push(ui::key::DOWN).then(keep).push(ui::key::END).then(keep);
    term.push(ui::key::HOME).then(keep);
    term.push(ui::key::END).push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    std::vector<std::string> want = {"UNTITLED", "sub/", "A.EEP", "b.eep", "../"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(path, "b.eep");
}

TEST_F(FilePanel, TabReachesTheDirectoryAndPatternLinesAfterOk)
{
    std::vector<std::string> in_sub, txt;
    // Field, list, OK, then the Directory line: "sub" lists it.
    term.push(ui::key::TAB).push(ui::key::TAB).push(ui::key::TAB).type("sub").push(ui::key::TAB);
    term.then([&] {
        in_sub = listed();
        EXPECT_EQ(shown_line(DIR_ROW), (dir.path / "sub").string());
        EXPECT_EQ(attr(PATTERN_ROW, LINE_COL), ui::role(ui::FIELD_ACTIVE));
    });
    // The Pattern line: Enter lists what it matches.
    term.type("*.TXT").push(ui::key::ENTER).then([&] { txt = listed(); });
    // Then Cancel, Help and the name again; a name typed there is taken in sub.
    term.push(ui::key::TAB).push(ui::key::TAB).push(ui::key::TAB).type("NEW.EEP").push(ui::key::ENTER);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(in_sub, (std::vector<std::string>{"../", "X.EEP"}));
    EXPECT_EQ(txt, (std::vector<std::string>{"../", "Y.TXT"}));
    EXPECT_EQ(path, (dir.path / "sub" / "NEW.EEP").string());
    EXPECT_EQ(spec, "*.TXT");
}

TEST_F(FilePanel, ADirectoryThatCannotBeListedIsSaidAndTheListedOneStays)
{
    std::vector<std::string> seen;
    term.push(ui::key::SHIFT_TAB).push(ui::key::SHIFT_TAB).push(ui::key::SHIFT_TAB);  // Help, Cancel, Pattern
    term.push(ui::key::SHIFT_TAB).type("nowhere").push(ui::key::ENTER);  // the Directory line
    term.then([] {
        EXPECT_NE(row(9).find("Cannot Read Directory"), std::string::npos);
        const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
        EXPECT_NE(row(10).find(sep + "nowhere: No such file or directory"), std::string::npos) << row(10);
    });
    term.push(ui::key::ESC).then([&] {
        seen = listed();
        EXPECT_EQ(shown_line(DIR_ROW), dir.path.string());
    });
    term.push(ui::key::ESC);
    EXPECT_EQ(run(), ui::key::ESC);
    EXPECT_EQ(seen, (std::vector<std::string>{"../", "sub/", "A.EEP", "b.eep"}));
    EXPECT_EQ(spec, "*.EEP");
}

TEST_F(FilePanel, TheMouseChoosesFromTheListAndReachesEveryItem)
{
    for (int i = 0; i < 20; ++i) write_bytes("F" + std::to_string(10 + i) + ".EEP", "x");
    std::string name;
    // A click on an entry selects it and names it in the field.
    term.click(LIST_ROW + 2, LIST_COL + 3).then([&] { name = shown_line(NAME_ROW); });
    // The wheel scrolls the list: three entries a step.
    term.wheel(LIST_ROW + 5, LIST_COL, 2).then([] { EXPECT_EQ(row(LIST_ROW, LIST_COL, 8), "F12.EEP "); });
    // A click on the Pattern line makes it current, Enter takes it.
    term.click(PATTERN_ROW, LINE_COL + 2).push(ui::key::END).push(ui::key::BACKSPACE).type("X");
    term.push(ui::key::ENTER).then([] { EXPECT_EQ(listed(), (std::vector<std::string>{"../", "sub/"})); });
    // A double click on a directory enters it, one on a file chooses it.
    term.double_click(LIST_ROW + 1, LIST_COL + 1);
    term.click(DIR_ROW, LINE_COL).push(ui::key::END).type("/..").push(ui::key::TAB);  // and back up
    term.type("*.EEP").push(ui::key::ENTER);  // the Pattern line, reached by Tab
    term.double_click(LIST_ROW + 2, LIST_COL + 1);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(name, "A.EEP");
    EXPECT_EQ(path, "A.EEP");
    // A click on Cancel leaves; one on OK takes the field.
    term.click(BUTTON_ROW, 35);
    EXPECT_EQ(run(), ui::key::ESC);
    term.click(NAME_ROW, LINE_COL).push(ui::key::END).push(ui::key::BACKSPACE).type("X").click(BUTTON_ROW, 15);
    EXPECT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(path, "A.EEX");
}

TEST_F(FilePanel, TheWheelScrollsTheListWhateverItemIsCurrent)
{
    for (int i = 0; i < 20; ++i) write_bytes("F" + std::to_string(10 + i) + ".EEP", "x");
    // The panel opens in the name field; the wheel over the list scrolls it
    // there, and from a button too. Away from the list it does nothing.
    term.wheel(LIST_ROW + 5, LIST_COL, 2).then([] {
        EXPECT_EQ(row(LIST_ROW, LIST_COL, 8), "F12.EEP ");
        EXPECT_EQ(shown_line(NAME_ROW), "F12.EEP");
    });
    term.push(ui::key::TAB).push(ui::key::TAB).wheel(LIST_ROW, LIST_COL + 20, -1);
    term.then([] { EXPECT_EQ(row(LIST_ROW, LIST_COL, 8), "b.eep   "); });
    term.wheel(BUTTON_ROW, 15, 1).then([] { EXPECT_EQ(row(LIST_ROW, LIST_COL, 8), "b.eep   "); });
    term.push(ui::key::ESC);
    EXPECT_EQ(run(), ui::key::ESC);
}

TEST_F(FilePanel, ANameKeepsItsBytesAndIsShownInCodePage437)
{
    // "né.eep" is in UTF-8 on the disk; "caf\xe9.eep" in Latin-1 is no UTF-8.
    write_bytes("n\xc3\xa9.eep", "x");
    write_bytes("caf\xe9.eep", "x");
    spec = "*.eep";
    term.then([] {
        std::vector<std::string> names = listed();
        EXPECT_NE(std::find(names.begin(), names.end(), "n\x82.eep"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "caf?.eep"), names.end());
    });
    // Chosen from the list: "..", "sub/", "A.EEP", "b.eep", then "caf?.eep".
    term.push(ui::key::TAB).push(ui::key::HOME);
    for (int i = 0; i < 4; ++i) term.push(ui::key::DOWN);
    term.push(ui::key::ENTER);
    ASSERT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(path, "caf\xe9.eep");

    // Typed: é as its code page byte, ł (not in CP437) as key::UNICODE; the
    // field shows é and a '?', and the cursor moves over whole characters:
    // three times Left stands after é, and Backspace takes it away, bytes
    // and all; ó goes in its place.
    term.type("x\xc3\xa9y\xc5\x82z").then([] { EXPECT_EQ(row(NAME_ROW, LINE_COL, 8), "x\x82y?z   "); });
    for (int i = 0; i < 3; ++i) term.push(ui::key::LEFT);
    term.push(ui::key::BACKSPACE).type("\xc3\xb3").push(ui::key::ENTER);
    ASSERT_EQ(run(), ui::key::ENTER);
    EXPECT_EQ(path, "x\xc3\xb3y\xc5\x82z");
}

}  // namespace
