// The shipped help files answer every context the program asks for, and
// every link in them leads somewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "hypertext/help_file.h"
#include "menu/menus.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {

// Takes contexts, links and messages through the steps the help itself needs: split_help_target
// works out file, chapter and search text, read_help_lines loads the file, find_chapter picks the
// chapter and search_help_lines looks for the text. resolve joins these steps and answers with a
// reason in words, so a test comparing it with "" prints why a target failed. The menu contexts
// come from the menu tables; the other contexts and the messages are lists kept by hand here and
// must follow the program.
const std::string help_dir = std::string(EEP_SOURCE_DIR) + "/help/";
const std::string help_path = help_dir + "TALVIR.R70";

// Every context the program passes to help_system.
std::vector<std::string> program_contexts()
{
    std::vector<std::string> contexts = {
        "",                 // the main channel list
        "MENU",             // the menu bar
        "HYPE^*",           // Help on Help, and F1 in the viewer
        "HYPE^SEARCH",      // F1 in the viewer's search panel
        "*",                // Table of Contents
        "INDEX",            // Index
        "COM_PORT", "COM_DEVICE", "LCD_DISPLAY", "DISPLAY_MODE", "U_SET", "FACTORY_OPTIONS",
        "CHANNEL_EDIT",
        "FILE_PROMPT",
        "CSV_IMPORT",       // the import's two dialogs
        "CONFIRM%Channel Table Not Saved.  Are You Sure?",
        "CONFIRM%Blank Channel?",
        "CONFIRM%Blank N Channels?",
        "SORT",
        "WRITE_CHANGES",    // the list of Write changes...
        "CONFIRM%File Exists.  Overwrite?",
        "CONFIRM%Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru LNK-7.",
    };
    for (const menu::PullDown& p : menu::pull_downs)
        for (const menu::menu_handle& item : p.items)
            if (!item.text.empty()) contexts.push_back(std::string(p.help_prefix) + "%" + ui::plain_text(item.text));
    return contexts;
}

std::vector<std::string> lines_of(const std::string& path)
{
    // A file that does not open is not reported from here; a caller that needs to know tests for
    // an empty result.
    std::ifstream in(path, std::ios::binary);
    return hypertext::read_help_lines(in);
}

// Why a target does not resolve, or "" when it does.
std::string resolve(const std::string& target, const std::string& current_file, const std::string& chapter)
{
    // help_path gives the directory of a file named without one, current_file is used when the
    // target has no caret, and chapter when it names no chapter.
    hypertext::HelpTarget t = hypertext::split_help_target(target, help_path, current_file, chapter);
    std::ifstream in(t.file, std::ios::binary);
    if (!in) return "cannot open " + t.file;
    std::vector<std::string> lines = hypertext::read_help_lines(in);
    std::optional<hypertext::HelpChapter> ch = hypertext::find_chapter(lines, t.chapter);
    if (!ch) return "no chapter " + t.chapter + " in " + t.file;
    // An empty search text would find nothing, so it is skipped. The same words in another chapter
    // of the file do not count.
    if (!t.search.empty() && !hypertext::search_help_lines(ch->lines, t.search))
        return "no line with \"" + t.search + "\" in " + t.chapter;
    return "";
}

TEST(ShippedHelp, EveryContextOfTheProgramResolves)
{
    for (const std::string& c : program_contexts()) EXPECT_EQ(resolve(c, help_path, "*"), "") << c;
}

TEST(ShippedHelp, MenuSearchesLandOnTheItemsOwnLine)
{
    // The first line holding an item's text starts with that text, so the
    // help opens on the item rather than on a mention of it.
    for (const menu::PullDown& p : menu::pull_downs) {
        std::vector<std::string> lines = lines_of(help_path);
        std::optional<hypertext::HelpChapter> ch = hypertext::find_chapter(lines, p.help_prefix);
        ASSERT_TRUE(ch) << p.help_prefix;
        for (const menu::menu_handle& item : p.items) {
            if (item.text.empty()) continue;
            std::string text = ui::plain_text(item.text);
            std::optional<hypertext::HelpFound> f = hypertext::search_help_lines(ch->lines, text);
            ASSERT_TRUE(f) << text;
            std::uint8_t attr = ui::role(ui::HELP_TEXT);
            hypertext::HelpRow row = hypertext::render_help_line(ch->lines[static_cast<std::size_t>(f->line)], attr, {});
            std::string shown;
            for (const ui::Cell& c : row.cells) shown += static_cast<char>(c.ch);
            // Compares the first column that is not blank with the column of the text: "  Open..."
            // gives 2 and 2, while "See Open..." gives 0 and 4 and fails. The search above ignores
            // case but this find does not, so the help must also spell the item with the menu's
            // capitals.
            EXPECT_EQ(shown.find_first_not_of(' '), shown.find(text)) << p.help_prefix << ": " << shown;
        }
    }
}

