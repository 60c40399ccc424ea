// The CSV channel format: rows refused with their reasons, tone modes both
// ways, old and new headers, line ends, and export then import.
#include <gtest/gtest.h>

#include <string>

#include "channel/record.h"
#include "file/csv.h"
#include "file/eep_text.h"

namespace file {
// GoogleTest finds PrintTo through the argument's type, so it has to sit in namespace file beside
// CsvRefusal; in the unnamed namespace below it would not be found. With it, a failed comparison
// shows the line number and the reason instead of raw bytes.
void PrintTo(const CsvRefusal& r, std::ostream* os) { *os << refusal_text(r); }
}  // namespace file

namespace {

// The common 21 columns; export leaves out Power.
const std::string HEADER20 =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
// Power sits between Skip and Comment, so Comment and the columns after it stand one place further
// right than in HEADER20. The 21 values of row() and mode_row() follow exactly this order.
const std::string HEADER21 =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
// RxDtcsCode, CrossMode, Power and DVCODE are absent here, so rows under this header are written
// out by hand in the tests instead of with row().
const std::string HEADER17 =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
    "Comment,URCALL,RPT1CALL,RPT2CALL";

// A 21-column row with the fields a test cares about.
std::string row(const std::string& loc, const std::string& freq, const std::string& duplex = "",
                const std::string& offset = "0.000000", const std::string& tone = "",
                const std::string& rtone = "88.5", const std::string& ctone = "88.5",
                const std::string& cross = "Tone->Tone", const std::string& step = "12.50")
{
    // Arguments are pasted in unquoted: a comma inside one would shift the columns after it, and a
    // test that wants a quoted value passes the quotes itself. Name, Power and Comment hold
    // values, which is why summaries of these rows end in "not kept: Name, Comment, Power".
    return loc + ",NAME," + freq + "," + duplex + "," + offset + "," + tone + "," + rtone + "," + ctone +
           ",023,NN,023," + cross + ",FM," + step + ",,5.0W,a comment,,,,";
}

// A row on 450 MHz in mode.
std::string mode_row(const std::string& loc, const std::string& mode)
{
    // Frequency, tones and step are all valid here, so a refusal can come from the mode or the
    // location alone.
    return loc + ",NAME,450.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + mode + ",12.50,,5.0W,a comment,,,,";
}

// Packs codes into the fixed-column text the importer has to produce, so that a test compares the
// whole record, including columns it is not about.
std::string record(int number, channel::Fields f) { return channel::merge_channel(number, f); }

using test::fields;

TEST(CsvImport, RowsTheRadioCannotHoldAreRefusedWithTheirReason)
{
    // A frequency must be a whole multiple of 5 or 12.5 kHz: 450.002500 MHz is 450002.5 kHz, which
    // neither divides. A split is judged by the distance between its two frequencies, so
    // 450.012500 to 450.005000 is refused although both sit on a raster, because 7.5 kHz does not.
    // An offset over the limit is reported as that even when it is off the raster too, as
    // 99.998000 is.
    struct Case {
        // Values are judged as written, not rounded to fit: 88.55 does not pass for 88.5, a
        // seventh decimal is not dropped, and nfm is not NFM. A Location with too many digits is
        // refused as no channel number instead of wrapping round to some channel.
        std::string row;
        // The reason stands without its line number; refusal_text() puts that in front.
        std::string reason;
    } cases[] = {
        {row("5", "520.000000"), "frequency 520.000000 MHz is out of band (400-499.995 MHz)"},
        {row("5", "399.995000"), "frequency 399.995000 MHz is out of band (400-499.995 MHz)"},
        {row("5", "146.520000"), "frequency 146.520000 MHz is out of band (400-499.995 MHz)"},
        {row("5", "450.002500"), "frequency 450.002500 MHz is off the 5/12.5 kHz raster"},
        {row("5", "450.000010"), "frequency 450.000010 MHz is off the 5/12.5 kHz raster"},
        {row("5", "499.997500"), "frequency 499.997500 MHz is off the 5/12.5 kHz raster"},
        {row("5", "450.0000001"), "frequency \"450.0000001\" is not in MHz with up to 6 decimals"},
        {row("5", "four fifty"), "frequency \"four fifty\" is not in MHz with up to 6 decimals"},
        {row("5", ""), "frequency \"\" is not in MHz with up to 6 decimals"},
        {row("5", "450.000000", "+", "100.000000"), "offset 100.000000 MHz is over 99.9975 MHz"},
        {row("5", "450.000000", "+", "99.998000"), "offset 99.998000 MHz is over 99.9975 MHz"},
        {row("5", "450.000000", "+", "5.002500"), "offset 5.002500 MHz is off the 5/12.5 kHz raster"},
        {row("5", "450.000000", "+", "-5"), "offset \"-5\" is not in MHz with up to 6 decimals"},
        {row("5", "499.950000", "+", "5.000000"), "frequency 499.950000 MHz + offset 5.000000 MHz is out of band"},
        {row("5", "400.000000", "-", "0.005000"), "frequency 400.000000 MHz - offset 0.005000 MHz is out of band"},
        {row("5", "450.000000", "split", "520.000000"),
         "duplex \"split\": transmit frequency 520.000000 MHz is out of band (400-499.995 MHz), so the radio cannot "
         "hold it as a shift"},
        {row("5", "450.000000", "split", "399.995000"),
         "duplex \"split\": transmit frequency 399.995000 MHz is out of band (400-499.995 MHz), so the radio cannot "
         "hold it as a shift"},
        {row("5", "450.000000", "split", "145.500000"),
         "duplex \"split\": transmit frequency 145.500000 MHz is out of band (400-499.995 MHz), so the radio cannot "
         "hold it as a shift"},
        {row("5", "450.000000", "split", "455.002500"),
         "duplex \"split\": transmit frequency 455.002500 MHz is 5.002500 MHz away, an offset off the 5/12.5 kHz "
         "raster"},
        {row("5", "450.012500", "split", "450.005000"),
         "duplex \"split\": transmit frequency 450.005000 MHz is 0.007500 MHz away, an offset off the 5/12.5 kHz "
         "raster"},
        {row("5", "450.000000", "split", ""),
         "duplex \"split\": transmit frequency \"\" (the Offset column) is not in MHz with up to 6 decimals"},
        {row("5", "450.000000", "off"),
         "duplex \"off\" is not held by this radio (only \"\", \"+\", \"-\" and \"split\")"},
        {row("5", "450.000000", "", "0", "DTCS"),
         "tone mode \"DTCS\" is not held by this radio (only Tone, TSQL and Cross Tone->Tone)"},
        {row("5", "450.000000", "", "0", "TSQL-R"),
         "tone mode \"TSQL-R\" is not held by this radio (only Tone, TSQL and Cross Tone->Tone)"},
        {row("5", "450.000000", "", "0", "Cross", "88.5", "88.5", "DTCS->Tone"),
         "cross mode \"DTCS->Tone\" is not held by this radio (only Tone->Tone)"},
        {row("5", "450.000000", "", "0", "Tone", "69.3"), "rToneFreq \"69.3\" Hz is not one of the radio's 38 tones"},
        {row("5", "450.000000", "", "0", "TSQL", "88.5", "254.1"),
         "cToneFreq \"254.1\" Hz is not one of the radio's 38 tones"},
        {row("5", "450.000000", "", "0", "Cross", "88.5", "88.55"),
         "cToneFreq \"88.55\" Hz is not one of the radio's 38 tones"},
        {row("5", "450.000000", "", "0", "", "88.5", "88.5", "Tone->Tone", "6.2.5"),
         "step \"6.2.5\" is not a number of kHz"},
        {row("5", "450.000000", "", "0", "", "88.5", "88.5", "Tone->Tone", "-5"), "step \"-5\" is not a number of kHz"},
        {mode_row("5", "AM"), "mode \"AM\" is not held by this radio (only FM and NFM)"},
        {mode_row("5", "DV"), "mode \"DV\" is not held by this radio (only FM and NFM)"},
        {mode_row("5", "WFM"), "mode \"WFM\" is not held by this radio (only FM and NFM)"},
        {mode_row("5", "nfm"), "mode \"nfm\" is not held by this radio (only FM and NFM)"},
        {row("244", "450.000000"), "Location 244 is past 243"},
        {row("99999999999999", "450.000000"), "Location \"99999999999999\" is not a channel number"},
        {row("-1", "450.000000"), "Location \"-1\" is not a channel number"},
        {row("1.5", "450.000000"), "Location \"1.5\" is not a channel number"},
        {row("", "450.000000"), "Location \"\" is not a channel number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("1", "450.000000") + "\n" + c.row + "\n");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.imported, 1);
        ASSERT_EQ(r.refused.size(), 1u);
        // The extra parentheses are needed: without them the macro would split the braces at their
        // comma and see three arguments.
        EXPECT_EQ(r.refused[0], (file::CsvRefusal{3, c.reason}));
        EXPECT_EQ(file::refusal_text(r.refused[0]), "Line 3: " + c.reason);
        EXPECT_FALSE(channel::is_blank_record(r.records[1]));
        // Cases about Location have no channel of their own to look at. For those that name
        // channel 5, its record must still be blank, so nothing of a half-read row stays in the
        // table.
        if (c.row.starts_with("5,")) {
            EXPECT_TRUE(channel::is_blank_record(r.records[5]));
        }
    }
}

TEST(CsvImport, ASecondRowForAChannelIsRefusedAndTheFirstKept)
{
    file::CsvImport r = file::read_csv(HEADER21 + "\r\n" + row("7", "450.000000") + "\r\n" + row("8", "451.000000") +
                                       "\r\n" + row("007", "452.000000") + "\r\n");
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0], (file::CsvRefusal{4, "channel 7 is already given on line 2"}));
    // The record's frequency starts at column 10 and is 8 characters long. 450.0000 rather than
    // 452.0000 shows that the later row did not overwrite the earlier one.
    EXPECT_EQ(r.records[7].substr(10, 8), "450.0000");
    // Comment is listed before Power although Power comes first in the header, so the list does
    // not follow the order of the file's columns.
    EXPECT_EQ(file::import_summary(r), "2 rows imported, 1 refused; not kept: Name, Comment, Power");
}

