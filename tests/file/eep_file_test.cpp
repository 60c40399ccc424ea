/*
 * Checks the channel-table text format from both ends: settings and records go out through
 * eep_text or save_it, come back through read_eep, and must be the same afterwards. A read yields
 * a document with the channels, a staging with the settings and a list of errors; the settings
 * reach a program::Settings only through apply_staging. Variants of one 19-line example supply the
 * accepted and the refused inputs. The table of refused files serves two tests, one on the reader
 * alone and one on the panels that open_file shows. The last test feeds in randomly damaged
 * copies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "channel/record.h"
#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "program/state.h"
#include "support/fixture.h"
#include "support/temp_dir.h"
#include "text/format.h"
#include "ui/panels.h"

namespace {

using namespace test;
using file::Message;

constexpr const char* NOT_EEP = "File Is Not An EEP Type File";
constexpr const char* NOT_DTMF = "FIle Is Not An DTMF EEP Type File";

// What a read must give for channels that the file does not list, and also the table that a
// refused read leaves behind.
std::array<std::string, channel::CHANNELS> blank_table()
{
    std::array<std::string, channel::CHANNELS> t;
    for (int n = 0; n < channel::CHANNELS; ++n) t[static_cast<std::size_t>(n)] = channel::blank_record(n);
    return t;
}

// Settings with every value the file does not carry set apart from the
// defaults, so that a load shows it leaves them alone.
program::Settings loaded_into(const file::Staging& s)
{
    program::Settings out;
    out.bs = 2;
    out.expansion = 7;
    file::apply_staging(s, out);
    return out;
}

// gtest builds a new fixture object for each TEST_F, so dir lives for one test and is destroyed
// before the ScreenTest base.
struct EepFile : ScreenTest {
    TempDir dir;
};

TEST_F(EepFile, SaveWritesTheExampleByteForByteAndItLoadsBack)
{
    // The two channels the example lists. The byte comparison below also shows that blank channels
    // get no line of their own.
    session.doc.channels[0] = REC_000;
    session.doc.channels[5] = REC_005;
    session.doc.filename = "EXAMPLE.EEP";
    // Cleared first, so the 1 expected afterwards can only come from the save.
    session.doc.is_saved = 0;
    ASSERT_TRUE(dialogs::save_it(session.doc).ok());
    EXPECT_EQ(session.doc.is_saved, 1);
    const std::string golden = join(example_lines());
    EXPECT_EQ(read_bytes("EXAMPLE.EEP"), golden);

    file::Loaded back = file::read_eep(golden);
    // ASSERT stops here, because the checks below make no sense on a refused file. The text after
    // << is evaluated only on failure, so errors[0] is not touched while the list is empty.
    ASSERT_TRUE(back.ok()) << back.errors[0].text;
    auto expected = blank_table();
    expected[0] = REC_000;
    expected[5] = REC_005;
    EXPECT_EQ(back.document.channels, expected);
    program::Settings s = loaded_into(back.staging);
    // The example states the default settings, so the expected value is the defaults plus the same
    // two marks that loaded_into sets.
    program::Settings defaults;
    defaults.bs = 2;
    defaults.expansion = 7;
    EXPECT_EQ(s, defaults);
}

// Ties the codes to the words in the record text. Shift 2 gives "-", CTCSS 3 gives "TSQ", tone
// code 1 gives 67.0, and steps 3 and 6 give 12.5 and 25.0. Fields not set here keep their
// defaults, which the expected records therefore pin down too.
TEST(EepFormat, TheExampleRecordsAreThoseOfTheirFields)
{
    channel::Fields a;
    a.freq = "433.5000";
    a.offset = "00.0000";
    a.tsq_select = a.enc_select = 1;
    a.step_select = 3;
    EXPECT_EQ(channel::merge_channel(0, a), REC_000);
    channel::Fields b;
    b.freq = "439.7250";
    // The code follows the last two digits of the frequency, 00, 25, 50 and 75 being 1 to 4. Here
    // 439.7250 ends in 50, hence 3.
    b.freq_select = 3;
    b.offset = "05.0000";
    b.shift_select = 2;
    b.ctcss_select = 3;
    b.step_select = 6;
    EXPECT_EQ(channel::merge_channel(5, b), REC_005);
}

// Every setting line, with the number of codes of its list.
struct SettingCodes {
    // A pointer to member lets one loop set any of the settings by s.*field.
    std::int16_t program::Settings::*field;
    // Codes run from 1 to this number, both included; 0 is not a code.
    int codes;
};
// A new setting line needs a row here to be covered. The starting memory is absent because it is a
// number and not a word from a list; it has its own loop below.
const SettingCodes setting_codes[] = {
    {&program::Settings::lcd_display, 2}, {&program::Settings::disp_mode, 3}, {&program::Settings::ifreq, 2},
    {&program::Settings::hetero, 2},      {&program::Settings::apo, 5},       {&program::Settings::funclock, 2},
    {&program::Settings::tbst, 4},        {&program::Settings::beep, 2},      {&program::Settings::lamp, 2},
    {&program::Settings::bell, 2},        {&program::Settings::power, 2},     {&program::Settings::calltbst, 2},
    {&program::Settings::endp, 2},
};

// Writes s and table as text, reads that back and returns the settings for the caller to compare;
// the table is compared here. The checks use EXPECT because an ASSERT returns without a value and
// so does not compile in a function that returns one.
program::Settings round_trip(const program::Settings& s, const std::array<std::string, channel::CHANNELS>& table)
{
    file::Loaded back = file::read_eep(file::eep_text(table, s));
    EXPECT_TRUE(back.ok()) << (back.errors.empty() ? "" : back.errors[0].text);
    EXPECT_EQ(back.document.channels, table);
    program::Settings out = s;  // bs and expansion as they were
    file::apply_staging(back.staging, out);
    return out;
}

TEST(EepFormat, EverySettingCodeAndStartingMemoryComeBack)
{
    const auto table = blank_table();
    for (const SettingCodes& sc : setting_codes) {
        for (int code = 1; code <= sc.codes; ++code) {
            program::Settings s;
            s.*sc.field = static_cast<std::int16_t>(code);
            // A neighbour that differs from the default, so a line read into
            // the wrong setting shows.
            s.apo = sc.field == &program::Settings::apo ? s.apo : 4;
            EXPECT_EQ(round_trip(s, table), s) << "code " << code;
        }
    }
    // last_mem is the channel number plus one, so 1 to 244 stand for channels 0 to 243, and the
    // text of the file shows the lower number.
    for (int last = 1; last <= 244; ++last) {
        program::Settings s;
        s.last_mem = static_cast<std::int16_t>(last);
        EXPECT_EQ(round_trip(s, table).last_mem, last);
    }
}

TEST(EepFormat, AFullTableComesBackRecordForRecord)
{
    // Frequencies on both rasters, all four fine digits, every shift, tone,
    // CTCSS mode and step.
    const std::uint16_t khz[] = {0, 50, 125, 250, 1250, 3375, 5000, 9950};
    // Channels skipped by the loop keep their blank record, so the comparison also covers gaps
    // between the written lines.
    auto table = blank_table();
    // The fields cycle with different periods, so that neighbouring records differ. For n = 5 the
    // frequency is 415.3375 with fine code 4, shift 3, offset 05.0000, CTCSS 3, tones 6 and 26,
    // and step 6.
    for (int n = 0; n < channel::CHANNELS; ++n) {
        if (n % 7 == 3) continue;  // leave some blank
        channel::Fields f;
        char text[16];
        std::uint16_t k = khz[n % 8];
        // The whole part stays within 410 to 489, so an offset of 5 either way lands between 405
        // and 495. Near the edge the reader would refuse the pair, as it does for 499.9500 with
        // +05.0000. The fraction is padded to four digits, so 50 becomes .0050.
        std::snprintf(text, sizeof text, "%03d.%04u", 410 + n % 80, static_cast<unsigned>(k));
        f.freq = text;
        // Must agree with the digits printed above: 3375 % 100 is 75, and 75 / 25 + 1 gives 4.
        f.freq_select = 1 + (k % 100) / 25;
        f.shift_select = 1 + n % 3;
        f.offset = n % 2 ? "05.0000" : "00.1250";
        // The same rule for the offset: 05.0000 ends in 00 and takes code 1, 00.1250 ends in 50
        // and takes code 3.
        f.offset_select = n % 2 ? 1 : 3;
        f.ctcss_select = 1 + n % 3;
        f.tsq_select = 1 + n % 38;
        f.enc_select = 1 + (n * 5) % 38;
        f.step_select = 1 + n % 8;
        table[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
    program::Settings s;
    EXPECT_EQ(round_trip(s, table), s);
}

// Values below the list are treated like those above it: 0 and -3 do not become the first word,
// they become the last. Reading the text back therefore gives the size of the list, such as 5 for
// an apo of 7.
TEST(EepFormat, CodesOutsideTheirListAreWrittenAsTheLastWord)
{
    program::Settings s;
    s.apo = 7;
    s.disp_mode = 0;
    s.tbst = -3;
    s.lamp = 9;
    std::string text = file::eep_text(blank_table(), s);
    // The line end is part of the search, so nothing may follow the value word.
    EXPECT_NE(text.find("Auto Power Off: 120min\r\n"), std::string::npos);
    EXPECT_NE(text.find("Display mode: CALL\r\n"), std::string::npos);
    EXPECT_NE(text.find("Tone Burst: 2100\r\n"), std::string::npos);
    EXPECT_NE(text.find("Lamp mode: Hold\r\n"), std::string::npos);
    program::Settings back = loaded_into(file::read_eep(text).staging);
    EXPECT_EQ(back.apo, 5);
    EXPECT_EQ(back.disp_mode, 3);
    EXPECT_EQ(back.tbst, 4);
    EXPECT_EQ(back.lamp, 2);
}

// A radio may hold a starting memory that is no channel; the file keeps the
// last channel for it, as it keeps a code outside a list as the list's last
// word, so that the reader takes every file the writer writes.
TEST(EepFormat, AStartingMemoryOutsideTheTableIsSavedAsTheLastChannel)
{
    // 0 and 245 are the nearest values on either side of the valid range 1 to 244.
    for (std::int16_t last_mem : {0, 245, 256, -3}) {
        program::Settings s;
        s.last_mem = last_mem;
        std::string text = file::eep_text(blank_table(), s);
        // The leading line end makes sure the text starts a line. 243 in the file is 244 in
        // last_mem, as the reading below confirms.
        EXPECT_NE(text.find("\r\nStarting memory number: 243 ch\r\n"), std::string::npos) << last_mem;
        file::Loaded back = file::read_eep(text);
        EXPECT_TRUE(back.ok()) << last_mem;
        EXPECT_EQ(loaded_into(back.staging).last_mem, 244) << last_mem;
    }
}

// Files the reader takes, with what they give.
struct Accepted {
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* what;
    std::string text;
    // Runs only after the read has been found without errors.
    std::function<void(const file::Loaded&)> check;
};

// Shows how tolerant the reader is. A value word matches as a prefix, so "Beep: one" counts as
// "on", and text after the word or after a full record is dropped. Records are optional: 17 lines,
// up to the column header, make a valid file with a blank table.
TEST(EepFormat, FilesTheReaderAccepts)
{
    // Rows capture this by reference, so it has to be declared before the table and outlive it.
    auto settings_of = [](const file::Loaded& l) { return loaded_into(l.staging); };
    const Accepted rows[] = {
        {"LF-only lines load like CR LF", join(example_lines(), "\n"),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels, file::read_eep(join(example_lines())).document.channels); }},
        {"only the value word's own length counts", join(with_line(9, "Beep: one")),
         [&](const file::Loaded& l) { EXPECT_EQ(settings_of(l).beep, 1); }},
        {"text after a value word", join(with_line(2, "Display mode: Memory and more")),
         [&](const file::Loaded& l) { EXPECT_EQ(settings_of(l).disp_mode, 2); }},
        {"any content on lines 5 and 16", [&] {
             auto lines = with_line(5, "anything");
             lines[15] = "at all";
             return join(lines);
         }(),
         [](const file::Loaded& l) { EXPECT_TRUE(l.ok()); }},
        {"a letter for the starting memory gives channel 0", join(with_line(15, "Starting memory number: x ch")),
         [&](const file::Loaded& l) { EXPECT_EQ(settings_of(l).last_mem, 1); }},
        {"starting memory 243", join(with_line(15, "Starting memory number: 243 ch")),
         [&](const file::Loaded& l) { EXPECT_EQ(settings_of(l).last_mem, 244); }},
        {"17 lines are an empty table", join(first_lines(17)),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels, blank_table()); }},
        {"the last line without its line end", join(example_lines()).substr(0, join(example_lines()).size() - 2),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[5], REC_005); }},
        {"TSQ None loads as tone code 1", join(with_line(19, rec_with(41, "None ", REC_005))),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[5], rec_with(41, " 67.0", REC_005)); }},
        {"extra text after the record is not kept", join(with_line(18, REC_000 + "junk")),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[0], REC_000); }},
        {"channel 243", join(with_line(19, rec_with(1, "243", REC_005))),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[243], rec_with(1, "243", REC_005)); }},
    };
    for (const Accepted& row : rows) {
        SCOPED_TRACE(row.what);
        file::Loaded l = file::read_eep(row.text);
        ASSERT_TRUE(l.ok()) << l.errors[0].text;
        row.check(l);
    }
}

// A line yields at most 79 characters, and the rest is skipped up to the line end instead of being
// returned as a further line. A CR directly before the LF goes away, while one inside a line
// stays, as in "b\rc". Five pieces of text must therefore give five lines, the empty one included.
TEST(EepFormat, EachLineIsOneLineWhateverItsLength)
{
    std::string text = std::string(100, 'a') + "\r\nb\rc\r\n\n" + std::string(79, 'z') + "\n" + std::string(200, 'y');
    file::LineReader in(text);
    std::vector<std::string> lines;
    for (std::string p; in.next(p);) lines.push_back(p);
    // The first 79 characters of each, then its line end when it has one.
    std::vector<std::string> want = {std::string(79, 'a') + "\n", "b\rc\n", "\n", std::string(79, 'z') + "\n",
                                     std::string(79, 'y')};
    EXPECT_EQ(lines, want);
    // The reader's messages take their line numbers from this counter, so it must count the
    // overlong lines once each.
    EXPECT_EQ(in.line, 5);
}

// Hand-edited files: trailing blanks, and lines that run past 79 characters.
TEST(EepFormat, TrailingBlanksAndLongLinesAreTakenAndNamedByTheirOwnLine)
{
    // Long enough to push a short line over the limit: "LCD Display: Channel" has 20 characters
    // and becomes 80.
    const std::string blanks(60, ' ');
    auto all_lines_with = [](const std::string& tail) {
        std::vector<std::string> lines = example_lines();
        for (std::string& l : lines)
            if (!l.empty()) l += tail;
        return lines;
    };
    struct Taken {
        const char* what;
        std::vector<std::string> lines;
        std::function<void(const file::Loaded&)> check;
    };
    const Taken rows[] = {
        {"a long line 1", with_line(1, "LCD Display: Channel" + blanks),
         [](const file::Loaded& l) { EXPECT_EQ(loaded_into(l.staging).lcd_display, 2); }},
        {"trailing blanks on the starting memory", with_line(15, "Starting memory number: 12 ch   "),
         [](const file::Loaded& l) { EXPECT_EQ(loaded_into(l.staging).last_mem, 13); }},
        {"a tab before the line end of the starting memory", with_line(15, "Starting memory number: 12 ch\t"),
         [](const file::Loaded& l) { EXPECT_EQ(loaded_into(l.staging).last_mem, 13); }},
        {"a long starting memory line", with_line(15, "Starting memory number: 7 ch" + blanks),
         [](const file::Loaded& l) { EXPECT_EQ(loaded_into(l.staging).last_mem, 8); }},
        {"blanks on every line", all_lines_with("  "),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[5], REC_005); }},
        {"every line past 79 characters", all_lines_with(blanks + blanks),
         [](const file::Loaded& l) { EXPECT_EQ(l.document.channels[5], REC_005); }},
    };
    for (const Taken& row : rows) {
        SCOPED_TRACE(row.what);
        // Both line ends are tried because the blanks then stand before a CR in one case and
        // directly before the LF in the other.
        for (const char* end : {"\r\n", "\n"}) {
            file::Loaded l = file::read_eep(join(row.lines, end));
            ASSERT_TRUE(l.ok()) << l.errors[0].text;
            row.check(l);
        }
    }

    // A fault after a long line is named at its own line, not one further on.
    struct Named {
        std::vector<std::string> lines;
        std::vector<Message> errors;
    };
    const Named named[] = {
        {with_line(2, "Display mode: MR" + blanks), {{"Bad \"Display mode\" format: Line2", 2}, {NOT_EEP, 0}}},
        {[&] {
             auto lines = with_line(1, "LCD Display: Frequency" + blanks + blanks);
             lines[6] = "Key Lock: OFF";
             return lines;
         }(),
         {{"Bad \"Key Lock\" format: Line7", 7}, {NOT_DTMF, 0}}},
        {[&] {
             auto lines = all_lines_with(blanks);
             lines.push_back(rec_with(57, "12.6", rec_with(1, "009")) + blanks);
             return lines;
         }(),
         {{"Bad step; Line 20", 20}}},
    };
    for (const Named& row : named) {
        SCOPED_TRACE(row.errors[0].text);
        EXPECT_EQ(file::read_eep(join(row.lines)).errors, row.errors);
    }
}

TEST_F(EepFile, AFailedReadIsReportedAndNotTakenForTheEnd)
{
    // Reading a directory as a stream fails at once.
    std::FILE* fp = std::fopen(".", "r");
    // Without a stream there is nothing to read from, so the test stops here.
    ASSERT_NE(fp, nullptr);
    file::LineReader in(fp);
    file::Loaded l = file::read_eep(in);
    std::fclose(fp);
    // The size is asserted before errors[0] is used.
    ASSERT_EQ(l.errors.size(), 1u);
    EXPECT_EQ(l.errors[0], file::Message("Cannot Read File", 0, "Is a directory"));
}

// A refused file and the messages it gives, in order; line 0 for none.
struct Refused {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Message> errors;
};

// Messages for a bad line among 1 to 4: first the line itself, then the closing one.
std::vector<Message> head(const char* keyword, int line)
{
    return {{text::format("Bad \"%s\" format: Line%d", keyword, line), line}, {NOT_EEP, 0}};
}
std::vector<Message> user(const char* keyword, int line)
{
    return {{text::format("Bad \"%s\" format: Line%d", keyword, line), line}, {NOT_DTMF, 0}};
}
// A bad channel line gives one message. The format must hold a single %d, which takes the line
// number.
std::vector<Message> chan(const char* format, int line) { return {{text::format(format, line), line}}; }

// Works on its own copy of lines, so a row of the shared table is not altered when lines_of
// extends it.
std::vector<std::string> plus(std::vector<std::string> lines, const std::string& more)
{
    lines.push_back(more);
    return lines;
}

const std::vector<Refused>& refused_files()
{
    // Built at the first call and then kept, so the reference that is returned stays valid for
    // both tests.
    static const std::vector<Refused> rows = {
        {"empty file", {}, head("LCD Display", 1)},
        {"LCD no keyword", with_line(1, "LCD display: Frequency"), head("LCD Display", 1)},
        {"LCD no value", with_line(1, "LCD Display: frequency"), head("LCD Display", 1)},
        {"display mode no keyword", with_line(2, "Display Mode: VFO"), head("Display mode", 2)},
        {"display mode no value", with_line(2, "Display mode: MR"), head("Display mode", 2)},
        {"IF no keyword", with_line(3, "IF Frequency:21.7"), head("IF Frequency", 3)},
        {"IF no value", with_line(3, "IF Frequency: 21,7"), head("IF Frequency", 3)},
        {"heterodyne no keyword", with_line(4, "Heterodyne:  Lower"), head("Heterodyne", 4)},
        {"heterodyne no value", with_line(4, "Heterodyne: lower"), head("Heterodyne", 4)},
        {"ends after line 3", first_lines(3), head("Heterodyne", 4)},
        {"ends after line 4", first_lines(4), {{"Bad format: 5", 5}, {NOT_EEP, 0}}},
        {"APO no keyword", with_line(6, "Auto Power off: off"), user("Auto Power Off", 6)},
        {"APO no value", with_line(6, "Auto Power Off: 15min"), user("Auto Power Off", 6)},
        {"ends after line 5", first_lines(5), user("Auto Power Off", 6)},
        {"key lock no keyword", with_line(7, "Keylock: off"), user("Key Lock", 7)},
        {"key lock no value", with_line(7, "Key Lock: OFF"), user("Key Lock", 7)},
        {"tone burst no keyword", with_line(8, "Tone burst: 1750"), user("Tone Burst", 8)},
        {"tone burst no value", with_line(8, "Tone Burst: 1800"), user("Tone Burst", 8)},
        {"beep keyword in lower case", with_line(9, "beep: on"), user("Beep", 9)},
        {"beep no value", with_line(9, "Beep: yes"), user("Beep", 9)},
        {"lamp no keyword", with_line(10, "Lamp Mode: Hold"), user("Lamp mode", 10)},
        {"lamp no value", with_line(10, "Lamp mode: 5 sec timer"), user("Lamp mode", 10)},
        {"bell no keyword", with_line(11, "Bell:off"), user("Bell", 11)},
        {"bell no value", with_line(11, "Bell: of"), user("Bell", 11)},
        {"power no keyword", with_line(12, "power: High"), user("Power", 12)},
        {"power no value", with_line(12, "Power: Hi"), user("Power", 12)},
        {"call/tone burst no keyword", with_line(13, "Call/Tone Burst: CALL"), user("CALL/Tone Burst", 13)},
        {"call/tone burst no value", with_line(13, "CALL/Tone Burst: Call"), user("Call/Tone Burst", 13)},
        {"ends after line 12", first_lines(12), user("CALL/Tone Burst", 13)},
        {"courtesy beep no keyword", with_line(14, "Courtesy beep: on"), user("Courtesy Beep", 14)},
        {"courtesy beep no value", with_line(14, "Courtesy Beep: 1"), user("Courtesy Beep", 14)},
        {"starting memory no keyword", with_line(15, "Starting Memory number: 0 ch"),
         user("Starting memory number", 15)},
        {"starting memory minus one", with_line(15, "Starting memory number: -1 ch"),
         user("Starting memory number", 15)},
        {"starting memory 244", with_line(15, "Starting memory number: 244 ch"), user("Starting memory number", 15)},
        {"starting memory 7 alone", with_line(15, "Starting memory number: 7"), user("Starting memory number", 15)},
        {"starting memory rest too long", with_line(15, "Starting memory number: 0    ch"),
         user("Starting memory number", 15)},
        {"ends after line 14", first_lines(14), user("Starting memory number", 15)},
        {"ends after line 15", first_lines(15), {{NOT_DTMF, 0}}},
        {"ends after line 16", first_lines(16), {{"Bad channel topic format: Line17", 17}, {NOT_DTMF, 0}}},
        {"no column header", with_line(17, HEADER.substr(1)), {{"Bad channel topic format: Line17", 17}, {NOT_DTMF, 0}}},
        {"channel number not digits", with_line(18, rec_with(1, "0a0")), chan("Bad Channel Number; Line %d", 18)},
        {"channels out of sequence", plus(first_lines(17), REC_005) /* then 003 */, {}},
        {"channel 005 twice", with_line(18, REC_005), chan("Channels Found Out Of Sequence; Line %d", 19)},
        {"channel 244", with_line(18, rec_with(1, "244")), chan("Channel Number Found Greater Than 243; Line %d", 18)},
        {"empty last line", plus(example_lines(), ""), chan("Bad Channel Number; Line %d", 20)},
        {"blank record", with_line(18, rec_with(10, "        ")), chan("Bad Frequency; Line %d", 18)},
        {"record cut short", with_line(18, " 000 ch"), chan("Bad Frequency; Line %d", 18)},
        {"frequency without point", with_line(18, rec_with(10, "433,5000")), chan("Bad Frequency; Line %d", 18)},
        {"frequency fine digits", with_line(18, rec_with(10, "433.5010")), chan("Bad Frequency; Line %d", 18)},
        {"frequency below the band", with_line(18, rec_with(10, "399.5000")), chan("Illegal Frequency; Line %d", 18)},
        {"frequency off the raster", with_line(18, rec_with(10, "433.5025")), chan("Illegal Frequency; Line %d", 18)},
        {"offset not digits", with_line(18, rec_with(23, "0x.0000")), chan("Bad Offset; Line %d", 18)},
        {"offset fine digits", with_line(18, rec_with(23, "00.0010")), chan("Bad Offset; Line %d", 18)},
        {"offset beyond the band", with_line(18, rec_with(22, "+05.0000", rec_with(10, "499.9500"))),
         chan("Illegal Frequency/Offset Combination; Line %d", 18)},
        {"bad shift with no offset", with_line(18, rec_with(22, "*")), chan("Bad shift; Line %d", 18)},
        {"bad shift before the combination", with_line(18, rec_with(22, "*05.0000", rec_with(10, "499.9500"))),
         chan("Bad shift; Line %d", 18)},
        {"bad shift on the band's top", with_line(18, rec_with(22, "*00.0050", rec_with(10, "499.9950"))),
         chan("Bad shift; Line %d", 18)},
        {"bad CTCSS", with_line(18, rec_with(33, "none")), chan("Bad CTCSS; Line %d", 18)},
        {"bad tsq", with_line(18, rec_with(41, " 67.1")), chan("Bad tsq; Line %d", 18)},
        {"bad enc", with_line(18, rec_with(49, " 67.1")), chan("Bad enc; Line %d", 18)},
        {"bad step", with_line(18, rec_with(57, "12.6")), chan("Bad step; Line %d", 18)},
        {"bad step on the second channel", with_line(19, rec_with(57, "5,0 ", REC_005)), chan("Bad step; Line %d", 19)},
    };
    return rows;
}