TEST(ShippedHelp, EveryLinkLeadsToAChapterAndNoLineIsCut)
{
    for (const char* name : {"TALVIR.R70", "HYPE.R70"}) {
        std::string path = help_dir + name;
        std::vector<std::string> lines = lines_of(path);
        ASSERT_FALSE(lines.empty()) << path;
        std::string chapter;
        int links = 0;
        for (const std::string& line : lines) {
            if (!line.empty() && line[0] == '\f') {
                // The name runs from after the form feed to the first space: in "\fFILE File" the
                // space is at 5, so four characters are taken. Without a space the rest of the
                // line is the name.
                chapter = line.substr(1, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 1);
                EXPECT_LE(chapter.size(), hypertext::HELP_NAME_MAX) << chapter;
                continue;
            }
            if (chapter.empty()) continue;
            std::uint8_t attr = ui::role(ui::HELP_TEXT);
            hypertext::HelpRow row = hypertext::render_help_line(line, attr, {});
            EXPECT_FALSE(row.cut) << name << " " << chapter << ": " << line;
            for (const hypertext::HelpLink& k : row.links) {
                ++links;
                // Resolved from the file and chapter the link stands in, since a target such as
                // "%abc" or a bare chapter name depends on them.
                EXPECT_EQ(resolve(k.target, path, chapter), "") << name << " " << chapter << ": " << k.target;
            }
        }
        // Without this the test would also pass on a file in which no link was recognised.
        EXPECT_GT(links, 0) << name;
    }
}

TEST(ShippedHelp, FilesHaveDosLineEnds)
{
    for (const char* name : {"TALVIR.R70", "HYPE.R70"}) {
        std::ifstream in(help_dir + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                // i > 0 comes first, so that a line feed at the very start fails the check instead
                // of reading before the string.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at byte " << i;
            }
        EXPECT_EQ(bytes.back(), '\n') << name;
    }
}

}  // namespace

namespace {

// HYPE^* names its file, but * and INDEX are looked up in the current one, so both shipped files
// need these two chapters of their own.
TEST(ShippedHelp, ViewerKeysFindTheirChaptersInEveryShippedFile)
{
    // F1, F2 and F3 of the viewer open Help on Help, the table of contents
    // and the index of the file being read, whichever shipped file that is.
    for (const char* name : {"TALVIR.R70", "HYPE.R70"})
        for (const char* context : {"HYPE^*", "*", "INDEX"})
            EXPECT_EQ(resolve(context, help_dir + name, "*"), "") << name << ": " << context;
}

TEST(ShippedHelp, EveryMessageOfTheProgramIsExplained)
{
    // The fixed part of each message the program can show in an error
    // panel; the help must let the user look each one up.
    const char* const messages[] = {
        "File Not Found or Cannot Open File",
        "Cannot Open File For Output",
        "Cannot Write File",
        "Cannot Read File",
        "it is not a regular file",
        "no backup of it could be kept",
        "Cannot Read Directory",
        "File Is Not An EEP Type File",
        "FIle Is Not An DTMF EEP Type",
        "Bad format: ",
        "Bad channel topic format: Line",
        "Bad Channel Number; Line",
        "Channels Found Out Of Sequence; Line",
        "Channel Number Found Greater Than 243; Line",
        "Bad Frequency; Line",
        "Illegal Frequency; Line",
        "Bad Offset; Line",
        "Illegal Frequency/Offset Combination; Line",
        "Bad shift; Line",
        "Bad CTCSS; Line",
        "Bad tsq; Line",
        "Bad enc; Line",
        "Bad step; Line",
        "Bad communication!! or Bad Address!! Please retry.",
        "Bad communication!! or Bad Data!! Please retry.",
        "Bad communication!! or Bad Format!! Please retry.",
        "Read Failed ( PARITY Error )",
        "Read Failed ( OVERRUN Error )",
        "Read Failed ( FLAMING Error )",
        "Bad ROM Check Code!!",
        "Invalid Data; Channel",
        "bad IF frequency",
        "Transfer data was bad !! ( Response is \"ERROR\". )",
        "communication error !! ( Please retry. )",
        "Write Failed ( Response is not \"OK\". )",
        "Write Failed ( PARITY Error )",
        "The radio now holds part of the new table: write it again before use.",
        "return 5 error",
        "error just after return 5",
        "trans rwork to mbuff 1",
        "trans rwork to mbuff 2",
        "error in sequence check",
        "Cannot open /dev/",
        "the port is in use by another program.",
        "No serial devices found",
        "Please make the terminal at least 80 x 25.",
        "was lost (",
        "1st digit error",
        "2nd digit error",
        "last digit error",
        "Range : 0 to 243",
        "Expecting <digit><digit><digit>.<digit><digit><digit><digit>",
        "Expecting <digit><digit>.<digit><digit><digit><digit>",
        "Range: 400.0000-499.9950 in 5/12.5KHz Steps",
        "Frequency/Offset Combination Invalid",
        "cannot open help file",
        "not found in file",
        "search string",
        "not enough free memory",
        "Unrecoverable Error",
    };
    // Searched over the whole file, as any chapter may explain a message, but line by line: a
    // message broken over two lines of the help is not found.
    std::vector<std::string> lines = lines_of(help_path);
    for (const char* m : messages) EXPECT_TRUE(hypertext::search_help_lines(lines, m)) << m;
}

TEST(ShippedHelp, TheTransferChapterTellsOfTheAdviceAfterFiveSilentSeconds)
{
    // The transfer window's advice (cable, cloning mode, any key stops) is
    // what a user waiting on a silent radio sees: the help says when it comes.
    std::vector<std::string> lines = lines_of(help_path);
    std::string text;
    for (const std::string& l : lines) text += l + " ";
    EXPECT_NE(text.find("5 seconds without a byte from the radio"), std::string::npos);
    EXPECT_EQ(text.find("Nothing times out"), std::string::npos);
}

}  // namespace
