// The Windows side of the system seams: files written whole or not at all,
// UTF-8 names through the wide calls, opening without waiting, names of
// their own, the temporary files of ended processes, and the places.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

#include "cli/cli_fleet.h"
#include "os/atomic_write.h"
#include "os/files.h"
#include "os/unique_file.h"
#include "os/windows/wide.h"
#include "program/backups.h"
#include "program/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed after it; names are UTF-8 strings
// with the folder's path in front, as the program's own are.
struct Folder {
    // Stays empty until a folder has really been made, which is what ends the constructor's loop.
    fs::path path;
    Folder()
    {
        fs::path base = fs::temp_directory_path();
        for (int n = 0; path.empty(); ++n) {
            fs::path p = base / ("eep-win-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(n));
            // create_directory gives false for a folder that already exists, so one left over as
            // -0 leads to a try at -1. Other failures throw instead of looping on.
            if (fs::create_directory(p)) path = p;
        }
    }
    ~Folder()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // An empty file name gives the folder with a closing backslash, the form the tests pass
    // wherever a folder is wanted.
    std::string name(const std::string& file) const { return os::windows::utf8(path.wstring()) + "\\" + file; }
    // The names in the folder, sorted, as UTF-8.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.push_back(os::windows::utf8(e.path().filename().wstring()));
        // directory_iterator promises no order, so the lists are sorted to compare equal from run
        // to run.
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::string read_through_seam(const std::string& name, os::Special special, std::string& reason)
{
    os::Fd fd = os::open_for_reading(name, special, reason);
    std::string text;
    bool more = false;
    // When opening is refused the text stays empty and reason keeps what open_for_reading put
    // there.
    if (fd) os::read_all(fd.get(), text, 1 << 20, more, reason);
    return text;
}

TEST(WindowsWrite, ReplacesTheOldFileWholeAndLeavesNoTemporary)
{
    Folder dir;
    std::string file = dir.name("MINE.EEP");
    // atomic_write answers with the reason of a failure, so an empty string is success.
    ASSERT_EQ(os::atomic_write(file, "old\r\n"), "");
    std::string kept;
    os::WriteOptions keep;
    // The hook reads the file at the moment it is called, which shows the old content still in
    // place. Its empty return lets the write go on.
    keep.before_replace = [&](const std::string& replaced) {
        kept = test::read_bytes(replaced);
        return std::string();
    };
    // Longer than one WRITE_BLOCK and 17 bytes past the third, so the content cannot go out as a
    // single full block.
    std::string big(3 * os::WRITE_BLOCK + 17, 'x');
    EXPECT_FALSE(os::write_file(file, big, keep));
    EXPECT_EQ(kept, "old\r\n");  // the old file was there to keep right before it went
    EXPECT_EQ(test::read_bytes(file), big);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"MINE.EEP"});
}

// eep sort MINE.EEP in the folder of MINE.EEP: a name without a folder,
// and one with the folder given as ".".
TEST(WindowsWrite, ReplacesAFileNamedFromTheCurrentFolder)
{
    Folder dir;
    struct InFolder {
        // Set before the constructor's body runs, so it holds the folder the process was in before
        // the change.
        fs::path before = fs::current_path();
        explicit InFolder(const fs::path& p) { fs::current_path(p); }
        // in_folder is declared after dir and so destroyed before it. The order matters: Windows
        // does not remove a folder that is a process's current one.
        ~InFolder() { fs::current_path(before); }
    } in_folder(dir.path);
    for (const char* name : {"MINE.EEP", ".\\MINE.EEP", "./MINE.EEP"}) {
        SCOPED_TRACE(name);
        // Puts the old content back on each turn. The new content carries the spelling under test,
        // so a result left by the turn before cannot pass.
        ASSERT_EQ(os::atomic_write("MINE.EEP", "old\r\n"), "");
        EXPECT_EQ(os::atomic_write(name, std::string("new ") + name), "");
        EXPECT_EQ(test::read_bytes(dir.name("MINE.EEP")), std::string("new ") + name);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"MINE.EEP"});
    }
}

