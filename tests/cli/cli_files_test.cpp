// eep check, export-csv and import-csv run as a user runs them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "channel/record.h"
#include "file/eep_text.h"
#include "text/format.h"
#include "support/program.h"
#include "support/table_image.h"
#include "support/temp_dir.h"

namespace {

// Runs the built eep program as a child process and compares its exit status, its standard output
// and error, and the bytes of the files it leaves behind with expected text. The fixture gives the
// tests a temporary directory and a shortcut for running the program, and tests that look at
// backups add a state directory of their own through XDG_STATE_HOME. Tables are built from the
// support helpers' example lines, passed through export and import, and compared byte for byte.
// Much of the expected text is matched whole, so a changed word in a message fails here.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// This and the next string are matched exactly, capitals included, so they have to stay letter for
// letter what the program prints.
const std::string NOT_EEP = "File Is Not An EEP Type File";
const std::string NOT_DTMF = "FIle Is Not An DTMF EEP Type File";

// Twenty columns, ended by CR LF. The order matters to with_power_column, which counts commas to
// find its place.
const std::string CSV_HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// The example table's two channels as export-csv writes them. The names CH000 and CH005 follow
// from the channel numbers, which is why import can report Name as not kept and still give back
// the same table.
const std::string EXAMPLE_CSV = CSV_HEADER +
                                "0,CH000,433.500000,,0.000000,,67.0,67.0,023,NN,023,Tone->Tone,FM,12.50,,,,,,\r\n"
                                "5,CH005,439.725000,-,5.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,,,,,\r\n";

// What import-csv says after the name of a new table without --settings.
const std::string DEFAULT_SETTINGS =
    " holds the default settings (beep, power and the rest), not a radio's: eep write leaves each radio its own "
    "unless given --write-default-settings, and --settings FILE takes them from a channel-table file or an image (a "
    "read's backup holds the radio's own)\n";

// The CSV text with a Power column after Skip, each row's value power.
std::string with_power_column(const std::string& csv, const std::string& power)
{
    // Works on whole lines ended by CR LF; text after the last CR LF would be dropped from the
    // result.
    std::string out;
    bool header = true;
    for (std::size_t p = 0, nl; (nl = csv.find("\r\n", p)) != std::string::npos; p = nl + 2) {
        std::string line = csv.substr(p, nl - p);
        std::size_t at = 0;
        // Fifteen commas lead past Location (field 0) to Skip (field 14), so at ends on the first
        // character of Comment and the new field lands between the two. Quoted commas are not
        // understood, and a line with fewer than fifteen would send the search back to its start,
        // because npos + 1 is 0.
        for (int i = 0; i < 15; ++i) at = line.find(',', at) + 1;
        out += line.insert(at, (header ? "Power" : power) + ",") + "\r\n";
        header = false;
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's files. at() only
// makes a path inside dir and creates nothing, which lets tests name files that must not exist.
struct CliFiles : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args); }
};