// The out-of-sequence row gets its second line here, to keep the table flat.
std::vector<std::string> lines_of(const Refused& r)
{
    // The row is found by its label, so a new wording has to be changed here and in errors_of as
    // well.
    if (std::string(r.what) == "channels out of sequence") return plus(r.lines, rec_with(1, "003"));
    return r.lines;
}
std::vector<Message> errors_of(const Refused& r)
{
    if (std::string(r.what) == "channels out of sequence")
        return chan("Channels Found Out Of Sequence; Line %d", 19);
    return r.errors;
}

TEST(EepFormat, RefusedFilesGiveTheirMessagesInOrder)
{
    for (const Refused& row : refused_files()) {
        SCOPED_TRACE(row.what);
        for (const char* end : {"\r\n", "\n"}) {
            file::Loaded l = file::read_eep(join(lines_of(row), end));
            EXPECT_EQ(l.errors, errors_of(row));
        }
    }
}

// The table is the one thing lost: it ends up blank, while the settings, the file name and the
// saved mark are as expected for a document that was not replaced.
TEST_F(EepFile, OpeningARefusedFileShowsEachMessageAndChangesNothingButTheTable)
{
    for (const Refused& row : refused_files()) {
        SCOPED_TRACE(row.what);
        // A new session for each row, so nothing left by the row before can make this one pass.
        session = menu::Session{};
        session.doc.filename = "OLD.EEP";
        session.doc.settings.apo = 3;
        session.doc.settings.lcd_display = 2;
        session.doc.settings.last_mem = 100;
        const program::Settings before = session.doc.settings;
        // Makes the table non-blank beforehand; otherwise the check for a blank table would prove
        // nothing.
        session.doc.channels[7] = rec_with(1, "007");
        write_bytes("BAD.EEP", join(lines_of(row)));

        std::vector<std::string> shown;
        // Queues one step per expected message: copy the screen while the panel is up, then press
        // ESC to close it. This has to be set up before open_file, which takes its keys from the
        // script.
        for (std::size_t i = 0; i < errors_of(row).size(); ++i) {
            term.then([&shown] {
                std::string text;
                // Rows are joined with a newline, so a message is found only if it stands whole
                // within one row.
                for (int r = 0; r < ui::ROWS; ++r) text += ui::row_text(r) + "\n";
                shown.push_back(text);
            }).push(ui::key::ESC);
        }
        EXPECT_EQ(dialogs::open_file(session.doc, session.clip, session.view, std::string("BAD.EEP")), 0);
        // Steps left over mean that fewer panels came up than there are messages.
        EXPECT_TRUE(term.script_empty()) << "fewer panels than messages";
        // Has to hold before the loop below, which indexes both lists by the same i.
        ASSERT_EQ(shown.size(), errors_of(row).size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NE(shown[i].find("ERROR"), std::string::npos);
            EXPECT_NE(shown[i].find(errors_of(row)[i].text), std::string::npos) << errors_of(row)[i].text;
        }
        EXPECT_EQ(channel::is_blank_channel_list(session.doc.channels), 1);
        EXPECT_EQ(session.doc.settings, before);
        EXPECT_EQ(session.doc.filename, "OLD.EEP");
        EXPECT_EQ(session.doc.is_saved, 1);
    }
}

}  // namespace