// Each tone mode: the CSV fields and the record's CTCSS, TSQ and ENC columns.
struct ToneCase {
    // rtone belongs to the ENC column and ctone to TSQ, the reverse of the order in which the
    // codes below are listed.
    std::string tone, rtone, ctone;
    // ctcss is 1 for no tone, 2 for encode and 3 for tone squelch. tsq and enc are positions,
    // counted from 1, in the radio's list of 38 tones: 1 is 67.0, 8 is 88.5, 12 is 100.0, 18 is
    // 123.0 and 38 is 250.3.
    int ctcss, tsq, enc;
};
// Cross with two equal tones gives the codes 3, 38, 38, just what TSQL at 250.3 would give, so the
// record cannot tell the two modes apart.
const ToneCase tone_cases[] = {
    {"", "100.0", "123.0", 1, 18, 12},       // no tone: both kept for the round trip
    {"Tone", "100.0", "88.5", 2, 8, 12},     // encode only: ENC = rToneFreq
    {"TSQL", "88.5", "88.5", 3, 8, 8},       // tone squelch: both = cToneFreq
    {"Cross", "100.0", "67.0", 3, 1, 12},    // Tone->Tone: ENC = rToneFreq, TSQ = cToneFreq
    {"Cross", "250.3", "250.3", 3, 38, 38},  // read back as TSQL, tested below
};