// Each case spoils one thing in the example table and expects status 1, nothing on standard output
// and exactly the listed messages. A fault in the lines before the records gives two messages, one
// for the line and one for the file as a whole; a bad record gives just its own.
TEST_F(CliFiles, CheckPrintsEveryMessageOfABadFileWithItsLine)
{
    using test::with_line;
    // The text is what goes into the file; the expected standard error is built by putting the
    // file name before each message and a newline after it.
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> messages;  // each after the file name
    } cases[] = {
        {"display mode", test::join(with_line(2, "Display mode: vfo")),
         {":2: Bad \"Display mode\" format: Line2", ": " + NOT_EEP}},
        {"ends after line 16", test::join(test::first_lines(16)),
         {":17: Bad channel topic format: Line17", ": " + NOT_DTMF}},
        {"blank record", test::join(with_line(18, test::rec_with(10, "        "))), {":18: Bad Frequency; Line 18"}},
        {"bad step, LF line ends", test::join(with_line(19, test::rec_with(57, "5,0 ", test::REC_005)), "\n"),
         {":19: Bad step; Line 19"}},
        {"out of sequence", test::join(with_line(18, test::REC_005)),
         {":19: Channels Found Out Of Sequence; Line 19"}},
    };
    // One path serves all the cases, as write_bytes puts the next case's text there before each
    // run.
    std::string f = at("F");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_bytes(f, c.text);
        test::Outcome o = eep({"check", f});
        EXPECT_EQ(o.status, 1);
        // Joined in order and compared whole, so an extra, missing or reordered message fails the
        // case.
        std::string want;
        for (const std::string& m : c.messages) want += f + m + "\n";
        EXPECT_EQ(o.err, want);
        EXPECT_EQ(o.out, "");
    }
    test::Outcome missing = eep({"check", at("none.eep")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "eep: " + at("none.eep") + ": No such file or directory\n");

    // The untouched example has to pass, which shows that the failures above come from the edits.
    // The success line goes to standard error too.
    test::write_bytes(f, test::join(test::example_lines()));
    test::Outcome good = eep({"check", f});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err, f + ": an EEP Type File with 2 channels\n");
}

// Export drops the settings and import without --settings fills in the defaults, so the
// byte-for-byte match at the end also relies on the example table holding exactly those defaults.
TEST_F(CliFiles, ExportThenImportGivesTheSameFile)
{
    std::string example = test::join(test::example_lines());
    test::write_bytes(at("in.eep"), example);
    test::Outcome ex = eep({"export-csv", at("in.eep"), at("out.csv")});
    EXPECT_EQ(ex.status, 0) << ex.err;
    EXPECT_EQ(test::read_bytes(at("out.csv")), EXAMPLE_CSV);

    test::Outcome im = eep({"import-csv", at("out.csv"), at("back.eep")});
    EXPECT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(im.err, "Importing " + at("out.csv") + " into " + at("back.eep") + ": 2 rows imported, 0 refused; not kept: Name\n" +
                          "Locations 0, 5 into channels 000, 005\n" + at("back.eep") + DEFAULT_SETTINGS);
    EXPECT_EQ(test::read_bytes(at("back.eep")), example);

    // The same list saved with semicolons or tabs between its fields.
    for (const char* sep : {";", "\t"}) {
        // No field of the example holds a comma of its own, so replacing every comma changes the
        // separators and nothing else.
        std::string list = EXAMPLE_CSV;
        for (char& c : list)
            if (c == ',') c = *sep;
        test::write_bytes(at("sep.csv"), list);
        // Without this the second pass would replace the first pass's table instead of creating a
        // new one. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove(at("sep.eep"));
        test::Outcome o = eep({"import-csv", at("sep.csv"), at("sep.eep")});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(test::read_bytes(at("sep.eep")), example) << list;
    }

    // A dash as the output name sends the CSV to standard output, byte for byte what the file got.
    test::Outcome to_stdout = eep({"export-csv", at("in.eep"), "-"});
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, EXAMPLE_CSV);
}

