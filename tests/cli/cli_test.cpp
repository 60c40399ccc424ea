// The command line of eep: help, version, bad command lines, and the image
// backups that `eep backups` lists.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/backup.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// Help and version that were asked for are results, not errors: status 0, the text on standard
// output and, for the general help, nothing on standard error.
TEST(CommandLine, HelpAndVersionGoToStandardOutput)
{
    test::Outcome help = test::run_program(EEP, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: eep [--com1 DEVICE] [--com2 DEVICE] [FILE]"), std::string::npos);
    EXPECT_NE(help.out.find("  backups     list the image backups and the replaced channel-table files"),
              std::string::npos);
    EXPECT_EQ(help.err, "");

    test::Outcome version = test::run_program(EEP, {"--version"});
    EXPECT_EQ(version.status, 0);
    // Just the frame is fixed, the name in front and a line end behind, so a new version number
    // does not break the test.
    EXPECT_TRUE(version.out.starts_with("eep ") && version.out.ends_with("\n")) << version.out;

    test::Outcome cmd = test::run_program(EEP, {"backups", "--help"});
    EXPECT_EQ(cmd.status, 0);
    EXPECT_TRUE(cmd.out.starts_with("usage: eep backups [OPTIONS]\n")) << cmd.out;
    EXPECT_NE(cmd.out.find("\n  --json              the backups as one JSON document\n"), std::string::npos) << cmd.out;
}

TEST(CommandLine, ABadCommandLineEndsWithStatusTwo)
{
    // An empty value occurs in both spellings, as a separate empty argument and as a bare = at the
    // end. The case with two --port options shows that a good device given first does not make up
    // for an empty one after it.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"backups", "extra"}, "eep backups: too many arguments (extra)\n"},
        {{"backups", "--frobnicate"}, "eep backups: unknown option '--frobnicate'\n"},
        {{"--com1"}, "eep: --com1 needs a device\n"},
        // an empty device leaves no port to fall back on
        {{"read", "--port", "", "out.eep"}, "eep read: --port needs DEVICE\n"},
        {{"write", "--com2=", "in.eep"}, "eep write: --com2 needs DEVICE\n"},
        {{"write", "--port", "/dev/ttyUSB0", "--port=", "in.eep"}, "eep write: --port needs DEVICE\n"},
        {{"diff", "a.eep", "--port", ""}, "eep diff: --port needs DEVICE\n"},
        {{"import-csv", "--settings", "", "in.csv", "out.eep"}, "eep import-csv: --settings needs FROM.EEP\n"},
    };
    for (const Case& c : cases) {
        test::Outcome o = test::run_program(EEP, c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_TRUE(o.err.starts_with(c.message)) << o.err;
    }
}

TEST(CommandLine, EveryCommandTellsItsVersionAndTheOnesThatNeedArgumentsTheirUsage)
{
    test::Outcome version = test::run_program(EEP, {"--version"});
    ASSERT_EQ(version.status, 0);
    // Every command, those without operands too, and after other options.
    struct Case {
        std::vector<std::string> args;
    } versions[] = {{{"read", "--version"}},
                    {{"write", "--verify", "--version"}},
                    {{"show", "--version"}},
                    {{"diff", "--version"}},
                    {{"sort", "--version"}},
                    {{"pack", "--version"}},
                    {{"check", "--version"}},
                    {{"export-csv", "--version"}},
                    {{"import-csv", "--version"}},
                    {{"convert", "--version"}},
                    {{"backups", "--version"}},
                    {{"ports", "--version"}}};
    for (const Case& c : versions) {
        test::Outcome o = test::run_program(EEP, c.args);
        EXPECT_EQ(o.status, 0) << c.args[0] << ": " << o.err;
        EXPECT_EQ(o.out, version.out) << c.args[0];
        EXPECT_EQ(o.err, "") << c.args[0];
    }
    EXPECT_NE(test::run_program(EEP, {"read", "--help"}).out.find("\n  --version           the version of eep\n"),
              std::string::npos);

    // Alone, a command that needs an argument says what is missing and its
    // usage line; one that needs none runs.
    struct Alone {
        // message holds the first two lines of the expected error; the loop adds the third from
        // command, for sort "Try 'eep sort --help'." The whole text is compared, so an extra line
        // fails the case.
        std::string command, message;
    } alone[] = {
        {"read", "eep read: missing OUT.EEP|DIR\nusage: eep read [OPTIONS] OUT.EEP|DIR\n"},
        {"write", "eep write: missing IN.EEP\nusage: eep write [OPTIONS] IN.EEP\n"},
        {"diff", "eep diff: missing A B\nusage: eep diff [OPTIONS] [A] [B]\n"},
        {"show", "eep show: missing FILE\nusage: eep show [OPTIONS] FILE\n"},
        {"sort", "eep sort: missing FILE\nusage: eep sort [OPTIONS] FILE\n"},
        {"check", "eep check: missing FILE\nusage: eep check FILE\n"},
        {"export-csv", "eep export-csv: missing IN.EEP OUT.csv\nusage: eep export-csv IN.EEP OUT.csv\n"},
        {"convert", "eep convert: missing IMAGE OUT.EEP\nusage: eep convert [OPTIONS] IMAGE OUT.EEP\n"},
    };
    for (const Alone& c : alone) {
        test::Outcome o = test::run_program(EEP, {c.command});
        EXPECT_EQ(o.status, 2) << c.command;
        EXPECT_EQ(o.err, c.message + "Try 'eep " + c.command + " --help'.\n");
    }
    test::TempDir dir;
    // backups runs without arguments. Both variables point into the temporary directory, so the
    // result does not depend on backups the user has.
    test::Outcome backups =
        test::run_program(EEP, {"backups"}, {{"XDG_STATE_HOME", dir.path.string()}, {"EEP_HOME", dir.path.string()}});
    EXPECT_EQ(backups.status, 0) << backups.err;
}

// Runs pack with -o in both spellings and sort with the attached one, then compares the files. The
// input has rows at locations 0 and 5 in rising order of frequency, so closing the gap and sorting
// by frequency have to give the same table.
TEST(CommandLine, AShortOptionTakesItsValueAttachedOrAfterIt)
{
    test::TempDir dir;
    std::string in = (dir.path / "in.eep").string();
    std::map<std::string, std::string> env = {{"XDG_STATE_HOME", dir.path.string()}, {"EEP_HOME", dir.path.string()}};
    // A table with a gap, made by the import of two rows.
    test::write_bytes((dir.path / "in.csv").string(), "Location,Frequency\n0,446.0125\n5,446.1000\n");
    ASSERT_EQ(test::run_program(EEP, {"import-csv", (dir.path / "in.csv").string(), in}, env).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string out;  // the file written, "" when refused
        int status;
        std::string message;
    } cases[] = {
        {{"pack", "-o" + (dir.path / "a.eep").string(), in}, "a.eep", 0, ""},
        {{"pack", "-o", (dir.path / "b.eep").string(), in}, "b.eep", 0, ""},
        {{"sort", "--by", "frequency", "-o" + (dir.path / "c.eep").string(), in}, "c.eep", 0, ""},
        // A flag takes no value attached, a long option none but after =.
        {{"pack", "-hx", in}, "", 2, "eep pack: unknown option '-hx'\n"},
        {{"pack", "--oX", in}, "", 2, "eep pack: unknown option '--oX'"},
    };
    // The order of the cases counts: the first one writes a.eep, which the later ones are compared
    // with.
    for (const Case& c : cases) {
        test::Outcome o = test::run_program(EEP, c.args, env);
        EXPECT_EQ(o.status, c.status) << c.args[1] << ": " << o.err;
        if (!c.out.empty()) {
            EXPECT_EQ(test::read_bytes((dir.path / c.out).string()), test::read_bytes((dir.path / "a.eep").string()))
                << c.args[1];
            // For the first case the comparison above is a.eep with itself, so this check is what
            // shows that the command changed the table.
            EXPECT_NE(test::read_bytes((dir.path / c.out).string()), test::read_bytes(in)) << "the gap was closed";
        } else {
            EXPECT_TRUE(o.err.starts_with(c.message)) << o.err;
        }
    }
}

// Points XDG_STATE_HOME of the test process itself at a temporary directory. The tests call
// keep_backup in this process, so passing the variable to a child would not be enough.
struct BackupTest : ::testing::Test {
    test::TempDir dir;
    std::string saved;
    void SetUp() override
    {
        // Copied before setenv, because the pointer from getenv may no longer hold after the
        // variable is changed.
        if (const char* s = std::getenv("XDG_STATE_HOME")) saved = s;
        ::setenv("XDG_STATE_HOME", dir.path.c_str(), 1);
    }
    void TearDown() override
    {
        // gtest runs this after a failed assertion too, so tests that follow in the same process
        // do not inherit the temporary path.
        if (saved.empty()) ::unsetenv("XDG_STATE_HOME");
        else ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    }
};

TEST_F(BackupTest, BackupsAreNamedByTimeAndKindAndNeverReplaced)
{
    image::Image img{};
    // The first and last of the 2048 bytes are not zero, so a backup that is cut short or shifted
    // fails the comparison further down.
    img[0] = 0xA5;
    img[2047] = 0x5A;
    std::string reason;
    std::string read1 = image::keep_backup(img, image::BackupKind::READ, "", reason);
    std::string read2 = image::keep_backup(img, image::BackupKind::READ, "", reason);
    std::string write = image::keep_backup(img, image::BackupKind::WRITE, "", reason);
    ASSERT_NE(read1, "") << reason;
    std::string base = dir.path.string() + "/eep/backups/";
    ASSERT_TRUE(read1.starts_with(base));
    std::string name = read1.substr(base.size());
    // The first backup in the directory has no other to avoid, so its length is fixed: 8 digits,
    // dash, 6 digits, dash, the kind and .img, 24 characters.
    ASSERT_EQ(name.size(), std::string("YYYYMMDD-HHMMSS-read.img").size()) << name;
    EXPECT_EQ(name.substr(8, 1), "-");
    EXPECT_TRUE(name.ends_with("-read.img"));
    EXPECT_NE(read2, read1);  // the same second gets its own file
    EXPECT_TRUE(write.ends_with("-write.img")) << write;
    // A radio of several: its name before the kind, the longest cut so that
    // the kind stays in the name.
    std::string labelled = image::keep_backup(img, image::BackupKind::WRITE, "radio3", reason);
    EXPECT_TRUE(labelled.ends_with("-radio3-write.img")) << labelled;
    // 400 characters are more than the 255 bytes that common file systems allow for a name, so
    // without the cut this backup could not be created.
    std::string longest = image::keep_backup(img, image::BackupKind::READ, std::string(400, 'p'), reason);
    ASSERT_NE(longest, "") << reason;
    std::optional<image::BackupName> parsed = image::parse_backup_name(longest.substr(base.size()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, image::BackupKind::READ);
    EXPECT_EQ(parsed->label, std::string(image::BACKUP_LABEL_MAX, 'p'));

    image::Image back{};
    // The second backup is read, not the first, which shows that the one whose name may have had
    // to give way is complete too.
    ASSERT_TRUE(image::read_image_file(read2, back, reason)) << reason;
    EXPECT_EQ(back, img);

    test::Outcome o = test::run_program(EEP, {"backups"}, {{"XDG_STATE_HOME", dir.path.string()}});
    EXPECT_EQ(o.status, 0);
    // The paths come back in the order of the calls. These can fall within one second, so the time
    // in the name alone does not settle the order.
    EXPECT_EQ(o.out, read1 + "\n" + read2 + "\n" + write + "\n" + labelled + "\n" + longest + "\n");  // oldest first
    // The summary goes to standard error, so standard output holds paths and nothing else.
    EXPECT_EQ(o.err, "5 image backups in " + base + ", 0 file backups in " + base + "files/\n");
}

TEST_F(BackupTest, AFileThatIsNoImageIsRefusedWithItsSize)
{
    image::Image img{};
    std::string reason;
    test::write_bytes(dir.path / "short.img", std::string(2047, 'x'));
    test::write_bytes(dir.path / "long.img", std::string(4096, 'x'));
    EXPECT_FALSE(image::read_image_file((dir.path / "short.img").string(), img, reason));
    EXPECT_EQ(reason, (dir.path / "short.img").string() + " is not a radio image: it holds 2047 bytes, an image 2048");
    EXPECT_FALSE(image::read_image_file((dir.path / "long.img").string(), img, reason));
    // For a file that is too long the message gives no exact size: 4096 bytes are reported as more
    // than 2048.
    EXPECT_EQ(reason, (dir.path / "long.img").string() + " is not a radio image: it holds more than 2048 bytes, an image 2048");
    EXPECT_FALSE(image::read_image_file((dir.path / "none.img").string(), img, reason));
    EXPECT_EQ(reason, (dir.path / "none.img").string() + ": No such file or directory");
    // After three refusals the image is still all zero: a failed read leaves the caller's image as
    // it was.
    EXPECT_EQ(img, image::Image{});
}

}  // namespace