TEST(CsvImport, EachToneModeGivesItsCtcssAndTones)
{
    for (const ToneCase& c : tone_cases) {
        SCOPED_TRACE(c.tone + " " + c.rtone + " " + c.ctone);
        file::CsvImport r =
            file::read_csv(HEADER21 + "\n" + row("12", "450.125000", "", "0", c.tone, c.rtone, c.ctone) + "\n");
        // The condition guards the message: with no refusal there is no refused[0] to read, and
        // the cause is then in r.error.
        ASSERT_EQ(r.imported, 1) << (r.refused.empty() ? r.error : r.refused[0].reason);
        // The frequency ends in 50, and its fine digits 00, 25, 50 and 75 have the codes 1 to 4,
        // hence the 3 after it. The last 3 is the 12.5 kHz step that row() gives by default.
        EXPECT_EQ(r.records[12], record(12, fields("450.1250", 3, 1, "00.0000", 1, c.ctcss, c.tsq, c.enc, 3)));
    }
    // TSQL takes cToneFreq for both tones whatever rToneFreq holds, and a
    // tone the mode does not use may be any tone.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("1", "450.000000", "", "0", "TSQL", "69.3", "100.0") +
                                       "\n" + row("2", "450.000000", "", "0", "Tone", "100.0", "69.3") + "\n");
    ASSERT_EQ(r.imported, 2);
    // 69.3 is not one of the 38 tones, yet the row is taken because TSQL does not use rToneFreq;
    // 100.0 from cToneFreq gives code 12 in both columns.
    EXPECT_EQ(r.records[1], record(1, fields("450.0000", 1, 1, "00.0000", 1, 3, 12, 12, 3)));
    // Here the unlisted 69.3 is in cToneFreq, which Tone does not use. TSQ then gets code 8, the
    // spare 88.5, while ENC is 12 from rToneFreq.
    EXPECT_EQ(r.records[2], record(2, fields("450.0000", 1, 1, "00.0000", 1, 2, 8, 12, 3)));
}

TEST(CsvImport, OneToneColumnFilledServesBothTones)
{
    // The tone mode, rToneFreq and cToneFreq (one of them empty), and the
    // record's CTCSS, TSQ and ENC.
    const ToneCase cases[] = {
        {"Tone", "100.0", "", 2, 12, 12},
        {"Tone", "", "100.0", 2, 12, 12},
        {"TSQL", "100.0", "", 3, 12, 12},
        {"TSQL", "", "100.0", 3, 12, 12},
        {"Cross", "67.0", "", 3, 1, 1},
        {"Cross", "", "250.3", 3, 38, 38},
        {"", "123.0", "", 1, 18, 18},
        {"", "", "", 1, 8, 8},  // neither: the spare 88.5
    };
    for (const ToneCase& c : cases) {
        // Quotes around the tones keep an empty one visible in the trace.
        SCOPED_TRACE(c.tone + " '" + c.rtone + "' '" + c.ctone + "'");
        file::CsvImport r =
            file::read_csv(HEADER21 + "\n" + row("12", "450.125000", "", "0", c.tone, c.rtone, c.ctone) + "\n");
        ASSERT_EQ(r.imported, 1) << (r.refused.empty() ? r.error : r.refused[0].reason);
        // One filled column has to appear in both places: Cross with 67.0 in rToneFreq alone gives
        // TSQ 1 and ENC 1, where a fallback to the spare tone would have put 8 in TSQ.
        EXPECT_EQ(r.records[12], record(12, fields("450.1250", 3, 1, "00.0000", 1, c.ctcss, c.tsq, c.enc, 3)));
    }
    // Both empty where the mode needs a tone is still refused.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("1", "450.000000", "", "0", "TSQL", "", "") + "\n");
    ASSERT_EQ(r.refused.size(), 1u);
    // The reason names cToneFreq because that is the column TSQL takes its tone from.
    EXPECT_EQ(r.refused[0].reason, "cToneFreq \"\" Hz is not one of the radio's 38 tones");
}

