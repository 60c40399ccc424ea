/*
 * Pins the text layout of a channel record and the two conversions around it: merge_channel turns
 * a Fields into a line, split_channel reads the line back. Expected records are built by hand from
 * column positions, so a shifted column fails here. A filled record is 62 characters long and a
 * blank one 63. The table tests go through new_channel_list, which fills the shared Document with
 * blank records.
 */
#include <gtest/gtest.h>

#include "channel/clip.h"
#include "channel/record.h"

using namespace channel;

namespace {

struct RecordTest : ::testing::Test {
    Document doc;
    Clip clip;
    // Starting from 0 means that the 1 expected after new_channel_list was set by that call.
    void SetUp() override { doc.is_saved = 0; }
};

TEST_F(RecordTest, BlankRecordsHaveTheirBarsInTheRecordColumns)
{
    // Channel 7 is filled first, so the loop below shows that new_channel_list overwrites old
    // records.
    doc.channels[7] = merge_channel(7, Fields{});
    new_channel_list(doc, clip);
    for (int n : {0, 7, 243}) {
        const std::string& r = doc.channels[static_cast<std::size_t>(n)];
        // An assertion rather than an expectation: the indexing below, up to column 55, needs the
        // full length.
        ASSERT_EQ(r.size(), 63u) << n;
        for (std::size_t c : {8, 20, 31, 39, 47, 55}) EXPECT_EQ(r[c], BAR) << n << " col " << c;
        EXPECT_TRUE(is_blank_record(r));
    }
    EXPECT_EQ(doc.channels[0].substr(0, 8), " 000 ch ");
    EXPECT_EQ(doc.channels[243].substr(0, 8), " 243 ch ");
    EXPECT_EQ(is_blank_channel_list(doc.channels), 1);
    EXPECT_EQ(doc.is_saved, 1);
}

TEST_F(RecordTest, MergeWritesTheDocumentedExample)
{
    Fields f;
    f.freq = "450.1250";
    f.freq_select = 3;
    f.offset = "05.0000";
    f.shift_select = 3;
    f.ctcss_select = 3;
    // Selections count from 1: tone 8 prints as 88.5 and tone 12 as 100.0.
    f.tsq_select = 8;
    f.enc_select = 12;
    f.step_select = 3;
    std::string r = merge_channel(12, f);
    std::string expect = std::string(" 012 ch ") + BAR + " 450.1250  " + BAR + " +05.0000 " + BAR +
                         " TSQ   " + BAR + "  88.5 " + BAR + " 100.0 " + BAR + " 12.5 ";
    EXPECT_EQ(r, expect);
    EXPECT_EQ(r.size(), 62u);
}

TEST_F(RecordTest, ShortTextsAreRightAlignedAsPrintfWould)
{
    Fields f;
    // The text is padded to six characters and two fine digits follow: "45" gives four spaces,
    // "45" and "00". The offset is padded to five.
    f.freq = "45";
    f.offset = "5";
    std::string r = merge_channel(1, f);
    EXPECT_EQ(r.substr(COL_FREQ, 8), "    4500");
    EXPECT_EQ(r.substr(COL_OFFSET, 7), "    500");
}

TEST_F(RecordTest, SplitOfABlankRecordChangesNothing)
{
    Fields f;
    // Marker values, so that a split that resets or partly fills the fields is noticed.
    f.freq = "x";
    f.tsq_select = 20;
    Fields before = f;
    split_channel(blank_record(5), f);
    EXPECT_EQ(f, before);
}

TEST_F(RecordTest, SplitReadsNoneAsTheFirstTone)
{
    Fields f;
    f.tsq_select = f.enc_select = 20;
    std::string r = merge_channel(1, Fields{});
    // Five characters replace five, which keeps the later columns in place.
    r.replace(COL_TSQ, 5, "None ");
    r.replace(COL_ENC, 5, "None ");
    split_channel(r, f);
    EXPECT_EQ(f.tsq_select, 1);
    EXPECT_EQ(f.enc_select, 1);
}

// Every combination of valid values survives merge then split, and a
// record survives split then merge.
TEST_F(RecordTest, MergeAndSplitRoundTripOverAllSelections)
{
    int checked = 0;
    for (int fs = 1; fs <= 4; ++fs)
        for (int os = 1; os <= 4; ++os)
            for (int sh = 1; sh <= 3; ++sh)
                for (int ct = 1; ct <= 3; ++ct)
                    for (int st = 1; st <= 8; ++st)
                        for (int tone = 1; tone <= 38; ++tone) {
                            Fields f;
                            // The last two digits must agree with freq_select, or the fields read
                            // back could not equal f.
                            f.freq = std::string("433.51") + std::string(fine_digits[static_cast<std::size_t>(fs - 1)]);
                            f.freq_select = fs;
                            f.offset = std::string("07.60") + std::string(fine_digits[static_cast<std::size_t>(os - 1)]);
                            f.offset_select = os;
                            f.shift_select = sh;
                            f.ctcss_select = ct;
                            f.tsq_select = tone;
                            // Runs from 38 down to 1 as tone rises and never equals it, so swapped
                            // TSQ and ENC columns would show.
                            f.enc_select = 39 - tone;
                            f.step_select = st;
                            std::string r = merge_channel(200, f);
                            Fields g;
                            split_channel(r, g);
                            ASSERT_EQ(g, f);
                            ASSERT_EQ(merge_channel(200, g), r);
                            ++checked;
                        }
    EXPECT_EQ(checked, 4 * 4 * 3 * 3 * 8 * 38);
}

TEST_F(RecordTest, ALastFilledChannelMakesTheTableNonBlank)
{
    new_channel_list(doc, clip);
    // The last index is used so that a scan ending one channel early would fail.
    doc.channels[243] = merge_channel(243, Fields{});
    EXPECT_EQ(is_blank_channel_list(doc.channels), 0);
    EXPECT_EQ(doc.channels[243].size() + 1, blank_record(243).size());
}

}  // namespace
