// eep check, export-csv and import-csv run as a user runs them.
#include <gtest/gtest.h>

#include "file/eep_text.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// The texts are compared byte for byte, so the odd capitals here and in NOT_DTMF have to match
// what the program prints.
const std::string NOT_EEP = "File Is Not An EEP Type File";
const std::string NOT_DTMF = "FIle Is Not An DTMF EEP Type File";

const std::string CSV_HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// The two channels of test::example_lines() as CSV, with CR LF after each row. The export must
// produce exactly these bytes, and the import must turn them back into the same file.
const std::string EXAMPLE_CSV = CSV_HEADER +
                                "0,CH000,433.500000,,0.000000,,67.0,67.0,023,NN,023,Tone->Tone,FM,12.50,,,,,,,\r\n"
                                "5,CH005,439.725000,-,5.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,,,,,,\r\n";

struct CliFiles : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args); }
};

// Runs the program once per broken file and compares the whole of standard error, so an extra,
// missing or reordered message fails as well. The last two parts cover a file that does not exist
// and a good one.
TEST_F(CliFiles, CheckPrintsEveryMessageOfABadFileWithItsLine)
{
    using test::with_line;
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
    std::string f = at("F");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_bytes(f, c.text);
        test::Outcome o = eep({"check", f});
        EXPECT_EQ(o.status, 1);
        std::string want;
        // Each message gets the file name in front, so ":2: Bad..." becomes the path, the line
        // number and the text, while ": " messages carry no line.
        for (const std::string& m : c.messages) want += f + m + "\n";
        EXPECT_EQ(o.err, want);
        EXPECT_EQ(o.out, "");
    }
    test::Outcome missing = eep({"check", at("none.eep")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, at("none.eep") + ": File Not Found or Cannot Open File\n");

    test::write_bytes(f, test::join(test::example_lines()));
    // The verdict on a good file also goes to standard error; only the status tells it from a
    // failure without reading the text.
    test::Outcome good = eep({"check", f});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err, f + ": an EEP Type File with 2 channels\n");
}

TEST_F(CliFiles, ExportThenImportGivesTheSameFile)
{
    std::string example = test::join(test::example_lines());
    test::write_bytes(at("in.eep"), example);
    test::Outcome ex = eep({"export-csv", at("in.eep"), at("out.csv")});
    EXPECT_EQ(ex.status, 0) << ex.err;
    EXPECT_EQ(test::read_bytes(at("out.csv")), EXAMPLE_CSV);

    // No --settings here, so the lines before the channel records must come out equal to those of
    // the example for the final comparison to hold.
    test::Outcome im = eep({"import-csv", at("out.csv"), at("back.eep")});
    EXPECT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(im.err, "Importing " + at("out.csv") + " into " + at("back.eep") + ": 2 rows imported, 0 refused\n");
    EXPECT_EQ(test::read_bytes(at("back.eep")), example);

    // "-" as the output name sends the same bytes to standard output instead of a file.
    test::Outcome to_stdout = eep({"export-csv", at("in.eep"), "-"});
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, EXAMPLE_CSV);
}

TEST_F(CliFiles, ImportKeepsTheRowsItCanAndFailsWhenAnyWasRefused)
{
    // The settings come from --settings: Beep off and starting channel 5.
    auto settings = test::with_line(9, "Beep: off");
    settings[14] = "Starting memory number: 5 ch";
    test::write_bytes(at("settings.eep"), test::join(settings));
    test::write_bytes(at("in.csv"), EXAMPLE_CSV + "300,X,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n");
    test::Outcome o = eep({"import-csv", "--settings", at("settings.eep"), at("in.csv"), at("out.eep")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, at("in.csv") + ":4: Location 300 is past 243\nImporting " + at("in.csv") + " into " +
                         at("out.eep") + ": 2 rows imported, 1 refused\n");
    // The output is written even though the status is 1: a refused row fails the run but does not
    // hold back the accepted ones.
    EXPECT_EQ(test::read_bytes(at("out.eep")), test::join(settings));

    // A file that is no channel list writes nothing.
    test::write_bytes(at("names.csv"), "Name,Frequency\r\nA,450.0\r\n");
    test::Outcome bad = eep({"import-csv", at("names.csv"), at("none.eep")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, at("names.csv") + ": Not a channel CSV file: the header on line 1 has no Location column\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "none.eep"));

    // An output that cannot be created gives the message of the screens.
    test::Outcome nowhere = eep({"import-csv", at("in.csv"), at("no/such/dir.eep")});
    EXPECT_EQ(nowhere.status, 1);
    // Only the end of standard error is compared, so the test accepts other text ahead of this
    // message.
    EXPECT_TRUE(nowhere.err.ends_with("Cannot Open File For Output\n")) << nowhere.err;
}

}  // namespace