TEST(CsvImport, ASplitWithBothFrequenciesInTheBandIsAShift)
{
    // Frequency, the transmit frequency in Offset, and the record's shift
    // and offset columns.
    struct Case {
        // With duplex "split" the Offset column holds a whole transmit frequency, not a distance.
        std::string freq, tx;
        // 1 is no shift, 2 is minus and 3 is plus, chosen by whether tx lies level with, below or
        // above freq.
        int shift;
        // The distance without its sign: 439.725 to 430.125 is 9.6 MHz down, so the shift is 2 and
        // the offset 09.6000.
        std::string offset;
        // The offset's last two digits as a code from 1 to 4: 99.9950 ends in 50 and gives 3,
        // 00.0125 ends in 25 and gives 2.
        int offset_select;
    } cases[] = {
        {"440.000000", "445.000000", 3, "05.0000", 1},
        {"439.725000", "430.125000", 2, "09.6000", 1},
        {"400.000000", "499.995000", 3, "99.9950", 3},  // the widest split the band allows
        {"499.995000", "400.000000", 2, "99.9950", 3},
        {"446.012500", "446.000000", 2, "00.0125", 2},
        {"446.012500", "446.012500", 1, "00.0000", 1},  // the same frequency: no shift
        {"446.0125", "456.0125", 3, "10.0000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq + " split " + c.tx);
        file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("3", c.freq, "split", c.tx) + "\n");
        ASSERT_EQ(r.imported, 1) << (r.refused.empty() ? r.error : r.refused[0].reason);
        // Turning a split into a shift loses nothing, so the user is not told of it.
        EXPECT_TRUE(r.warnings.empty());
        channel::Fields f;
        // Unpacks the record again, so that shift and offset can be checked apart from the tone
        // and step columns.
        channel::split_channel(r.records[3], f);
        EXPECT_EQ(f.shift_select, c.shift);
        EXPECT_EQ(f.offset, c.offset);
        EXPECT_EQ(f.offset_select, c.offset_select);
    }
    // Upper and lower case alike.
    EXPECT_EQ(file::read_csv(HEADER21 + "\n" + row("3", "440.000000", "Split", "445.000000") + "\n").records,
              file::read_csv(HEADER21 + "\n" + row("3", "440.000000", "+", "5.000000") + "\n").records);
}

TEST(CsvImport, EmptyMemoriesOfFrequencyZeroAreSkippedAndCounted)
{
    // Frequency 0 is looked at before the other fields. The second row for channel 1 is therefore
    // not reported as a repeat, and the row for channel 300 is refused neither for its location
    // nor for the "x" in Offset.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("0", "0.000000") + "\n" + row("1", "450.000000") +
                                       "\n" + row("1", "0") + "\n" + row("300", "0.000000", "split", "x") + "\n" +
                                       row("2", "0.0000001") + "\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(r.skipped, 3);
    // Not 0: a seventh decimal is no frequency.
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].line, 6);
    EXPECT_TRUE(channel::is_blank_record(r.records[0]));
    EXPECT_EQ(file::import_summary(r), "1 row imported, 1 refused, 3 skipped as empty (Frequency 0); not kept: Name, "
                                       "Comment, Power");
}