namespace {

// Damaged copies of the example: whatever the reader makes of them, a
// refused file leaves nothing behind, and an accepted one saves and loads
// again unchanged.
TEST(EepFormat, DamagedFilesAreRefusedWholeOrReadConsistently)
{
    // A fixed seed gives the same 3000 texts in each run, so a failure can be repeated. The
    // numbers are reduced with % because the results of the library's distributions may differ
    // between implementations.
    std::mt19937 rng(1234);
    const std::string base = test::join(test::example_lines());
    // Bytes that matter to the format: line ends, digits, signs, the column separator and a NUL.
    // The list is an array of characters and not a string, so sizeof is exactly the number of
    // choices.
    const char bytes[] = {'\r', '\n', ' ', '0', '5', '9', '.', '-', '+', 'x', '\xB3', '\0'};
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = base;
        int edits = 1 + static_cast<int>(rng() % 3);
        // Stops when the text is empty, since the % by its size below would divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = rng() % text.size();
            char c = bytes[rng() % sizeof bytes];
            switch (rng() % 3) {
            // May put back the byte that was already there, so some copies are undamaged.
            case 0: text[at] = c; break;
            case 1: text.insert(at, 1, c); break;
            default: text.erase(at, 1); break;
            }
        }
        file::Loaded l = file::read_eep(text);
        // A refused read must not hand over the channels or settings it had taken before the
        // fault.
        if (!l.ok()) {
            ASSERT_EQ(l.document.channels, blank_table()) << text;
            ASSERT_EQ(l.staging, file::Staging{});
            continue;
        }
        ++accepted;
        program::Settings s = loaded_into(l.staging);
        // The accepted text itself need not come back, as it may hold trailing junk that is
        // dropped. What is compared is the meaning: the rewritten text must give the same channels
        // and staging.
        file::Loaded again = file::read_eep(file::eep_text(l.document.channels, s));
        ASSERT_TRUE(again.ok()) << text;
        ASSERT_EQ(again.document.channels, l.document.channels);
        ASSERT_EQ(again.staging, l.staging);
    }
    // Guards against a run in which each copy is refused and the second half of the loop is never
    // reached.
    EXPECT_GT(accepted, 0);  // some damage (lines 5 and 16, trailing text) is harmless
}

}  // namespace