// Checks the exported CSV with a separate Python reader, so that a mistake shared by eep's own
// export and import would still show. The table then goes back through import-csv to prove that
// nothing in it was lost.
TEST_F(CliFiles, ExportedCsvLoadsInTheCommonReaderWithEveryChannel)
{
    // A channel of every tone mode and shift, the band's ends, every kind of step.
    auto lines = test::example_lines();
    using test::fields;
    // The expected rows below show how the arguments map. The third is the shift: 1 none, 2 minus,
    // 3 plus. The seventh and eighth pick cTone and rTone, so 8 and 12 here come out as 88.5 and
    // 100.0. The last picks the step: 1 is 5 kHz, 3 is 12.5, 7 is 30 and 8 is 50. Channels are
    // appended in rising order because a table out of sequence is refused.
    lines.push_back(channel::merge_channel(12, fields("450.1250", 3, 3, "05.0000", 1, 2, 8, 12, 3)));   // Tone: ENC 100.0
    lines.push_back(channel::merge_channel(100, fields("446.0125", 2, 3, "01.2500", 1, 3, 1, 38, 1)));  // Cross: TSQ 67.0, ENC 250.3
    lines.push_back(channel::merge_channel(242, fields("400.0000", 1, 1, "00.0000", 1, 1, 8, 8, 7)));   // 30 kHz step
    lines.push_back(channel::merge_channel(243, fields("499.9950", 3, 2, "99.9950", 3, 3, 38, 38, 8)));
    test::write_bytes(at("in.eep"), test::join(lines));
    ASSERT_EQ(eep({"export-csv", at("in.eep"), at("out.csv")}).status, 0);
    std::string csv = test::read_bytes(at("out.csv"));

    const std::string reader = std::string(EEP_SOURCE_DIR) + "/tests/file/peer_csv_reader.py";
    // Starting through env finds python3 on the PATH. Every call overwrites load.csv, so out.csv
    // stays as eep wrote it.
    auto load = [&](const std::string& text) {
        test::write_bytes(at("load.csv"), text);
        return test::run_program("/usr/bin/env", {"python3", reader, at("load.csv")});
    };
    // Location, Hz, duplex, offset Hz, tone mode, rTone, cTone, DTCS, polarity, rx DTCS, cross mode,
    // mode, step kHz, skip, power, name.
    const std::string loaded =
        "0 433500000 '' 0 '' 67.0 67.0 23 NN 23 Tone->Tone FM 12.5 '' none CH000\n"
        "5 439725000 - 5000000 TSQL 88.5 88.5 23 NN 23 Tone->Tone FM 25.0 '' none CH005\n"
        "12 450125000 + 5000000 Tone 100.0 88.5 23 NN 23 Tone->Tone FM 12.5 '' none CH012\n"
        "100 446012500 + 1250000 Cross 250.3 67.0 23 NN 23 Tone->Tone FM 5.0 '' none CH100\n"
        "242 400000000 '' 0 '' 88.5 88.5 23 NN 23 Tone->Tone FM 30.0 '' none CH242\n"
        "243 499995000 - 99995000 TSQL 250.3 250.3 23 NN 23 Tone->Tone FM 50.0 '' none CH243\n";
    test::Outcome o = load(csv);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, loaded);
    EXPECT_EQ(o.err, "");

    // With a Power column the reader wants watts in every row: empty, as
    // the radio has no power per channel, every row fails.
    test::Outcome empty_power = load(with_power_column(csv, ""));
    EXPECT_EQ(empty_power.status, 1);
    EXPECT_EQ(empty_power.out, "");
    EXPECT_NE(empty_power.err.find("Line 2: Power '' is not a number of watts\n"), std::string::npos) << empty_power.err;
    EXPECT_TRUE(empty_power.err.ends_with("not one row gave a channel\n")) << empty_power.err;
    test::Outcome watts = load(with_power_column(csv, "5.0W"));
    EXPECT_EQ(watts.status, 0) << watts.err;
    EXPECT_NE(watts.out.find(" FM 12.5 '' 5.0 CH000\n"), std::string::npos) << watts.out;

    // And back: the table comes back whole, Power read and not kept.
    test::write_bytes(at("power.csv"), with_power_column(csv, "5W"));
    test::Outcome im = eep({"import-csv", at("power.csv"), at("back.eep")});
    EXPECT_EQ(im.status, 0) << im.err;
    // Six locations are cut to the first three and dots, while the three in the --skip-bad test
    // below are printed in full.
    EXPECT_TRUE(im.err.ends_with("6 rows imported, 0 refused; not kept: Name, Power\n"
                                 "Locations 0, 5, 12, ... into channels 000, 005, 012, ...\n" +
                                 at("back.eep") + DEFAULT_SETTINGS))
        << im.err;
    EXPECT_EQ(test::read_bytes(at("back.eep")), test::join(lines));
}