TEST(CsvImport, WithoutATStepColumnEachRowGetsTheSmallestStepItSitsOn)
{
    struct Case {
        std::string freq;
        // The expected step as the record spells it; an empty one marks a frequency that sits on
        // no raster. 439.987500 MHz is 439987.5 kHz, no multiple of 5 but 35199 times 12.5, so it
        // gets 12.5, while 439.990000 divides by 5 and gets 5.0.
        std::string step;
    } cases[] = {
        {"439.987500", "12.5"}, {"439.990000", "5.0"}, {"446.006250", ""}, {"400.000000", "5.0"},
        {"446.037500", "12.5"}, {"499.995000", "5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq);
        // Tone and mode columns are missing as well, and the row is still taken without a warning.
        file::CsvImport r = file::read_csv("Location,Frequency,Duplex,Offset\n7," + c.freq + ",,0\n");
        if (c.step.empty()) {  // off the raster: refused before its step
            EXPECT_EQ(r.refused.size(), 1u);
            continue;
        }
        ASSERT_EQ(r.imported, 1) << (r.refused.empty() ? r.error : r.refused[0].reason);
        EXPECT_TRUE(r.warnings.empty());
        // The comparison covers as many characters as the expected step has, so padding after a
        // shorter one such as 5.0 does not matter.
        EXPECT_EQ(r.records[7].substr(channel::COL_STEP, c.step.size()), c.step);
    }
}

TEST(CsvImport, RowsPlacedFromAChannelGoThereInFileOrder)
{
    // Of these five rows the one with frequency 0 is skipped and the one at 520 MHz refused, which
    // leaves three for the table. Location 50 appears twice and the last Location is empty;
    // neither matters once a first channel is given.
    std::string rows = row("50", "450.000000") + "\n" + row("7", "0") + "\n" + row("3", "520.000000") + "\n" +
                       row("50", "451.000000") + "\n" + row("", "452.000000") + "\n";
    // The second argument is the channel for the first row taken.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + rows, 240);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.refused.size(), 1u);  // out of band; Location is not looked at
    EXPECT_EQ(r.refused[0].line, 4);
    // The number inside the record has to be the new channel, not the file's Location. Since 240
    // to 242 are filled without a gap, skipped and refused rows use up no channel.
    for (int n : {240, 241, 242}) EXPECT_EQ(r.records[static_cast<std::size_t>(n)].substr(1, 3), std::to_string(n));
    // 451 MHz is the fourth data row but the second one taken, so it lands on the second channel.
    EXPECT_EQ(r.records[241].substr(10, 8), "451.0000");
    EXPECT_TRUE(channel::is_blank_record(r.records[243]));
    EXPECT_TRUE(channel::is_blank_record(r.records[50]));

    // No Location column is needed.
    EXPECT_EQ(file::read_csv("Frequency\n450\n451\n", 0).imported, 2);
    // Without a first channel the rows can be placed by Location alone, so a file lacking that
    // column is refused whole.
    EXPECT_FALSE(file::read_csv("Frequency\n450\n451\n").ok());

    // One row more than the channels from 241 on refuses the whole file.
    file::CsvImport past = file::read_csv(HEADER21 + "\n" + rows + row("9", "453.000000") + "\n", 241);
    // Four rows from 241 on would need channels 241 to 244. The count leaves out the skipped and
    // refused rows, and the check covers the whole file before a row is stored.
    EXPECT_EQ(past.error, "its 4 rows from channel 241 on would run past channel 243: 3 of them fit; nothing was "
                          "imported");
    // From 240 on the same four rows end exactly on channel 243, the last one there is.
    EXPECT_TRUE(file::read_csv(HEADER21 + "\n" + rows + row("9", "453.000000") + "\n", 240).ok());
}

TEST(CsvImport, NarrowFmAndStepsTheRadioLacksAreTakenWithAWarning)
{
    // TStep and the frequency, the step taken and the warning ("" for none).
    struct Case {
        // A missing step and an unsuitable one differ: the first becomes 5 kHz silently, the
        // second is replaced with a warning.
        std::string step, freq;
        // Position of the step in the radio's list: 1 is 5.0 kHz and 3 is 12.5 kHz. 446.025000 MHz
        // divides by both, so it gets the smaller, code 1; 446.012500 divides by 12.5 alone and
        // gets 3.
        int step_select;
        std::string warning;
    } cases[] = {
        {"12.50", "446.012500", 3, ""},
        {"5", "446.012500", 1, ""},  // a step the radio has is kept, fitting or not
        {"", "446.012500", 1, ""},   // none given: the edit dialog's 5 kHz
        {"6.25", "446.012500", 3,
         "step 6.25 kHz is not one of the radio's steps; 12.5 kHz taken, the smallest that 446.012500 MHz sits on"},
        {"6.25", "446.037500", 3,
         "step 6.25 kHz is not one of the radio's steps; 12.5 kHz taken, the smallest that 446.037500 MHz sits on"},
        {"6.25", "446.025000", 1,
         "step 6.25 kHz is not one of the radio's steps; 5.0 kHz taken, the smallest that 446.025000 MHz sits on"},
        {"2.5", "400.000000", 1,
         "step 2.5 kHz is not one of the radio's steps; 5.0 kHz taken, the smallest that 400.000000 MHz sits on"},
        {"100.00", "499.987500", 3,
         "step 100.00 kHz is not one of the radio's steps; 12.5 kHz taken, the smallest that 499.987500 MHz sits on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step + " " + c.freq);
        file::CsvImport r = file::read_csv(HEADER21 + "\n" + row("9", c.freq, "", "0", "", "88.5", "88.5", "Tone->Tone", c.step) + "\n");
        ASSERT_EQ(r.imported, 1) << (r.refused.empty() ? r.error : r.refused[0].reason);
        channel::Fields f;
        channel::split_channel(r.records[9], f);
        EXPECT_EQ(f.step_select, c.step_select);
        if (c.warning.empty()) EXPECT_TRUE(r.warnings.empty());
        else EXPECT_EQ(r.warnings, (std::vector<file::CsvRefusal>{{2, c.warning}}));
    }

    // FM and an empty mode are taken as they are; NFM as FM, with one
    // warning for the file on the first NFM row taken.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + mode_row("1", "FM") + "\n" + mode_row("2", "") + "\n" +
                                       mode_row("3", "AM") + "\n" + mode_row("300", "NFM") + "\n" +
                                       mode_row("4", "NFM") + "\n" + mode_row("5", "NFM") + "\n");
    // Channels 1, 2, 4 and 5 are taken. The AM row and the NFM row for channel 300 are refused.
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(r.refused.size(), 2u);
    EXPECT_EQ(r.warnings, (std::vector<file::CsvRefusal>{
                              {6, "mode NFM is taken as FM: the radio has one bandwidth (so for every NFM row of the file)"}}));
    // Apart from the channel number the NFM record must equal the FM one. The number fills columns
    // 1 to 3, so after the first character is dropped it is replaced at position 0.
    EXPECT_EQ(r.records[4].substr(1), r.records[1].substr(1).replace(0, 3, "004"));
}

TEST(CsvImport, TheSummaryNamesTheColumnsTheRadioDoesNotKeep)
{
    struct Case {
        std::string header, row;
        // A column is named when a taken row has a value in it, so empty ones are left out. The
        // DTCS values of these rows are not kept either, but they are not mentioned.
        std::string summary;
    } cases[] = {
        {HEADER21, row("1", "450.000000"), "1 row imported, 0 refused; not kept: Name, Comment, Power"},
        {HEADER21, "1,,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,S,,,,,,", "1 row imported, 0 refused; not kept: Skip"},
        {HEADER21, "1,,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,,,,,,", "1 row imported, 0 refused"},
        {HEADER17, "1,A,450.000000,,0,,88.5,88.5,023,NN,FM,12.50,,,,,", "1 row imported, 0 refused; not kept: Name"},
        // Only rows that were taken count.
        {HEADER21, "300,X,450.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,S,5W,x,,,,", "0 rows imported, 1 refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(file::import_summary(file::read_csv(c.header + "\n" + c.row + "\n")), c.summary);
    }
}

TEST(CsvExport, EachToneModeWritesItsToneColumns)
{
    struct Case {
        int ctcss, tsq, enc;
        std::string tone, rtone, ctone;
    } cases[] = {
        {1, 18, 12, "", "100.0", "123.0"},
        {2, 8, 12, "Tone", "100.0", "88.5"},
        {3, 8, 8, "TSQL", "88.5", "88.5"},
        {3, 1, 12, "Cross", "100.0", "67.0"},
    };
    for (const Case& c : cases) {
        std::array<std::string, channel::CHANNELS> table;
        // The array starts with empty strings, which are not blank records; every channel needs
        // its own blank record before the export can tell used from unused.
        for (int n = 0; n < channel::CHANNELS; ++n) table[static_cast<std::size_t>(n)] = channel::blank_record(n);
        // Code 6 is the 25 kHz step and shift 2 is minus; the export has to turn both back into
        // the words and decimals of CSV.
        table[5] = record(5, fields("439.7250", 3, 2, "05.0000", 1, c.ctcss, c.tsq, c.enc, 6));
        // One data line shows that blank channels are left out. The name is made from the channel
        // number, and CrossMode is written as Tone->Tone even where the tone mode is not Cross.
        EXPECT_EQ(file::csv_text(table), HEADER20 + "\r\n5,CH005,439.725000,-,5.000000," + c.tone + "," + c.rtone +
                                             "," + c.ctone + ",023,NN,023,Tone->Tone,FM,25.00,,,,,,\r\n");
    }
}

TEST(CsvImport, OldAndNewHeadersReadByColumnName)
{
    // The 17-column header lacks CrossMode and Power; a reordered header
    // with other cases and spaces around names reads the same.
    std::string old_row = "4,RPT,446.012500,+,5.000000,Tone,67.0,88.5,023,NN,AM,12.50,,,,,";
    std::string old_ok = "3,RPT,446.012500,+,5.000000,Tone,67.0,88.5,023,NN,FM,12.50,,note,,,";
    file::CsvImport r17 = file::read_csv(HEADER17 + "\n" + old_row + "\n" + old_ok + "\n");
    ASSERT_TRUE(r17.ok());
    EXPECT_EQ(r17.imported, 1);
    ASSERT_EQ(r17.refused.size(), 1u);
    EXPECT_EQ(r17.refused[0], (file::CsvRefusal{2, "mode \"AM\" is not held by this radio (only FM and NFM)"}));
    EXPECT_EQ(r17.records[3], record(3, fields("446.0125", 2, 3, "05.0000", 1, 2, 8, 1, 3)));
    // Skip, URCALL and the RPT columns are in the header but empty in the taken row, so they are
    // not listed.
    EXPECT_EQ(r17.not_kept, (std::vector<std::string>{"Name", "Comment"}));

    file::CsvImport r21 = file::read_csv(HEADER21 + "\n" + row("3", "446.012500", "+", "5.000000", "Tone", "67.0") + "\n");
    EXPECT_EQ(r21.records, r17.records);

    // Mode is missing and the numbers are shortened: 67 must read as 67.0, 5 as 5.000000 and
    // 446.0125 as 446.012500 for the tables to match.
    file::CsvImport moved = file::read_csv(" tstep ,FREQUENCY,location,Tone,rToneFreq,Duplex,Offset, ctonefreq\n"
                                           "12.5,446.0125,3,Tone,67,+,5,88.5\n");
    EXPECT_EQ(moved.imported, 1);
    EXPECT_EQ(moved.records, r17.records);
}

TEST(CsvImport, ByteOrderMarkCommentLinesAndLineEnds)
{
    std::string body = "# written by hand\n" + HEADER21 + "\n# channel five\n" + row("5", "450.000000") +
                       "\n\n" + row("6", "451.000000", "", "0", "", "88.5", "88.5", "Tone->Tone", "5") + "\n";
    file::CsvImport lf = file::read_csv(body);
    ASSERT_TRUE(lf.ok()) << lf.error;
    EXPECT_EQ(lf.imported, 2);
    EXPECT_TRUE(lf.refused.empty());

    std::string crlf;
    // Both branches are made std::string so that the conditional has one type; a plain "\r\n" and
    // a char would not fit together.
    for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The byte order mark stands directly before the first "#", so it has to be removed before the
    // line can be seen as a comment.
    file::CsvImport r = file::read_csv("\xEF\xBB\xBF" + crlf);
    EXPECT_EQ(r.records, lf.records);
    EXPECT_EQ(r.imported, 2);

    // A file that ends without a line end, in a CR, reads the same.
    std::string last = HEADER21 + "\r\n" + row("5", "450.000000");
    EXPECT_EQ(file::read_csv(last).imported, 1);
    EXPECT_EQ(file::read_csv(last + "\r").records[5], lf.records[5]);

    // Line numbers count the skipped lines: the bad row is on line 5.
    file::CsvImport bad = file::read_csv(body + "# end\n" + row("9", "9") + "\n");
    ASSERT_EQ(bad.refused.size(), 1u);
    EXPECT_EQ(bad.refused[0].line, 8);
}

TEST(CsvImport, QuotedFieldsMayHoldCommasQuotesAndLineEnds)
{
    // The name holds a comma, a pair of doubled quotes and a line end, and its empty mode and
    // cross mode are accepted. If the quotes were ignored, the comma would push every later value
    // one column to the right.
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + "5,\"a, \"\"b\"\"\n c\",450.000000,,0,,88.5,88.5,,,,,,12.5,,,\"x\",,,,\n" +
                                       row("6", "\"452.500000\"") + "\n" + row("7", "9") + "\n");
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].line, 5);  // the quoted name took lines 2 and 3
    EXPECT_EQ(r.records[6].substr(10, 8), "452.5000");

    // Two quotes inside a quoted field stand for one. The closing CR LF must neither stay in the
    // last field nor start an empty second row.
    std::vector<file::CsvRow> rows = file::csv_rows("a,\"b,\"\"c\"\"\",d\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b,\"c\"", "d"}));
}

