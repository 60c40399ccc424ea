// File's Import CSV... and Export CSV... through the main loop: a list read
// into the open table from the selected channel or as a new table, after a
// review of the rows refused and changed, as one step that Ctrl-Z takes
// back; Cancel anywhere changes nothing; an export that the CSV reader
// reads back as the table, a replaced file kept as a backup.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "channel/record.h"
#include "clone/clone_fixture.h"
#include "file/csv.h"
#include "menu/history.h"
#include "menu/main_loop_fixture.h"
#include "program/backups.h"
#include "support/temp_dir.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;

const std::string HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// Location and frequency are passed as text and not checked, so a test can build rows that the
// import refuses. The four commas after the comment give the four empty last fields, which brings
// the row to the header's 21.
std::string csv_row(const std::string& loc, const std::string& freq, const std::string& mode = "FM",
                const std::string& duplex = "", const std::string& offset = "0.000000")
{
    return loc + ",NAME," + freq + "," + duplex + "," + offset + ",,88.5,88.5,023,NN,023,Tone->Tone," + mode +
           ",12.50,,5.0W,a comment,,,,\n";
}

// Lines 2 to 6: taken, refused (out of band), taken with a change (NFM),
// an empty memory, taken.
const std::string LIST = HEADER + csv_row("0", "446.100000") + csv_row("1", "520.000000") + csv_row("2", "450.000000", "NFM") +
                         csv_row("3", "0.000000") + csv_row("4", "447.500000", "FM", "+", "5.000000");

std::string freq_of(const std::string& record) { return record.substr(channel::COL_FREQ, 8); }

// The tests queue keys and checks in rec, and these take effect in that order once run() is
// called. A check therefore sees the screen and the table as the keys queued before it left them.
struct CsvMenuTest : test::MainLoopTest {
    channel::Table before;