// Runs the same list twice with the same settings file. One refused row stops the whole import
// unless --skip-bad is given; the notes about the rows are the same both times, and only the
// closing lines differ.
TEST_F(CliFiles, ImportWritesNothingWhenARowIsRefusedAndSkipBadWritesTheRest)
{
    // The settings come from --settings: Beep off and starting channel 5.
    auto settings = test::with_line(9, "Beep: off");
    settings[14] = "Starting memory number: 5 ch";
    test::write_bytes(at("settings.eep"), test::join(settings));
    test::write_bytes(at("in.csv"), EXAMPLE_CSV + "300,X,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,\r\n" +
                                        "7,,446.012500,,0,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,,,,,\r\n");
    std::string in = at("in.csv");
    // A warning changes a value but keeps the row. For the step, 446012.5 kHz divided by 5 is
    // 89202.5, which is not whole, while divided by 12.5 it is exactly 35681, so 12.5 kHz is
    // taken.
    const std::string notes =
        in + ":4: Location 300 is past 243\n" +
        in + ":5: warning: mode NFM is taken as FM: the radio has one bandwidth (so for every NFM row of the file)\n" +
        in + ":5: warning: step 6.25 kHz is not one of the radio's steps; 12.5 kHz taken, the smallest that 446.012500 MHz sits on\n";
    test::Outcome o = eep({"import-csv", "--settings", at("settings.eep"), at("in.csv"), at("out.eep")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, notes + "eep: " + in + ": 1 row was refused, so " + at("out.eep") +
                         " was not written; 3 rows could be imported: --skip-bad writes them\n");
    // Three good rows are not enough: without --skip-bad the output must not even be created.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.eep"));

    o = eep({"import-csv", "--settings", at("settings.eep"), "--skip-bad", at("in.csv"), at("out.eep")});
    EXPECT_EQ(o.status, 0) << o.err;
    // Compared whole, so this also shows that the note about default settings is absent when
    // --settings supplies them.
    EXPECT_EQ(o.err, notes + "Importing " + in + " into " + at("out.eep") + ": 3 rows imported, 1 refused; not kept: Name\n" +
                         "Locations 0, 5, 7 into channels 000, 005, 007\n");
    // Channel 7 comes after 0 and 5, so appending keeps the table in sequence. The 3 at the end is
    // the 12.5 kHz step that replaced 6.25.
    settings.push_back(channel::merge_channel(7, test::fields("446.0125", 2, 1, "00.0000", 1, 1, 8, 8, 3)));
    EXPECT_EQ(test::read_bytes(at("out.eep")), test::join(settings));

    // A file that is no channel list writes nothing.
    test::write_bytes(at("names.csv"), "Name,Frequency\r\nA,450.0\r\n");
    test::Outcome bad = eep({"import-csv", at("names.csv"), at("none.eep")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "eep: " + at("names.csv") + ": Not a channel CSV file: the header on line 1 has no Location column\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "none.eep"));

    // An output that cannot be created is named with the reason, before the
    // input is read.
    test::Outcome nowhere = eep({"import-csv", at("in.csv"), at("no/such/dir.eep")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "eep: " + at("no/such/dir.eep") + ": No such file or directory\n");
}

// Import over an existing file must first put the old content in the backups, and the path it
// reports has to be the one the backups command lists.
TEST_F(CliFiles, AFileReplacedByACommandIsKeptInTheBackups)
{
    // A state directory of the test's own starts without backups, so the counts at the end can be
    // exact, and the user's real backups are not touched.
    test::TempDir state;
    std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state.path.string()}};
    test::write_bytes(at("in.csv"), EXAMPLE_CSV);
    test::write_bytes(at("MINE.EEP"), "what the user had\r\n");
    test::Outcome o = test::run_program(EEP, {"import-csv", at("in.csv"), at("MINE.EEP")}, env);
    ASSERT_EQ(o.status, 0) << o.err;
    test::Outcome list = test::run_program(EEP, {"backups"}, env);
    std::string files = (state.path / "eep/backups/files/").string();
    ASSERT_TRUE(list.out.starts_with(files)) << list.out;
    // The backups command prints paths on standard output, one to a line, and its summary on
    // standard error, so the first line is a path that can be opened as it stands.
    std::string kept = list.out.substr(0, list.out.find('\n'));
    EXPECT_TRUE(kept.ends_with("-MINE.EEP")) << kept;
    // The date and time change from run to run, so only their length is checked: 24 characters
    // after the directory, of which MINE.EEP is the last 8.
    EXPECT_EQ(kept.size(), files.size() + std::string("YYYYMMDD-HHMMSS-MINE.EEP").size()) << kept;
    EXPECT_EQ(test::read_bytes(kept), "what the user had\r\n");
    EXPECT_NE(o.err.find("The old " + at("MINE.EEP") + " is kept in " + kept + "\n"), std::string::npos) << o.err;
    EXPECT_EQ(list.err, "0 image backups in " + (state.path / "eep/backups/").string() + ", 1 file backup in " + files + "\n");
}

// Covers three limits: 50 messages listed, 10000 rows and 4 MB. A file past either size limit is
// refused whole with a single message, and no output is created.
TEST_F(CliFiles, InputsAreBoundedAndTheirMessagesCapped)
{
    // 60 refused rows: the first 50 are listed, then how many more.
    std::string csv = CSV_HEADER;
    for (int n = 0; n < 60; ++n) csv += std::to_string(n) + ",X,520.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n";
    // One row that can be imported, so that the count of 60 refused is not simply the count of all
    // rows.
    csv += "70,X,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n";
    test::write_bytes(at("many.csv"), csv);
    test::Outcome o = eep({"import-csv", at("many.csv"), at("out.eep")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(at("many.csv") + ":51: "), std::string::npos);
    EXPECT_EQ(o.err.find(at("many.csv") + ":52: "), std::string::npos);
    EXPECT_NE(o.err.find("\n... and 10 more\neep: " + at("many.csv") + ": 60 rows were refused"), std::string::npos)
        << o.err;

    struct Case {
        std::string name, text, message;
    } cases[] = {
        {"more than 10000 rows", CSV_HEADER + [] {
             std::string rows;
             // 10001 rows, one past the limit. The lambda is called on the spot to build the text
             // inside the initializer.
             for (int n = 0; n < 10001; ++n) rows += "0,X,450.000000\r\n";
             return rows;
         }(), "it holds more than 10000 rows"},
        {"more than 4 MB", CSV_HEADER + std::string(4 * 1024 * 1024, 'x'), "it holds more than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_bytes(at("big.csv"), c.text);
        test::Outcome big = eep({"import-csv", at("big.csv"), at("out.eep")});
        EXPECT_EQ(big.status, 1);
        EXPECT_EQ(big.err, "eep: " + at("big.csv") + ": " + c.message + ", far more than a channel list; nothing was imported\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.eep"));
    }
    // Exactly 10000 rows are taken.
    std::string rows = CSV_HEADER;
    // All the rows give Location 0. The 50 listed and 9949 more make 9999 messages, one fewer than
    // the rows, so the list was read row by row and not turned away for its size.
    for (int n = 0; n < 10000; ++n) rows += "0,X,450.000000\r\n";
    test::write_bytes(at("full.csv"), rows);
    test::Outcome full = eep({"import-csv", at("full.csv"), at("out.eep")});
    EXPECT_NE(full.err.find("... and 9949 more"), std::string::npos) << full.err.substr(full.err.size() - 300);
}

// A FIFO has to be opened from both ends, so the program runs in the background here while the
// test plays the other side, and finish() collects the result afterwards.
TEST_F(CliFiles, PipesAndFifosAreReadAndWrittenStraightAndDirectoriesRefused)
{
    std::string example = test::join(test::example_lines());
    test::write_bytes(at("in.eep"), example);
    std::string fifo = at("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // eep check reads the FIFO once something writes it.
    test::Program check(EEP, {"check", fifo});
    // This open waits until the child has opened the FIFO for reading, so no sleep is needed to
    // line the two up.
    int w = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(w, 0);
    // The close that follows gives the child its end of file; while the write end stays open it
    // would go on waiting for more.
    ASSERT_EQ(::write(w, example.data(), example.size()), static_cast<ssize_t>(example.size()));
    ::close(w);
    test::Outcome c = check.finish();
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.err, fifo + ": an EEP Type File with 2 channels\n");

    // export-csv writes into it, and it stays a FIFO.
    test::Program ex(EEP, {"export-csv", at("in.eep"), fifo});
    // Waits in the same way until export-csv opens the FIFO for writing.
    int r = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(r, 0);
    std::string got;
    char buf[4096];
    // Read to the end before finish(), because a child facing a full pipe cannot exit. A read of 0
    // means the writer has closed its end.
    for (ssize_t n; (n = ::read(r, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(r);
    EXPECT_EQ(ex.finish().status, 0);
    EXPECT_EQ(got, EXAMPLE_CSV);
    // The same two names as before show that the FIFO was not replaced by another file and that no
    // temporary file was left beside it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.eep", "pipe"}));

    // A directory is refused with its reason.
    std::filesystem::create_directory(dir.path / "sub");
    test::Outcome d = eep({"check", at("sub")});
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.err, "eep: " + at("sub") + ": Is a directory\n");
}

// With --at N the rows go to channels N, N + 1 and so on, whatever their Location says. Every case
// starts from the same table and checks the whole file afterwards, so a change to any other
// channel or setting would show.
TEST_F(CliFiles, ImportAtMergesIntoTheTableAndKeepsTheRest)
{
    test::TempDir state;
    const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state.path.string()}};
    const std::string files = (state.path / "eep/backups/files/").string();
    // A table of four channels and settings other than the defaults; the
    // list's two rows (Locations 0 and 5, not looked at) go in from N on.
    auto lines = test::with_line(9, "Beep: off");
    lines[14] = "Starting memory number: 5 ch";
    lines.push_back(channel::merge_channel(10, test::fields("450.1250", 3, 3, "05.0000", 1, 2, 8, 12, 3)));
    lines.push_back(channel::merge_channel(200, test::fields("446.0125", 2, 3, "01.2500", 1, 3, 1, 38, 1)));
    const std::string table = test::join(lines);
    test::write_bytes(at("list.csv"), EXAMPLE_CSV);
    const std::string list = at("list.csv"), out = at("T.EEP");

    // The table's text with the records of channels replaced or added.
    auto with_channels = [&](const std::map<int, std::string>& changed) {
        // The first 17 lines are not channel records; the example's two records follow at indexes
        // 17 and 18 and the two added above at 19 and 20. The map keeps the channels in rising
        // order, as a table needs, even when a new one such as 6 falls in between.
        std::map<int, std::string> records = {{0, lines[17]}, {5, lines[18]}, {10, lines[19]}, {200, lines[20]}};
        for (const auto& [n, r] : changed) records[n] = r;
        std::vector<std::string> text(lines.begin(), lines.begin() + 17);
        for (const auto& [n, r] : records) text.push_back(r);
        return test::join(text);
    };
    // An empty records map means that the table must be left exactly as it was. Status 1 is an
    // import that cannot be done, status 2 a bad value on the command line.
    struct Case {
        std::string at;
        int status;
        std::map<int, std::string> records;  // the channels the import changes
        std::string err;                     // how standard error starts
    } cases[] = {
        {"5", 0, {{5, test::rec_with(1, "005", test::REC_000)}, {6, test::rec_with(1, "006", test::REC_005)}},
         "Importing " + list + " into channels 005-006 of " + out +
             ": 2 rows imported, 0 refused; not kept: Name; its other channels and its settings are kept\n"},
        {"0", 0, {{1, test::rec_with(1, "001", test::REC_005)}}, "Importing " + list + " into channels 000-001 of " + out + ": "},
        {"242", 0, {{242, test::rec_with(1, "242", test::REC_000)}, {243, test::rec_with(1, "243", test::REC_005)}},
         "Importing " + list + " into channels 242-243 of " + out + ": "},
        {"243", 1, {},
         "eep: " + list + ": its 2 rows from channel 243 on would run past channel 243: 1 of them fits; nothing was imported\n"},
        {"244", 2, {}, "eep import-csv: --at takes a channel number, 0 to 243, not '244'\n"},
        {"-1", 2, {}, "eep import-csv: --at takes a channel number, 0 to 243, not '-1'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--at " + c.at);
        // Clears the backups of the case before, so that the listing below holds this case's
        // backup or nothing.
        std::filesystem::remove_all(state.path / "eep");
        test::write_bytes(out, table);
        test::Outcome o = test::run_program(EEP, {"import-csv", list, out, "--at", c.at}, env);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_TRUE(o.err.starts_with(c.err)) << o.err;
        EXPECT_EQ(test::read_bytes(out), with_channels(c.records));
        test::Outcome kept = test::run_program(EEP, {"backups"}, env);
        if (c.status == 0) {
            ASSERT_TRUE(kept.out.starts_with(files) && kept.out.ends_with("-T.EEP\n")) << kept.out;
            // The listing is a single line here, so dropping its newline gives the path. The
            // backup must be the table as it was before the merge.
            EXPECT_EQ(test::read_bytes(kept.out.substr(0, kept.out.size() - 1)), table);
            int first = std::stoi(c.at);
            // The format pads to three digits, so 5 gives 005-006. kept.out brings its own
            // newline, which ends the expected text.
            EXPECT_TRUE(o.err.ends_with("; its other channels and its settings are kept\nLocations 0, 5 into channels " +
                                        text::format("%3.3d-%3.3d", first, first + 1) + "\nThe old " + out +
                                        " is kept in " + kept.out))
                << o.err;
        } else {
            EXPECT_EQ(kept.out, "") << "nothing replaced, nothing kept";
        }
    }

    // An image is no table to merge into; it stays as it was.
    const std::string img = at("T.IMG"), bytes = test::image_of(table);
    test::write_bytes(img, bytes);
    test::Outcome into_image = test::run_program(EEP, {"import-csv", list, img, "--at", "5"}, env);
    EXPECT_EQ(into_image.status, 1);
    EXPECT_EQ(into_image.err, "eep: " + img + " is a radio image: --at merges into a channel-table file (eep convert " +
                                  img + " TABLE.EEP makes one)\n");
    EXPECT_EQ(test::read_bytes(img), bytes);

    // The peer's reader takes eep's export of a merged table, every channel.
    test::write_bytes(out, table);
    ASSERT_EQ(test::run_program(EEP, {"import-csv", list, out, "--at", "5"}, env).status, 0);
    ASSERT_EQ(eep({"export-csv", out, at("merged.csv")}).status, 0);
    const std::string reader = std::string(EEP_SOURCE_DIR) + "/tests/file/peer_csv_reader.py";
    test::Outcome loaded = test::run_program("/usr/bin/env", {"python3", reader, at("merged.csv")});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    // Channel 5 now holds the list's first row and channel 6 its second, which was channel 5 in
    // the original table; 0, 10 and 200 come through unchanged.
    EXPECT_EQ(loaded.out,
              "0 433500000 '' 0 '' 67.0 67.0 23 NN 23 Tone->Tone FM 12.5 '' none CH000\n"
              "5 433500000 '' 0 '' 67.0 67.0 23 NN 23 Tone->Tone FM 12.5 '' none CH005\n"
              "6 439725000 - 5000000 TSQL 88.5 88.5 23 NN 23 Tone->Tone FM 25.0 '' none CH006\n"
              "10 450125000 + 5000000 Tone 100.0 88.5 23 NN 23 Tone->Tone FM 12.5 '' none CH010\n"
              "200 446012500 + 1250000 Cross 250.3 67.0 23 NN 23 Tone->Tone FM 5.0 '' none CH200\n");
}

}  // namespace
