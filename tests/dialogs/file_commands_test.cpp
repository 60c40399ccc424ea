/*
 * Drives the save, save-as and open commands with scripted keys and checks the outcome in the
 * files on disk, in the document and view, and in the screen cells. A typical test prepares the
 * session and the directory, queues the keys the command will read, and only then calls the
 * command, since a read from an empty script throws. An Esc at the end of a script usually closes
 * an error message. The FileMenu tests reach the same open command through the main loop, so their
 * scripts must also end that loop.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "app/shell.h"
#include "channel/record.h"
#include "dialogs/clip_line.h"
#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "os/atomic_write.h"
#include "program/backups.h"
#include "program/state.h"
#include "support/fixture.h"
#include "support/temp_dir.h"
#include "ui/colors.h"

namespace {

using namespace test;
using ui::char_key;

// Tests look for this text both to be shown and to be absent. If the program's wording changed and
// this did not, the checks for its absence would still pass and prove nothing.
constexpr const char* OVERWRITE = "File Exists.  Overwrite?";

struct FileCommands : ScreenTest {
    // Relative names used by the tests land in this directory, so dir.names() also reveals
    // temporary files that a save left behind.
    TempDir dir;
    // A table with one channel that differs from the example file.
    void edit_table()
    {
        session.doc.channels[9] = rec_with(1, "009");
        // The channel is changed directly, so the unsaved mark has to be set by hand. Without it
        // the open command would not ask its unsaved question.
        session.doc.is_saved = 0;
    }
    // Builds the expected file from the session as it stands at the call, so a comparison has to
    // come before any further change to the channels or settings.
    std::string table_file() { return file::eep_text(session.doc.channels, session.doc.settings); }
};

TEST_F(FileCommands, SaveOnANewTableWritesUntitledAndAsksTheSecondTime)
{
    edit_table();
    dialogs::save_file(session.doc);  // no question: the script is empty and would throw
    EXPECT_EQ(read_bytes("UNTITLED"), table_file());
    EXPECT_EQ(session.doc.is_saved, 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"UNTITLED"});

    const std::string first = read_bytes("UNTITLED");
    // Blanking the channel again makes the table differ from the first save; otherwise the file
    // would look the same whether or not the refused save had written it.
    session.doc.channels[9] = channel::blank_record(9);
    session.doc.is_saved = 0;
    term.push(char_key('n'));
    dialogs::save_file(session.doc);
    EXPECT_TRUE(term.saw(OVERWRITE));
    EXPECT_EQ(read_bytes("UNTITLED"), first);
    // A refused overwrite is no save, so the edits must still count as unsaved.
    EXPECT_EQ(session.doc.is_saved, 0);

    term.push(char_key('y'));
    dialogs::save_file(session.doc);
    EXPECT_EQ(read_bytes("UNTITLED"), table_file());
    EXPECT_EQ(session.doc.is_saved, 1);
}

TEST_F(FileCommands, SaveOntoADirectoryAsksNothingAndCannotOpen)
{
    // A directory holds the target name, so the save has to fail before the overwrite question.
    // The one key in the script is for the error message.
    std::filesystem::create_directory("SUBDIR");
    session.doc.filename = "SUBDIR";
    edit_table();
    term.push(ui::key::ESC);
    dialogs::save_file(session.doc);
    EXPECT_TRUE(term.saw("Cannot Open File For Output"));
    EXPECT_FALSE(term.saw(OVERWRITE));
    EXPECT_EQ(session.doc.is_saved, 0);
    EXPECT_TRUE(std::filesystem::is_directory("SUBDIR"));
}

TEST_F(FileCommands, SaveAsOntoItsOwnNameAsks)
{
    // The old content is not a valid table, just bytes that cannot be confused with what a save
    // writes.
    write_bytes("MINE.EEP", "old");
    session.doc.filename = "MINE.EEP";
    edit_table();
    // The panel starts with the current name: Enter takes it; then No.
    term.push(ui::key::ENTER).push(char_key('n'));
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_TRUE(term.saw("SAVE FILE AS"));
    EXPECT_TRUE(term.saw(OVERWRITE));
    EXPECT_EQ(read_bytes("MINE.EEP"), "old");
    EXPECT_EQ(session.doc.is_saved, 0);

    term.push(ui::key::ENTER).push(char_key('y'));
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(read_bytes("MINE.EEP"), table_file());
    EXPECT_EQ(session.doc.is_saved, 1);
}

TEST_F(FileCommands, SaveAsToANewNameKeepsItsCaseAndRetitles)
{
    // The pattern is set to something a save could visibly disturb: saving under a typed name must
    // leave it alone.
    session.view.filespec = "*.EEP";
    edit_table();
    term.type("new.eep").push(ui::key::ENTER);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(session.doc.filename, "new.eep");
    EXPECT_EQ(session.view.filespec, "*.EEP");
    EXPECT_EQ(read_bytes("new.eep"), table_file());
    // The title is centred over the 68 columns of the frame. For 7 characters, (68 - 7) / 2 is 30
    // in whole numbers, so the name starts at column 31.
    EXPECT_EQ(row(1, 1 + (68 - 7) / 2, 7), "new.eep");
    EXPECT_EQ(session.view.filename_history.entries, std::vector<std::string>{"new.eep"});
}

TEST_F(FileCommands, ANameTypedInUtf8IsThatNameOnTheDisk)
{
    // é has a code page 437 byte, ł has none: both reach the disk as the
    // UTF-8 typed, and the title shows é and a '?'.
    edit_table();
    term.type("n\xc3\xa9\xc5\x82.eep").push(ui::key::ENTER);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(session.doc.filename, "n\xc3\xa9\xc5\x82.eep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"n\xc3\xa9\xc5\x82.eep"});
    EXPECT_EQ(read_bytes("n\xc3\xa9\xc5\x82.eep"), table_file());
    // The width that counts is in cells, not bytes: the name takes 9 bytes in UTF-8 but 7 cells
    // here, so it is centred like any 7-letter name.
    EXPECT_EQ(row(1, 1 + (68 - 7) / 2, 7), "n\x82?.eep");

    // Opened again by typing the same name.
    dialogs::new_channel_list(session.doc, session.clip);
    term.type("n\xc3\xa9\xc5\x82.eep").push(ui::key::ENTER);
    // The script has no answer for an unsaved question, because the table was saved before it was
    // cleared. The edited channel can only come back from the file.
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 1);
    EXPECT_EQ(session.doc.channels[9], rec_with(1, "009"));
}

TEST_F(FileCommands, SaveAsWhereNoFileCanBeMadeKeepsTheName)
{
    session.doc.filename = "KEEP.EEP";
    edit_table();
    term.type("nodir/NEW.EEP").push(ui::key::ENTER).push(ui::key::ESC);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_TRUE(term.saw("Cannot Open File For Output"));
    EXPECT_EQ(session.doc.filename, "KEEP.EEP");
    EXPECT_EQ(session.doc.is_saved, 0);
    // The empty directory shows that the failed save left no partial or temporary file.
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(FileCommands, SaveAsWhoseFileCannotBeCreatedKeepsTheTitleAndTheName)
{
    // Not even root can create a file in /proc: the check of the directory
    // alone would let it pass.
    session.doc.filename = "KEEP.EEP";
    // Draws the title for the name set above, so that the row remembered next is the one a failed
    // save must leave in place.
    dialogs::update_title(session.doc.filename);
    const std::string title = row(1);
    edit_table();
    term.type("/proc/x.eep").push(ui::key::ENTER).push(ui::key::ESC);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_TRUE(term.saw("Cannot Open File For Output"));
    // Only the name and the colon are checked, as the system's reason for the refusal may differ.
    EXPECT_TRUE(term.saw("/proc/x.eep: "));
    EXPECT_EQ(session.doc.filename, "KEEP.EEP");
    EXPECT_EQ(row(1), title);
    EXPECT_EQ(session.doc.is_saved, 0);
    EXPECT_TRUE(term.script_empty());
}

TEST_F(FileCommands, SaveOverAFileKeepsTheOldOneInTheBackups)
{
    write_bytes("MINE.EEP", "the old table\r\n");
    session.doc.filename = "MINE.EEP";
    edit_table();
    // The backup folder may already hold files from other saves, so the test compares sizes before
    // and after instead of expecting one file.
    std::vector<std::string> before = program::list_backups(program::BackupFolder::FILES);
    term.push(char_key('y'));
    dialogs::save_file(session.doc);
    EXPECT_TRUE(term.saw(OVERWRITE));
    EXPECT_EQ(read_bytes("MINE.EEP"), table_file());
    std::vector<std::string> after = program::list_backups(program::BackupFolder::FILES);
    ASSERT_EQ(after.size(), before.size() + 1);
    // Relies on the list ending with the newest backup, whose name carries the stem of the saved
    // file: MINE.EEP gives a name with -MINE in it.
    EXPECT_NE(after.back().find("-MINE"), std::string::npos) << after.back();
    EXPECT_EQ(read_bytes(after.back()), "the old table\r\n");
    // The backup must not appear beside the saved file, and no temporary file may remain there.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"MINE.EEP"});

    // A new file replaces nothing and keeps nothing.
    term.type("NEW.EEP").push(ui::key::ENTER);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(program::list_backups(program::BackupFolder::FILES).size(), after.size());
}

TEST_F(FileCommands, AFifoOrADeviceIsNeverOpenedToSaveOrWaitedFor)
{
    ASSERT_EQ(::mkfifo("PIPE.EEP", 0600), 0);
    edit_table();
    // Unlike a directory, these names do get the overwrite question, so each round needs a yes
    // before the Esc for the error.
    for (const char* name : {"PIPE.EEP", "/dev/null"}) {
        SCOPED_TRACE(name);
        session.doc.filename = name;
        term.push(char_key('y')).push(ui::key::ESC);
        dialogs::save_file(session.doc);
        EXPECT_TRUE(term.saw("Cannot Open File For Output"));
        EXPECT_TRUE(term.saw(std::string(name) + ": it is not a regular file"));
        EXPECT_EQ(session.doc.is_saved, 0);
        EXPECT_TRUE(term.script_empty());
    }
    // A save that renamed a new file over the name would have replaced the FIFO with a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo("PIPE.EEP"));
}

TEST_F(FileCommands, SaveAsCancelledChangesNothing)
{
    edit_table();
    term.type("OTHER.EEP").push(ui::key::ESC);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(session.doc.filename, "UNTITLED");
    EXPECT_EQ(session.doc.is_saved, 0);
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(FileCommands, AWriteFailingAtAnyStepLeavesThePreviousFileWhole)
{
    const std::string old = join(example_lines());
    // One round of the loop: the step made to fail and the message it must give. Only a failure to
    // create counts as a file that cannot be opened; the later steps report a failed write.
    struct Row {
        os::WriteStep step;
        const char* message;
    };
    const Row rows[] = {
        {os::WriteStep::create, "Cannot Open File For Output"},
        {os::WriteStep::write, "Cannot Write File"},
        {os::WriteStep::flush, "Cannot Write File"},
        {os::WriteStep::close, "Cannot Write File"},
        {os::WriteStep::keep, "Cannot Write File"},
        {os::WriteStep::rename, "Cannot Write File"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.step));
        // Each round starts from the same old file. The edited table differs from it, so a partial
        // or completed replacement would show in the comparison below.
        write_bytes("TABLE.EEP", old);
        session.doc.filename = "TABLE.EEP";
        edit_table();
        term.push(char_key('y')).push(ui::key::ESC);
        // The hook is asked at each step of the write. Zero lets the step go on and an errno value
        // makes it fail, so ENOSPC is reported as "No space left on device" without a full disk.
        dialogs::save_file(session.doc, [&r](os::WriteStep s, std::size_t) { return s == r.step ? ENOSPC : 0; });
        EXPECT_TRUE(term.saw(r.message));
        EXPECT_TRUE(term.saw("TABLE.EEP: No space left on device"));
        EXPECT_EQ(read_bytes("TABLE.EEP"), old);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"TABLE.EEP"});
        EXPECT_EQ(session.doc.is_saved, 0);
        EXPECT_TRUE(term.script_empty());
    }
    // The same save without the hook succeeds, which shows that the failed rounds left the
    // document fit to be saved.
    term.push(char_key('y'));
    dialogs::save_file(session.doc);
    EXPECT_EQ(read_bytes("TABLE.EEP"), table_file());
}

TEST_F(FileCommands, OpenLoadsTableSettingsAndTitleAndKeepsTheListPosition)
{
    auto lines = with_line(1, "LCD Display: Channel");
    // The changed lines each lead to a setting checked below: Channel is stored as 2, 90min as 4,
    // and memory 42 as 43, one more than the number in the text.
    lines[5] = "Auto Power Off: 90min";
    lines[14] = "Starting memory number: 42 ch";
    write_bytes("Radio.eep", join(lines));
    session.view.channel_start = 50;
    session.view.channel_select = 55;
    // These two settings get values that would be noticed if lost: opening a file must leave them
    // as they were.
    session.doc.settings.expansion = 9;
    session.doc.settings.bs = 2;
    term.type("Radio.eep").push(ui::key::ENTER);
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 1);
    EXPECT_TRUE(term.saw("OPEN FILE"));
    EXPECT_EQ(session.doc.channels[0], REC_000);
    EXPECT_EQ(session.doc.channels[5], REC_005);
    EXPECT_EQ(session.doc.settings.lcd_display, 2);
    EXPECT_EQ(session.doc.settings.apo, 4);
    EXPECT_EQ(session.doc.settings.last_mem, 43);
    EXPECT_EQ(session.doc.settings.expansion, 9);
    EXPECT_EQ(session.doc.settings.bs, 2);
    EXPECT_EQ(session.doc.filename, "Radio.eep");
    EXPECT_EQ(session.doc.is_saved, 1);
    EXPECT_EQ(session.view.channel_start, 50);
    EXPECT_EQ(session.view.channel_select, 55);
    EXPECT_EQ(row(1, 1 + (68 - 9) / 2, 9), "Radio.eep");
    // The frame's corners must survive the new title, which is drawn between columns 1 and 68.
    EXPECT_EQ(row(1, 1, 1), "\xDA");
    EXPECT_EQ(row(1, 68, 1), "\xB7");
}

TEST_F(FileCommands, ThePatternChangesOnlyWithASuccessfulOpen)
{
    write_bytes("GOOD.TXT", join(example_lines()));
    // A pattern entered in the panel keeps the panel open for a name. Here the name then fails, so
    // the new pattern must be dropped with it.
    term.type("*.TXT").push(ui::key::ENTER).type("MISSING.TXT").push(ui::key::ENTER).push(ui::key::ESC);
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 0);
    EXPECT_EQ(session.view.filespec, "*.*");
    EXPECT_EQ(session.doc.filename, "UNTITLED");

    term.type("*.TXT").push(ui::key::ENTER).type("GOOD.TXT").push(ui::key::ENTER);
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 1);
    EXPECT_EQ(session.view.filespec, "*.TXT");
    EXPECT_EQ(session.doc.filename, "GOOD.TXT");
    // Both names went into the history, the latest first.
    std::vector<std::string> want = {"GOOD.TXT", "MISSING.TXT"};
    // Patterns are not recorded as names, but a name that failed to open is.
    EXPECT_EQ(session.view.filename_history.entries, want);
}

TEST_F(FileCommands, OpenOfWhatCannotBeReadBlanksTheTableAndKeepsTheTitle)
{
    // Nobody writes the FIFO: opening it plainly would wait for ever with the
    // keyboard dead.
    std::filesystem::create_directory("ADIR");
    ASSERT_EQ(::mkfifo("PIPE.EEP", 0600), 0);
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {{"MISSING.EEP", "No such file or directory"},
                 {"ADIR", "Is a directory"},
                 {"PIPE.EEP", "it is not a regular file"},
                 {"/dev/null", "it is not a regular file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each round, because a failed open blanks the table. The filled channel gives
        // the blank check something to prove, and is_saved at 1 keeps the unsaved question away.
        session.doc.filename = "OLD.EEP";
        session.doc.channels[9] = rec_with(1, "009");
        session.doc.is_saved = 1;
        term.push(ui::key::ESC);
        // A name given by the caller skips the panel, so the only key needed is the Esc for the
        // error.
        EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::string(c.name)), 0);
        EXPECT_TRUE(term.saw("File Not Found or Cannot Open File"));
        EXPECT_TRUE(term.saw(std::string(c.name) + ": " + c.reason));
        EXPECT_TRUE(term.script_empty());
        EXPECT_EQ(channel::is_blank_channel_list(session.doc.channels), 1);
        EXPECT_EQ(session.doc.filename, "OLD.EEP");
    }
}

TEST_F(FileCommands, OpenCancelledAfterTheUnsavedQuestionKeepsTheEditsUnsaved)
{
    edit_table();
    // The yes answers the unsaved question and the Esc then leaves the panel.
    term.push(char_key('y')).push(ui::key::ESC);
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 0);
    EXPECT_TRUE(term.saw("Channel Table Not Saved.  Are You Sure?"));
    EXPECT_EQ(session.doc.channels[9], rec_with(1, "009"));
    EXPECT_EQ(session.doc.is_saved, 0);  // a yes is no save: the next command asks again

    // Refusing the question stops before the panel.
    edit_table();
    term.push(char_key('n'));
    EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::nullopt), 0);
    EXPECT_EQ(session.doc.channels[9], rec_with(1, "009"));
    EXPECT_EQ(session.doc.is_saved, 0);
    EXPECT_TRUE(term.script_empty());
}

TEST_F(FileCommands, TheFieldHintLineShowsWhileThePanelIsUpAndGoesAfter)
{
    app::display_status_line();
    const std::string before = row(24);
    // The callback runs when the script reaches it, while the panel is waiting for a key. Checking
    // after the call would be too late, since the hint line is gone by then.
    term.then([&] {
        std::string hint = " F1 Help  Tab Next Field  Shift-Tab Previous Field";
        EXPECT_EQ(row(24), hint + std::string(80 - hint.size(), ' '));
        EXPECT_EQ(attr(24, 1), ui::role(ui::MENU_BOLD));
        EXPECT_EQ(attr(24, 3), ui::role(ui::MENU_TEXT));
    }).push(ui::key::ESC);
    dialogs::saveas_file(session.doc, session.view);
    EXPECT_EQ(row(24), before);
}

TEST_F(FileCommands, ALongFileNameIsShortenedInTheTitleOnly)
{
    // The name is 106 characters long and the title has 66 cells between its corners. No other
    // part of the path has a small d, so one in the title would mean the long folder was cut in
    // the middle.
    std::string name = "/very/long/path/" + std::string(80, 'd') + "/TABLE.EEP";
    session.doc.filename = name;
    dialogs::update_title(session.doc.filename);
    std::string title = row(1, 2, 66);
    // cut at a folder: the long one goes whole
    EXPECT_NE(title.find(".../TABLE.EEP"), std::string::npos) << title;
    EXPECT_EQ(title.find('d'), std::string::npos) << title;
    EXPECT_EQ(row(1, 1, 1), "\xDA");
    EXPECT_EQ(row(1, 68, 1), "\xB7");
    EXPECT_EQ(session.doc.filename, name);
}

// The File menu and F3 reach open through the main loop.
struct FileMenu : FileCommands {
    void SetUp() override
    {
        FileCommands::SetUp();
        // The environment belongs to the whole process, so TearDown has to remove the variable, or
        // later tests would see a directory that belonged to this one.
        setenv("EEP_HOME", dir.path.c_str(), 1);
        write_bytes("A.EEP", join(example_lines()));
        app::paint_main_screen(session);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        FileCommands::TearDown();
    }
};

TEST_F(FileMenu, F3AndFileOpenOpenAFile)
{
    for (bool menu : {false, true}) {
        // Both ways in share one body, so the table and the name are cleared each round; otherwise
        // the second would pass on what the first had loaded.
        SCOPED_TRACE(menu ? "Alt-F O" : "F3");
        session.doc.channels = channel::blank_table();
        session.doc.filename = "UNTITLED";
        if (menu) term.push(ui::alt_key('f')).push(char_key('o'));
        else term.push(ui::key::F3);
        term.type("A.EEP").push(ui::key::ENTER);
        // Runs once the open has finished and the main loop asks for its next key. The key pushed
        // after it makes run_app return.
        term.then([&] {
            EXPECT_EQ(row(1, 1 + (68 - 5) / 2, 5), "A.EEP");
            EXPECT_EQ(session.doc.channels[5], REC_005);
        }).push(0x2D00);
        app::run_app(session, std::nullopt);
        EXPECT_EQ(session.doc.filename, "A.EEP");
        EXPECT_TRUE(term.script_empty());
    }
}

TEST_F(FileMenu, TheFileOnTheCommandLineIsOpenedAtStart)
{
    // The check is tied to the first key the loop reads, so the file must be loaded before any key
    // is taken.
    term.then([&] { EXPECT_EQ(session.doc.channels[0], REC_000); }).push(0x2D00);
    app::run_app(session, std::string("A.EEP"));
    EXPECT_EQ(session.doc.filename, "A.EEP");
}

}  // namespace