    // Channels 000 to 009 filled, the table saved.
    void fill_ten()
    {
        // The copy in before is taken after the loop, so a channel that a test fills later is not
        // in it.
        for (int n = 0; n < 10; ++n) session.doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
        before = session.doc.channels;
    }
    void select(int n)
    {
        // Counts from channel 000, so it gives the right channel only while the selection is still
        // at the top: select(5) ends on 005.
        for (int i = 0; i < n; ++i) rec.push(key::DOWN);
    }
    // File, Import CSV..., the name typed in the file panel.
    void import_file(const std::string& name) { rec.push(ui::alt_key('f')).type("i").type(name).push(key::ENTER); }
    // Each screen row is searched by itself, so a text that is broken over two rows is not found.
    // Expected texts have to fit on one row.
    static bool on_screen(const std::string& text)
    {
        for (int r = 0; r < ui::ROWS; ++r)
            if (ui::row_text(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CsvMenuTest, AListGoesIntoTheOpenTableFromTheSelectedChannelAsOneStep)
{
    fill_ten();
    test::write_bytes("LIST.CSV", LIST);
    select(5);
    import_file("LIST.CSV");
    rec.then([&] {
        // The choice: the selected channel on is offered first.
        EXPECT_TRUE(on_screen("IMPORT CSV"));
        EXPECT_TRUE(on_screen("From the selected channel, 005, on"));
        EXPECT_TRUE(on_screen("As a new table"));
    });
    rec.push(key::ENTER);
    rec.then([&] {
        // The review, before anything changed.
        EXPECT_EQ(session.doc.channels, before);
        EXPECT_TRUE(on_screen("LIST.CSV: 3 rows imported, 1 refused, 1 skipped as empty (Frequency 0)"));
        // Refused and empty rows leave no gap: three rows from 005 on fill 005, 006 and 007. All
        // three were filled by fill_ten, hence the three replaced channels.
        EXPECT_TRUE(on_screen("Into channels 005-007 of this table"));
        EXPECT_TRUE(on_screen("3 filled channels there are replaced."));
        EXPECT_TRUE(on_screen("Rows refused and changed:"));
        EXPECT_TRUE(on_screen("Line 3: refused: frequency 520.000000 MHz is out of band"));
        EXPECT_TRUE(on_screen("Line 4: changed: mode NFM is taken as FM"));
    });
    rec.push(key::ENTER);
    rec.then([&] {
        const channel::Table& t = session.doc.channels;
        EXPECT_EQ(freq_of(t[5]), "446.1000");
        EXPECT_EQ(freq_of(t[6]), "450.0000");
        EXPECT_EQ(freq_of(t[7]), "447.5000");
        // A record carries its own channel number in characters 1 to 3. The row came from Location
        // 4, so it must be renumbered for the channel it lands in.
        EXPECT_EQ(t[7].substr(1, 3), "007");
        // Channels on both sides of the imported range must be untouched, and those from 010 on
        // still blank.
        for (int n : {0, 1, 2, 3, 4, 8, 9}) EXPECT_EQ(t[static_cast<std::size_t>(n)], before[static_cast<std::size_t>(n)]) << n;
        for (int n = 10; n < channel::CHANNELS; ++n) EXPECT_TRUE(channel::is_blank_record(t[static_cast<std::size_t>(n)])) << n;
        EXPECT_EQ(session.doc.is_saved, 0);
        EXPECT_EQ(ui::shown_message(), "Imported 3 rows, 1 refused: Locations 0, 2, 4 into channels 005-007");
        EXPECT_EQ(menu::undo_name(session), "Import LIST.CSV");
    });
    rec.push(key::CTRL_Z).then([&] {
        EXPECT_EQ(session.doc.channels, before);
        // Undo restores the saved mark as well as the channels, so the table counts as unchanged
        // again.
        EXPECT_EQ(session.doc.is_saved, 1);
        EXPECT_EQ(ui::shown_message(), "Undid: Import LIST.CSV");
        EXPECT_EQ(menu::undo_name(session), "");  // the whole import was the one step
    });
    run();
}

TEST_F(CsvMenuTest, AsANewTableEachRowGoesToItsLocationAndTheSettingsStay)
{
    fill_ten();
    // The setting is changed before the copy is taken, so an import that put the settings back to
    // their defaults would show.
    session.doc.settings.beep = 2;
    program::Settings settings = session.doc.settings;
    test::write_bytes("LIST.CSV", LIST);
    // The selection is moved off 000 to show that it plays no part here: the rows still land on 0,
    // 2 and 4.
    select(5);
    import_file("LIST.CSV");
    rec.type("n").push(key::ENTER);
    rec.then([&] {
        EXPECT_TRUE(on_screen("As a new table: each row goes to its Location and every other channel is"));
    });
    rec.push(key::ENTER).then([&] {
        const channel::Table& t = session.doc.channels;
        EXPECT_EQ(freq_of(t[0]), "446.1000");
        EXPECT_EQ(freq_of(t[2]), "450.0000");
        EXPECT_EQ(freq_of(t[4]), "447.5000");
        // Ten channels were filled before, so a count of three shows that the others were blanked
        // and not merged with the list.
        EXPECT_EQ(channel::channels_in_use(t), 3);
        EXPECT_EQ(session.doc.settings, settings);
        EXPECT_EQ(session.doc.filename, "UNTITLED");
        EXPECT_EQ(ui::shown_message(), "Imported 3 rows, 1 refused: Locations 0, 2, 4 into channels 000, 002, 004");
    });
    rec.push(key::CTRL_Z).then([&] { EXPECT_EQ(session.doc.channels, before); });
    run();
}

TEST_F(CsvMenuTest, TheReviewListScrollsToEveryRefusedRow)
{
    fill_ten();
    std::string list = HEADER;
    for (int i = 0; i < 15; ++i) list += csv_row(std::to_string(i), "520.000000");
    list += csv_row("20", "450.000000");
    test::write_bytes("LIST.CSV", list);
    import_file("LIST.CSV");
    rec.push(key::ENTER);
    rec.then([&] {
        EXPECT_TRUE(on_screen("1 row imported, 15 refused"));
        EXPECT_TRUE(on_screen("Line 2: refused:"));
        // The refused rows do not all fit in the review at once. End must bring the last into view
        // and push the first out, and Home must bring the first back.
        EXPECT_FALSE(on_screen("Line 16: refused:"));
    });
    rec.push(key::END).then([&] {
        EXPECT_TRUE(on_screen("Line 16: refused: frequency 520.000000 MHz is out of band"));
        EXPECT_FALSE(on_screen("Line 2: refused:"));
    });
    rec.push(key::HOME).then([&] { EXPECT_TRUE(on_screen("Line 2: refused:")); });
    rec.push(key::ESC);
    run();
    EXPECT_EQ(session.doc.channels, before);
}

// The keys function gets the fixture itself, so a case can write its own file as well as queue
// keys.
struct CancelCase {
    const char* what;
    std::function<void(CsvMenuTest&)> keys;
};

TEST_F(CsvMenuTest, CancelAnywhereChangesNothing)
{
    const CancelCase cases[] = {
        {"Esc in the file panel", [](CsvMenuTest& t) { t.rec.push(ui::alt_key('f')).type("i").push(key::ESC); }},
        {"Esc in the choice", [](CsvMenuTest& t) { t.import_file("LIST.CSV"); t.rec.push(key::ESC); }},
        {"Esc in the review", [](CsvMenuTest& t) { t.import_file("LIST.CSV"); t.rec.push(key::ENTER).push(key::ESC); }},
        {"the review's Cancel button",
         [](CsvMenuTest& t) {
             t.import_file("LIST.CSV");
             t.rec.push(key::ENTER).push(key::TAB).push(key::TAB).push(key::ENTER);
         }},
        {"a list that would run past channel 243",
         [](CsvMenuTest& t) {
             // End goes to channel 243 and Up to 242. Three rows would need 242 to 244, one more
             // than there is.
             t.rec.push(key::END).push(key::UP);  // channel 242
             t.import_file("LIST.CSV");
             t.rec.push(key::ENTER);
             t.answer_panel();
         }},
        {"a list with no row that can be imported",
         [](CsvMenuTest& t) {
             test::write_bytes("BAD.CSV", HEADER + csv_row("0", "520.000000"));
             t.import_file("BAD.CSV");
             t.rec.push(key::ENTER).push(key::ENTER);
         }},
        {"a file that is not there", [](CsvMenuTest& t) { t.import_file("NONE.CSV"); t.rec.push(key::ENTER); t.answer_panel(); }},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on a fresh fixture. TearDown comes first because the framework has
        // already run SetUp, and the last SetUp here is matched by the framework's own TearDown.
        // The channels and the list must be made after SetUp.
        TearDown();
        SetUp();
        fill_ten();
        test::write_bytes("LIST.CSV", LIST);
        program::Settings settings = session.doc.settings;
        c.keys(*this);
        rec.then([&] {
            EXPECT_EQ(session.doc.channels, before);
            EXPECT_EQ(session.doc.settings, settings);
            // The saved mark and the empty history also catch an import that changed the table and
            // then put it back.
            EXPECT_EQ(session.doc.is_saved, 1);
            EXPECT_TRUE(session.history.steps.empty());
        });
        run();
    }
}

TEST_F(CsvMenuTest, TheRefusalOfAListRunningPastTheLastChannelGivesTheCount)
{
    test::write_bytes("LIST.CSV", LIST);
    rec.push(key::END).push(key::UP);
    import_file("LIST.CSV");
    rec.push(key::ENTER);
    answer_panel();
    run();
    EXPECT_TRUE(rec.saw("CSV File Not Imported"));
    // Only 242 and 243 are left from the selected channel on, so two of the three rows would fit.
    EXPECT_TRUE(rec.saw("LIST.CSV: its 3 rows from channel 242 on would run past channel 243: 2"));
}

TEST_F(CsvMenuTest, ExportWritesAListTheReaderReadsBackAsTheTableAndKeepsTheFileItReplaces)
{
    fill_ten();
    // A channel at the far end, after a long run of blank ones, checks that the gap survives the
    // round trip. It makes the count 11.
    session.doc.channels[243] = some_channel(243);
    rec.push(ui::alt_key('f')).type("e");
    rec.then([&] {
        EXPECT_TRUE(on_screen("EXPORT CSV FILE"));
        EXPECT_TRUE(on_screen("UNTITLED.CSV"));  // the table's name offered
        EXPECT_TRUE(on_screen("*.CSV"));
    });
    rec.type("OUT.CSV").push(key::ENTER);
    // Declared outside the checks because one fills it during run() and the last comparison reads
    // it afterwards.
    std::string first;
    rec.then([&] {
        first = test::read_bytes("OUT.CSV");
        file::CsvImport back = file::read_csv(first);
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_TRUE(back.refused.empty());
        EXPECT_EQ(back.records, session.doc.channels);
        EXPECT_EQ(ui::shown_message(), "Exported 11 channels to OUT.CSV");
        EXPECT_TRUE(session.history.steps.empty());  // the table did not change
    });
    // A second export onto it asks first, then keeps the old file.
    rec.then([&] { session.doc.channels[9] = channel::blank_record(9); });
    rec.push(ui::alt_key('f')).type("e").type("OUT.CSV").push(key::ENTER);
    rec.then([&] { EXPECT_TRUE(on_screen("File Exists.  Overwrite?")); });
    rec.type("y");
    run();
    // Channel 009 was blanked between the exports, so the two files differ: OUT.CSV must match the
    // table as it is now, and the backup the first export.
    EXPECT_EQ(file::read_csv(test::read_bytes("OUT.CSV")).records, session.doc.channels);
    std::vector<std::string> kept = program::list_backups(program::BackupFolder::FILES);
    // The first export replaced no file and so left no backup; only the second adds one.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::read_bytes(kept[0]), first);
}

}  // namespace
