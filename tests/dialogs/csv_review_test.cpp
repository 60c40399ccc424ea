// What an import does with the rows it read: merged into a table from a
// channel on, refused when too large to be a channel list, and the review's
// notes of the rows refused and changed.
#include <gtest/gtest.h>

#include <string>

#include "channel/document.h"
#include "channel/record.h"
#include "dialogs/csv_commands.h"
#include "file/csv.h"

namespace {

// Leaves all fields but the frequency at their defaults, so records made here differ only in
// number and frequency.
std::string record_at(int n, const char* freq)
{
    channel::Fields f;
    f.freq = freq;
    return channel::merge_channel(n, f);
}

TEST(CsvMerge, TheRowsTakeTheirChannelsAndTheOthersStay)
{
    channel::Table table = channel::blank_table();
    // Channels 10 and 11 lie where the import lands and must be replaced; 0, 13 and 243 lie
    // outside it and must survive.
    for (int n : {0, 10, 11, 13, 243}) table[static_cast<std::size_t>(n)] = record_at(n, "401.0000");
    // Five rows, three taken: 520 and 0 use up no channel number, so 450, 451 and 452 go to 10, 11
    // and 12 without a gap.
    file::CsvImport r = file::read_csv("Frequency\n450\n520\n451\n0\n452\n", 10);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.imported, 3);
    channel::Table merged = file::merge_csv(table, r, 10);
    for (int n = 0; n < channel::CHANNELS; ++n) {
        auto i = static_cast<std::size_t>(n);
        // The import's records are indexed by channel number, not by row, hence the same index on
        // both sides.
        if (n >= 10 && n <= 12) EXPECT_EQ(merged[i], r.records[i]) << n;
        else EXPECT_EQ(merged[i], table[i]) << n;
    }
    EXPECT_EQ(merged[12].substr(channel::COL_FREQ, 8), "452.0000");

    // Nothing taken leaves the table as it was.
    file::CsvImport none = file::read_csv("Frequency\n520\n", 10);
    EXPECT_EQ(file::merge_csv(table, none, 10), table);
}

TEST(CsvMerge, AListLargerThanAChannelListIsRefusedBeforeItIsRead)
{
    std::string rows = "Frequency\n";
    // Exactly the limit, which must still pass; the heading line is not counted as a row.
    for (std::size_t i = 0; i < file::CSV_ROWS_MAX; ++i) rows += "450\n";
    auto why = [](const base::Status& s) { return s.ok() ? std::string() : s.error().text; };
    EXPECT_EQ(why(file::check_csv_size(rows, false)), "");
    // Comments and empty lines hold no row.
    EXPECT_EQ(why(file::check_csv_size(rows + "# a comment\n\n\r\n", false)), "");
    EXPECT_EQ(why(file::check_csv_size(rows + "451\n", false)),
              "it holds more than 10000 rows, far more than a channel list");
    // The text is a single row here, so this refusal comes from the flag alone.
    EXPECT_EQ(why(file::check_csv_size("Frequency\n450\n", true)), "it holds more than 4 MB, far more than a channel list");
}

TEST(CsvReview, NotesComeInFileOrderEachLongOneIndentedOnItsNextLines)
{
    file::CsvImport r;
    r.refused = {{5, "frequency 520.000000 MHz is out of band (400-499.995 MHz)"}, {9, "Location \"x\x1b\" is bad"}};
    r.warnings = {{3, "mode NFM is taken as FM"}};
    std::vector<std::string> notes = dialogs::review_notes(r, 40);
    std::vector<std::string> want = {
        "Line 3: changed: mode NFM is taken as FM",
        "Line 5: refused: frequency 520.000000",
        "    MHz is out of band (400-499.995 MHz)",
        "Line 9: refused: Location \"x\\x1b\" is bad",
    };
    EXPECT_EQ(notes, want);
    EXPECT_EQ(dialogs::review_notes(file::CsvImport{}, 40), std::vector<std::string>{"No row was refused or changed."});
}

TEST(CsvReview, TheSummarySaysWhereTheRowsGoAndWhatTheyReplace)
{
    channel::Table table = channel::blank_table();
    // Channel 11 is inside the range 10 to 11 that the two rows take, and 40 is outside, so the
    // first summary counts one replaced channel and the new table below counts both.
    table[11] = record_at(11, "401.0000");
    table[40] = record_at(40, "402.0000");
    file::CsvImport r = file::read_csv("Frequency\n450\n451\n", 10);
    std::vector<std::string> at = dialogs::review_summary("L.CSV", table, r, 10, 200);
    EXPECT_EQ(at, (std::vector<std::string>{"L.CSV: 2 rows imported, 0 refused",
                                            "Into channels 010-011 of this table, its other channels and its "
                                            "settings kept; 1 filled channel there is replaced."}));
    // A start of -1 places each row by its Location instead of counting on from a channel.
    file::CsvImport whole = file::read_csv("Location,Frequency\n3,450\n", -1);
    EXPECT_EQ(dialogs::review_summary("L.CSV", table, whole, -1, 200)[1],
              "As a new table: each row goes to its Location and every other channel is blank (the 2 channels in "
              "use now go); the settings are kept.");
    // The only row is out of band, so the summary names no range at all.
    file::CsvImport none = file::read_csv("Frequency\n520\n", 10);
    EXPECT_EQ(dialogs::review_summary("L.CSV", table, none, 10, 200)[1],
              "No row of it can be imported: the table stays as it is.");
}

}  // namespace