TEST(WindowsWrite, AFailingStepKeepsTheOldFileAndLeavesNothingBehind)
{
    for (os::WriteStep step : {os::WriteStep::create, os::WriteStep::write, os::WriteStep::flush,
                               os::WriteStep::close, os::WriteStep::keep, os::WriteStep::rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        Folder dir;
        std::string file = dir.name("MINE.EEP");
        ASSERT_EQ(os::atomic_write(file, "old"), "");
        os::WriteOptions options;
        // Gives no reason to stop, so the one failure in each turn is the one that fault puts in.
        options.before_replace = [](const std::string&) { return std::string(); };
        // Answers ENOSPC at the step under test and 0, meaning no fault, at the others. With step
        // at rename, the earlier steps run normally and the old file must still survive.
        options.fault = [step](os::WriteStep now, std::size_t) { return now == step ? ENOSPC : 0; };
        os::WriteError e = os::write_file(file, "new content", options);
        EXPECT_EQ(e.step, step);
        EXPECT_EQ(e.reason, std::strerror(ENOSPC));
        EXPECT_EQ(test::read_bytes(file), "old");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"MINE.EEP"});
    }
}

TEST(WindowsWrite, RefusesAFolderAReadOnlyFileAndAMissingFolder)
{
    Folder dir;
    fs::create_directory(dir.path / "SUB");
    std::string locked = dir.name("LOCKED.EEP");
    ASSERT_EQ(os::atomic_write(locked, "kept"), "");
    // DeleteFile refuses a read-only file, so the attribute is taken off again at the end, before
    // Folder clears up.
    ASSERT_TRUE(::SetFileAttributesW(os::windows::wide(locked).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(os::atomic_write(dir.name("SUB"), "x"), std::strerror(EISDIR));
    EXPECT_EQ(os::atomic_write(locked, "x"), std::strerror(EACCES));
    // The folder NONE is not there, and the write must report that rather than make it.
    EXPECT_EQ(os::atomic_write(dir.name("NONE\\X.EEP"), "x"), std::strerror(ENOENT));
    EXPECT_EQ(test::read_bytes(locked), "kept");
    ::SetFileAttributesW(os::windows::wide(locked).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsNames, Utf8NamesReachTheDiskAsTheirLetters)
{
    Folder dir;
    const std::string name = "Kan\xC3\xA4le \xCE\xA9mega.EEP";  // "Kanäle Ωmega.EEP"
    ASSERT_EQ(os::atomic_write(dir.name(name), "channels"), "");
    // Looks on the disk by wide letters, without the seam's own conversion: the bytes C3 A4 must
    // have become the one letter U+00E4. Bytes taken in another code page would give a different
    // name.
    EXPECT_TRUE(fs::exists(dir.path / L"Kan\u00E4le \u03A9mega.EEP"));
    std::string reason;
    EXPECT_EQ(read_through_seam(dir.name(name), os::Special::refuse, reason), "channels");
    EXPECT_EQ(reason, "");
    EXPECT_EQ(os::base_name(dir.name(name)), name);
    EXPECT_EQ(os::directory_of(dir.name(name)), os::windows::utf8(dir.path.wstring()));
}

// A fleet reads COM5 into COM5-port.EEP (COM5.EEP is the port itself), its
// backups still named after COM5.
TEST(WindowsNames, DeviceNamesAreToldAndNoPortIsReadIntoOne)
{
    // A device is told by the part before the extension, in either case and with spaces before the
    // dot dropped: "COM9 .EEP" is COM9. The digit counts too, as COM0 and COM10 are plain names,
    // and so does the whole word, as CONSOLE is not CON.
    struct Case {
        const char* name;
        bool device;
    };
    const Case cases[] = {{"COM5", true},     {"com5.eep", true}, {"COM9 .EEP", true}, {"NUL", true},
                          {"con.txt", true},  {"LPT1", true},     {"AUX.img", true},   {"PRN", true},
                          {"COM10", false},   {"COM0", false},    {"COM", false},      {"CONSOLE", false},
                          {"COM5-port", false}, {"MY-COM5", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(os::names_a_device(c.name), c.device) << c.name;
    EXPECT_EQ(cli::port_file_name("COM5", {}), "COM5-port");
    EXPECT_EQ(cli::port_name("COM5", {}), "COM5");  // as its backups carry it
    EXPECT_EQ(cli::port_file_name("com1", {}), "com1-port");
    EXPECT_EQ(cli::port_file_name("COM12", {}), "COM12");
    // A colon cannot stand in a Windows file name, so the scheme is dropped and the host and port
    // are joined by a hyphen.
    EXPECT_EQ(cli::port_file_name("socket://shack:2000", {}), "shack-2000");
}

TEST(WindowsNames, OpeningRefusesWhatIsNoFileWithoutWaiting)
{
    Folder dir;
    struct Case {
        std::string name;
        os::Special special;
        std::string reason;
    };
    // The first name ends in a backslash and so is the folder itself, refused even with
    // Special::through. NUL opens on any Windows but is a device, and the last name does not
    // exist.
    for (const Case& c : std::vector<Case>{
             {dir.name(""), os::Special::through, std::strerror(EISDIR)},
             {"NUL", os::Special::refuse, os::NOT_REGULAR},
             {dir.name("MISSING.EEP"), os::Special::refuse, std::strerror(ENOENT)},
         }) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(os::open_for_reading(c.name, c.special, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(WindowsNames, SameFileSeesThroughTheSpellingOfTheName)
{
    Folder dir;
    ASSERT_EQ(os::atomic_write(dir.name("A.EEP"), "a"), "");
    ASSERT_EQ(os::atomic_write(dir.name("B.EEP"), "b"), "");
    // Differs from the first name in its slash, its extra "." step and its small letters, so
    // comparing the two strings would call them different files.
    std::string forward = os::windows::utf8(dir.path.wstring()) + "/./a.eep";
    EXPECT_TRUE(os::same_file(dir.name("A.EEP"), forward));
    EXPECT_FALSE(os::same_file(dir.name("A.EEP"), dir.name("B.EEP")));
    // A name with no file behind it is the same as none, and the answer is a plain false.
    EXPECT_FALSE(os::same_file(dir.name("A.EEP"), dir.name("MISSING.EEP")));
}

TEST(WindowsNames, UniqueNamesNeverReplaceOneAnother)
{
    Folder dir;
    std::string reason;
    std::string folder = dir.name("");
    std::string first = os::create_unique(folder, "20250101-120000-MINE", ".EEP", "one", reason);
    // The same stem and extension again: the taken name is left alone and the second file gets -2
    // before the extension.
    std::string second = os::create_unique(folder, "20250101-120000-MINE", ".EEP", "two", reason);
    EXPECT_EQ(first, folder + "20250101-120000-MINE.EEP");
    EXPECT_EQ(second, folder + "20250101-120000-MINE-2.EEP");
    EXPECT_EQ(test::read_bytes(first), "one");
    EXPECT_EQ(test::read_bytes(second), "two");
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(WindowsNames, ADraftMadeAheadTakesItsNameOrGoesAndItsNameIsOnTheDiskAtOnce)
{
    Folder dir;
    std::string reason;
    std::string folder = dir.name("");
    {
        // Left without a final name, so its end at the closing brace must take its file off the
        // disk.
        os::UniqueDraft unused = os::draft_unique(folder, "backup", reason);
        ASSERT_TRUE(unused) << reason;
        os::UniqueDraft used = os::draft_unique(folder, "backup", reason);
        ASSERT_TRUE(used) << reason;
        // The draft is moved in and takes the final name; nothing of its own stem "backup" remains
        // in it.
        EXPECT_EQ(os::create_unique(std::move(used), folder, "20250101-120000-r1-write", ".img", "image", reason),
                  folder + "20250101-120000-r1-write.img")
            << reason;
    }
    // Checked after the block, when both drafts are gone: the unused one has left nothing and the
    // used one has not taken the finished file with it.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"20250101-120000-r1-write.img"});
    EXPECT_EQ(test::read_bytes(folder + "20250101-120000-r1-write.img"), "image");
    // Each name is given written through: the folder has nothing to flush.
    EXPECT_EQ(os::flush_names(folder), "");
}

TEST(WindowsNames, TemporariesGoOnlyWhenTheirProcessHasEnded)
{
    Folder dir;
    // The process number between ".eep-" and the last hyphen decides whether a temporary may go.
    // This one carries the test's own, which is running.
    std::string mine = ".A.EEP.eep-" + std::to_string(::GetCurrentProcessId()) + "-abcdef";
    std::string ended = ".A.EEP.eep-999999999-abcdef";
    std::string other = ".B.EEP.eep-999999999-abcdef";
    for (const std::string& n : {mine, ended, other}) ASSERT_EQ(os::atomic_write(dir.name(n), "part"), "");
    // Given a file name, the clearing keeps to that file's temporaries, so B.EEP's stays although
    // its process has ended too.
    os::remove_stale_temporaries(dir.name(""), "A.EEP");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{mine, other}));
    // An empty name takes in the temporaries of all files in the folder; the running process's
    // still stays.
    os::remove_stale_temporaries(dir.name(""), "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{mine});
}

// The user's folders and the program's pointed at the test's own; the
// program's is put back after (tests/support/state_home.cpp gives each
// test fresh homes).
struct Places : ::testing::Test {
    // Two separate folders, so a path shows whether it came from the user's places or from beside
    // the program.
    Folder home, exe;
    // Read while the fixture is built, before SetUp overwrites the global that later tests share.
    std::string saved_dir = program::program_dir;
    void SetUp() override
    {
        ::_putenv_s("EEP_HOME", "");
        ::_putenv_s("EEP_DUMP_DIR", "");
        ::_putenv_s("APPDATA", home.name("Roaming").c_str());
        ::_putenv_s("LOCALAPPDATA", home.name("Local").c_str());
        program::program_dir = exe.name("");
    }
    void TearDown() override { program::program_dir = saved_dir; }
};

TEST_F(Places, TheConfigurationIsInAppDataUnlessOneIsBesideTheProgram)
{
    bool made = false;
    // Nothing exists under home yet, so the folder has to be made and made turns true.
    EXPECT_EQ(program::config_dir(made), home.name("Roaming\\eep\\"));
    EXPECT_TRUE(made);
    ASSERT_EQ(os::atomic_write(exe.name("EEP.CFG"), "Default Com Port : COM1\r\n"), "");
    // An EEP.CFG beside the program now wins over the folder already made in Roaming. made must be
    // set back to false by the call, since it still holds true.
    EXPECT_EQ(program::config_dir(made), exe.name(""));
    EXPECT_FALSE(made);
    ::_putenv_s("EEP_HOME", home.name("mine").c_str());
    // EEP_HOME goes before both: EEP.CFG is still beside the program here.
    EXPECT_EQ(program::config_dir(made), home.name("mine\\"));
}

TEST_F(Places, BackupsAndDumpsGoUnderLocalAppData)
{
    std::string reason;
    EXPECT_EQ(program::state_dir(reason), home.name("Local\\eep\\"));
    // Neither Local nor eep was there before, so state_dir has to make both levels.
    EXPECT_TRUE(fs::is_directory(home.path / "Local" / "eep"));
    base::Result<std::string> kept = program::keep_backup(program::BackupFolder::FILES, "MINE.EEP", "table");
    ASSERT_TRUE(kept) << kept.error().text;
    // rfind from position 0 can match only at the start, so a result of 0 means the path begins
    // with this text.
    EXPECT_EQ(kept->rfind(home.name("Local\\eep\\backups"), 0), 0u) << *kept;
    // Its path as Windows writes one, every separator a backslash.
    EXPECT_EQ(kept->rfind(home.name("Local\\eep\\backups\\files\\"), 0), 0u) << *kept;
    EXPECT_EQ(kept->find('/'), std::string::npos) << *kept;
    EXPECT_EQ(test::read_bytes(*kept), "table");
    // The listing must give the very same string as keep_backup did, not just the same file.
    EXPECT_EQ(program::list_backups(program::BackupFolder::FILES), std::vector<std::string>{*kept});
    // With EEP_DUMP_DIR emptied in SetUp, dumps fall back to the state folder.
    EXPECT_EQ(program::dump_dir(), home.name("Local\\eep\\"));
}

TEST_F(Places, HelpFilesAreBesideTheProgram)
{
    std::string looked;
    // With no file there the path beside the program is still returned, and looked, holding the
    // folder searched, is what tells that it was missing.
    EXPECT_EQ(program::find_help_file("TALVIR.R70", looked), exe.name("TALVIR.R70"));
    EXPECT_EQ(looked, exe.name(""));
    ASSERT_EQ(os::atomic_write(exe.name("TALVIR.R70"), "help"), "");
    EXPECT_EQ(program::find_help_file("TALVIR.R70", looked), exe.name("TALVIR.R70"));
    // looked still held the folder from the first call, so the empty string shows that a find
    // clears it.
    EXPECT_EQ(looked, "");
}

// A file in a folder as the user gave the folder: one separator between
// them, the system's own where the folder ends in none.
TEST(WindowsNames, AFileInAFolderHasOneSeparatorBetween)
{
    // A separator already there is kept as given, even a forward slash. "C:" gets none, because
    // C:COM5.EEP means the current folder of that drive while C:\COM5.EEP would mean its root.
    struct Case {
        const char* dir;
        const char* want;
    } cases[] = {
        {"radios", "radios\\COM5.EEP"},   {"radios\\", "radios\\COM5.EEP"}, {"radios/", "radios/COM5.EEP"},
        {"C:\\club", "C:\\club\\COM5.EEP"}, {"C:", "C:COM5.EEP"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::in_folder(c.dir, "COM5.EEP"), c.want) << c.dir;
}

}  // namespace