TEST(CsvImport, TheSeparatorIsTheOneTheHeaderLineUses)
{
    // The same list as a spreadsheet saves it with a comma, a semicolon or a
    // tab between the fields: a quoted name holds the other separators, and
    // a comment line and an empty line come before the header.
    auto with = [](char sep, const std::string& text) {
        std::string out;
        bool quoted = false;
        for (char c : text) {
            if (c == '"') quoted = !quoted;
            out += c == ',' && !quoted ? sep : c;
        }
        return out;
    };
    const std::string list = "# saved by a spreadsheet\n\n" + HEADER21 + "\r\n" + row("5", "450.125000") + "\r\n" +
                             "6,\"a;b\tc,d\",446.012500,-,1.250000,TSQL,88.5,110.9,023,NN,023,Tone->Tone,FM,12.50,,,,,,,\r\n" +
                             row("7", "520.000000") + "\r\n";
    file::CsvImport comma = file::read_csv(list);
    ASSERT_TRUE(comma.ok()) << comma.error;
    ASSERT_EQ(comma.imported, 2);
    ASSERT_EQ(comma.refused.size(), 1u);
    for (char sep : {';', '\t'}) {
        SCOPED_TRACE(sep == ';' ? "semicolon" : "tab");
        file::CsvImport r = file::read_csv(with(sep, list));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.records, comma.records);
        EXPECT_EQ(r.refused, comma.refused);
        EXPECT_EQ(r.imported, comma.imported);
    }

    struct Case {
        std::string text;
        std::vector<std::string> fields;  // of the second row
    } cases[] = {
        {"a;b;c\n1;2,5;3\n", {"1", "2,5", "3"}},           // a decimal comma stays in its field
        {"a\tb\tc\n1\t2;5\t3\n", {"1", "2;5", "3"}},
        {"\"a;b\",c,d\n1,2;5,3\n", {"1", "2;5", "3"}},   // a semicolon in quotes is not counted
        {"a,b;c;d\n1,2;3;4\n", {"1,2", "3", "4"}},        // the one the header holds most
        {"abc\n1,2\n", {"1", "2"}},                      // none at all: a comma
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<file::CsvRow> rows = file::csv_rows(c.text);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].fields, c.fields);
    }
}

