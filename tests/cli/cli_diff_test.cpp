// eep show and eep diff on files and images, and against the simulated
// radio with eep write --diff.
#include <gtest/gtest.h>

#include "channel/document.h"
#include "channel/record.h"
#include "clone/sim_radio.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/state.h"
#include "support/program.h"
#include "support/table_image.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

// Runs the built eep program as a separate process and compares its standard output, its messages
// and its exit status with exact texts. The expected lines are made from the shared test records
// through shown(), so they follow those records. CliDiff works on files and images in a temporary
// directory; CliWriteDiff adds a simulated radio. In the radio test the order of the steps
// matters: the file read first is the base for the later diffs and writes.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// The locale decides how the column bars are printed, so it is fixed here and not taken from
// whoever runs the tests.
const std::map<std::string, std::string> UTF8 = {{"LC_ALL", "C.UTF-8"}};

const std::string BAR = "\u2502";
// A record as the screen's list shows it, in UTF-8 without its trailing spaces.
std::string shown(const std::string& record)
{
    // Trims before converting, while each character is still one byte. For a record of spaces
    // alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    return text::cp437_to_utf8(record.substr(0, record.find_last_not_of(' ') + 1));
}
const std::string HEADING = shown(test::HEADER);
const std::string LINE_000 = shown(test::REC_000);
const std::string LINE_005 = shown(test::REC_005);
// Column 10 is where the frequency starts, so this is channel 005 with nothing else changed.
const std::string MOVED_005 = shown(test::rec_with(10, "439.7500", test::REC_005));
const std::string SETTINGS =
    "LCD Display: Frequency\nDisplay mode: VFO\nIF Frequency: 21.7\nHeterodyne: Lower\nAuto Power Off: off\n"
    "Key Lock: off\nTone Burst: 1750\nBeep: on\nLamp mode: 5sec timer\nBell: off\nPower: High\n"
    "CALL/Tone Burst: CALL\nCourtesy Beep: on\nStarting memory number: 0 ch\n";

struct CliDiff : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    // Returns the full path, so a file can be made right inside the argument list of a command.
    std::string put(const std::string& name, const std::string& bytes) const
    {
        test::write_bytes(at(name), bytes);
        return at(name);
    }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args, UTF8); }
};

TEST_F(CliDiff, ShowPrintsTheChannelsInTheScreensColumnsAndTheSettings)
{
    std::string f = put("a.eep", test::join(test::example_lines()));
    test::Outcome o = eep({"show", f});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, HEADING + "\n" + LINE_000 + "\n" + LINE_005 + "\n\n" + SETTINGS);
    EXPECT_EQ(o.err, "");

    // The image of the same table shows the same.
    EXPECT_EQ(eep({"show", put("a.img", test::image_of(test::join(test::example_lines())))}).out, o.out);
    // A whole memory may hold the block of a channel that is no longer in
    // use: without its lock bit it is no channel.
    std::string stale = test::image_of(test::join(test::example_lines()));
    // Source and target are both one page long, so the image keeps its size and only the block of
    // channel 7 changes.
    stale.replace(image::channel_offset(7), image::PAGE_SIZE, stale, image::channel_offset(0), image::PAGE_SIZE);
    EXPECT_EQ(eep({"show", put("stale.img", stale)}).out, o.out);

    // Every channel, blank ones with their bars; ASCII bars outside UTF-8.
    test::Outcome all = eep({"show", "--all", f});
    // Looks for 006 directly after 005, which shows that a blank channel is listed in its place.
    EXPECT_NE(all.out.find(LINE_005 + "\n 006 ch " + BAR + "           " + BAR + "          " + BAR + "       " + BAR +
                           "       " + BAR + "       " + BAR + "\n"),
              std::string::npos)
        << all.out;
    // One heading, 244 channels, one empty line and 14 settings make 260 lines.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1 + 244 + 1 + 14);
    // Calls run_program directly because eep() would set the UTF-8 locale.
    test::Outcome ascii = test::run_program(EEP, {"show", f}, {{"LC_ALL", "C"}});
    EXPECT_EQ(ascii.out.substr(0, ascii.out.find('\n')), " number | Frequency |  Offset  | CTCSS |  TSQ  |  ENC  | STEP");

    test::Outcome csv = eep({"show", "--csv", f});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.substr(0, 9), "Location,");
    // The heading and the two channels in use: CSV leaves out the blank ones.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);

    test::Outcome bad = eep({"show", put("bad.eep", test::join(test::with_line(2, "Display mode: vfo")))});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find(":2: Bad \"Display mode\" format: Line2"), std::string::npos) << bad.err;
}

