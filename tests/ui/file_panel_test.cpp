#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture.h"
#include "support/temp_dir.h"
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
    EXPECT_EQ(ui::shorten("SHORT.EEP", 20), "SHORT.EEP");
    EXPECT_EQ(ui::shorten("/a/b/c/d/TABLE.EEP", 13), ".../TABLE.EEP");
    EXPECT_EQ(ui::shorten("abcdef", 2), "..");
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