TEST(CsvImport, AQuoteNeverClosedIsNamedAtItsLineAndTheRowsAfterItAreReadAgain)
{
    const std::string good7 = row("6", "451.000000"), good8 = row("7", "452.000000");
    struct Case {
        const char* what;
        std::string text;
        int imported;
        std::vector<file::CsvRefusal> refused;
    } cases[] = {
        {"the rows after it", HEADER21 + "\n" + row("1", "450.000000") + "\n#\n\n" +
             "5,\"unterminated,462.6,,0,,88.5,88.5,,,,,FM,12.5\n" + good7 + "\n" + good8 + "\n",
         3, {{5, "a quote opened here is never closed; lines 5-7 were read as one field"}}},
        {"without a last line end, CR LF", HEADER21 + "\r\n" + "5,\"x,462.6\r\n" + good7 + "\r\n" + good8,
         2, {{2, "a quote opened here is never closed; lines 2-4 were read as one field"}}},
        {"on the last line", HEADER21 + "\n" + good7 + "\n" + "5,\"x,462.6\n", 1,
         {{3, "a quote opened here is never closed"}}},
        {"a later quote closes it, and its second one is the one never closed",
         HEADER21 + "\n" + "5,\"x,462.6\n" + "6,\"N\",450.0\n" + good8 + "\n", 1,
         {{3, "a quote opened here is never closed; lines 3-4 were read as one field"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file::CsvImport r = file::read_csv(c.text);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.imported, c.imported);
        EXPECT_EQ(r.refused, c.refused);
    }
    file::CsvImport r = file::read_csv(HEADER21 + "\n" + "5,\"x,462.6\n" + good7 + "\n" + good8 + "\n");
    EXPECT_EQ(r.records[6].substr(10, 8), "451.0000");
    EXPECT_EQ(r.records[7].substr(10, 8), "452.0000");

    // In the header the file is refused whole.
    EXPECT_EQ(file::read_csv("Location,\"Frequency\n1,450.0\n").error,
              "Not a channel CSV file: line 1 of its header: a quote opened here is never closed; lines 1-2 were "
              "read as one field");

    // A quote on every line: each closes on the next, nothing is read twice
    // over, and the rows come out one per pair of lines.
    std::string many = HEADER21 + "\n";
    for (int i = 0; i < 2000; ++i) many += "1,\"a\n";
    EXPECT_EQ(file::csv_rows(many).size(), 1001u);
}

TEST(CsvImport, AFileWithoutTheNeededColumnsIsRefusedWhole)
{
    struct Case {
        // The error names the header's real line, which is 2 when a comment comes first. Names
        // must match in full: Freq does not pass for Frequency.
        std::string text, error;
    } cases[] = {
        {"", "Not a channel CSV file: it has no header line"},
        {"\xEF\xBB\xBF# nothing\n\n", "Not a channel CSV file: it has no header line"},
        {"Name,Frequency\nA,450.0\n", "Not a channel CSV file: the header on line 1 has no Location column"},
        {"# x\nLocation,Freq\n1,450.0\n", "Not a channel CSV file: the header on line 2 has no Frequency column"},
    };
    for (const Case& c : cases) {
        file::CsvImport r = file::read_csv(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.imported, 0);
    }
}

TEST(CsvRoundTrip, ExportThenImportGivesTheSameTable)
{
    std::array<std::string, channel::CHANNELS> table;
    for (int n = 0; n < channel::CHANNELS; ++n) table[static_cast<std::size_t>(n)] = channel::blank_record(n);
    // Every step, fine digit, shift, CTCSS mode and a spread of tones.
    const int fracs[] = {0, 125, 250, 375, 500, 625, 750, 875, 50, 9950, 1050, 3300};
    // The largest value, 100000, is 10 MHz. With frequencies from 420 to just under 480 MHz, a
    // shift either way stays inside the band, so no row can be refused for its combination.
    const int offsets[] = {0, 50000, 6000, 16000, 250, 100000, 1250, 76000};  // 100 Hz units, on both rasters
    // Filling one channel in three leaves blank ones in between, which must come back blank though
    // the CSV does not mention them.
    for (int n = 0; n < channel::CHANNELS; n += 3) {
        int i = n / 3;
        int frac = fracs[i % 12], off = offsets[i % 8];
        // Adding 10000 and cutting the first digit pads with zeros: 50 becomes 10050 and then
        // 0050.
        std::string freq = std::to_string(420 + i % 60) + "." + std::to_string(10000 + frac).substr(1);
        std::string offset = std::to_string(100 + off / 10000).substr(1) + "." + std::to_string(10000 + off % 10000).substr(1);
        // Shift and offset run through their lists separately, so a plus shift with offset 0 and
        // an offset without a shift both occur and must survive. The factor 7 keeps ENC apart from
        // TSQ in most records, so swapped tone columns would show.
        table[static_cast<std::size_t>(n)] = record(n, fields(freq, frac % 100 / 25 + 1, i % 3 + 1, offset,
                                                              off % 100 / 25 + 1, i % 3 + 1, i % 38 + 1,
                                                              (i * 7) % 38 + 1, i % 8 + 1));
    }
    // Replaces what the loop put on the last channel with a minus shift across nearly the whole
    // band and the highest tone and step codes.
    table[243] = record(243, fields("499.9950", 1, 2, "99.9950", 1, 3, 38, 38, 8));
    std::string csv = file::csv_text(table);
    file::CsvImport back = file::read_csv(csv);
    ASSERT_TRUE(back.ok());
    // Each refusal is reported with its line and reason before the table comparison, which alone
    // would show a difference but not why.
    for (const auto& r : back.refused) ADD_FAILURE() << file::refusal_text(r);
    EXPECT_EQ(back.records, table);
    // Exporting the imported table must give the same bytes, so repeated trips do not drift.
    EXPECT_EQ(file::csv_text(back.records), csv);
}

}  // namespace