TEST_F(CliDiff, DiffPrintsWhatDiffersAndExitsAsDiffDoes)
{
    const std::string example = test::join(test::example_lines());
    std::vector<std::string> one_channel = test::example_lines();
    one_channel[18] = test::rec_with(10, "439.7500", test::REC_005);  // channel 005 moves
    std::vector<std::string> settings_only = test::with_line(9, "Beep: off");
    settings_only[14] = "Starting memory number: 5 ch";
    std::vector<std::string> blank_used = test::example_lines();
    blank_used.pop_back();                                   // channel 005 blank
    // Column 1 holds the channel number, so this is the old channel 005 under a new number; it
    // counts as two differing channels, 005 and 007.
    blank_used.push_back(test::rec_with(1, "007", test::REC_005));  // channel 007 used

    const std::string A = put("a.eep", example);
    // Status 0 means equal and 1 means different. Channel differences come under the heading,
    // which is left out when only settings differ, and a side where the channel is blank shows
    // just its number and "-". The image cases give the same output as the files holding the same
    // tables, so the kind of input makes no difference.
    struct Case {
        std::string name, b;
        int status;
        std::string out;  // after the two name lines
    } cases[] = {
        {"equal", put("same.eep", example), 0, "0 channels and 0 settings differ\n"},
        {"one channel", put("one.eep", test::join(one_channel)), 1,
         "  " + HEADING + "\n< " + LINE_005 + "\n> " + MOVED_005 + "\n1 channel and 0 settings differ\n"},
        {"settings only", put("settings.eep", test::join(settings_only)), 1,
         "< Beep: on\n> Beep: off\n< Starting memory number: 0 ch\n> Starting memory number: 5 ch\n"
         "0 channels and 2 settings differ\n"},
        {"blank vs used", put("blank.eep", test::join(blank_used)), 1,
         "  " + HEADING + "\n< " + LINE_005 + "\n>  005 ch " + BAR + " -\n<  007 ch " + BAR + " -\n> " +
             shown(test::rec_with(1, "007", test::REC_005)) + "\n2 channels and 0 settings differ\n"},
        {"file vs image", put("a.img", test::image_of(example)), 0, "0 channels and 0 settings differ\n"},
        {"image of another table", put("b.img", test::image_of(test::join(one_channel))), 1,
         "  " + HEADING + "\n< " + LINE_005 + "\n> " + MOVED_005 + "\n1 channel and 0 settings differ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Outcome o = eep({"diff", A, c.b});
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(o.out, "< " + A + "\n> " + c.b + "\n" + c.out);
        EXPECT_EQ(o.err, "");
    }

    // Trouble and a bad command line are 2, as for diff(1).
    EXPECT_EQ(eep({"diff", A}).status, 2);
    EXPECT_EQ(eep({"diff", A, A, A}).status, 2);
    test::Outcome missing = eep({"diff", A, at("none.eep")});
    EXPECT_EQ(missing.status, 2);
    // Not even the two name lines are printed when one side cannot be read.
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none.eep"), std::string::npos) << missing.err;
    EXPECT_EQ(eep({"diff", A, put("short.img", std::string(2000, '\0'))}).status, 2);
}

struct CliWriteDiff : CliDiff {
    // Unlike eep(), this points the state, dump and home directories at the radio's own directory,
    // which keeps the runs away from the user's files.
    test::Outcome eep_on(const test::SimRadio& radio, std::vector<std::string> args) const
    {
        return test::run_program(EEP, args, {{"LC_ALL", "C.UTF-8"}, {"XDG_STATE_HOME", radio.dir},
                                             {"EEP_DUMP_DIR", radio.dir}, {"EEP_HOME", radio.dir}});
    }
};

TEST_F(CliWriteDiff, TheRadioIsComparedFirstAndWrittenOnlyWhenSomethingChanges)
{
    test::SimRadio radio({"--demo-channels"});
    ASSERT_TRUE(radio.running());
    std::string held = at("held.eep");
    // An ASSERT, since every later step compares against this file or a changed copy of it.
    ASSERT_EQ(eep_on(radio, {"read", "--port", radio.device, held}).status, 0);

    // A radio side: the same as the file read from it.
    test::Outcome same = eep_on(radio, {"diff", held, "--port", radio.device});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "< " + held + "\n> the radio on " + radio.device + " (COM1)\n0 channels and 0 settings differ\n");

    test::Outcome nothing = eep_on(radio, {"write", "--diff", "--write-default-settings", "--port", radio.device, held});
    EXPECT_EQ(nothing.status, 0) << nothing.err;
    EXPECT_TRUE(nothing.err.ends_with("Nothing to write: the radio on " + radio.device + " (COM1) holds " + held +
                                      " already\n"))
        << nothing.err;
    std::size_t writes = 0;
    // The request log covers the whole life of the radio, so this also shows that the read and the
    // diff before it sent no write.
    for (const std::string& r : radio.requests()) writes += r[0] == 'W';
    EXPECT_EQ(writes, 0u);

    // Beep off: shown, then written only with --yes (no terminal to ask on).
    std::string text = test::read_bytes(held);
    // "Courtesy Beep: on" contains the same eight characters, so this relies on the plain Beep
    // line coming first in the file; the diff expected below would show a wrong hit.
    std::string changed = put("changed.eep", text.replace(text.find("Beep: on"), 8, "Beep: off"));
    test::Outcome refused = eep_on(radio, {"write", "--diff", "--port", radio.device, changed});
    EXPECT_EQ(refused.status, 1);
    // For a write the radio is the "<" side and the file the ">" side, so the lines read as old
    // and new. The diff is printed even though nothing is written.
    EXPECT_EQ(refused.out, "< the radio on " + radio.device + " (COM1)\n> " + changed +
                               "\n< Beep: on\n> Beep: off\n0 channels and 1 setting differ\n");
    EXPECT_TRUE(refused.err.ends_with("eep write: not written: the question needs a terminal (--yes writes without it)\n"))
        << refused.err;
    test::Outcome written = eep_on(radio, {"write", "--diff", "--yes", "--port", radio.device, changed});
    EXPECT_EQ(written.status, 0) << written.err;
    // The same diff as before also proves that the refused run left the radio unchanged.
    EXPECT_EQ(written.out, refused.out);
    // Reads the radio again: status 0 means it now holds the changed file.
    EXPECT_EQ(eep_on(radio, {"diff", "--port", radio.device, changed}).status, 0);

    // Without --diff there is no question for --yes to answer, and the command line is rejected
    // with status 2.
    EXPECT_EQ(eep_on(radio, {"write", "--yes", "--port", radio.device, changed}).status, 2);
}

}  // namespace
