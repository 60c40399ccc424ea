// Where an import says its rows went, and whether a file's settings count as
// only the defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "file/csv.h"
#include "file/eep_file.h"
#include "file/eep_text.h"

namespace {

std::string rows(std::initializer_list<std::string> lines, const std::string& header = "Location,Frequency,Mode")
{
    std::string text = header + "\n";
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(CsvPlacement, SaysWhichLocationsWentIntoWhichChannels)
{
    struct Case {
        const char* name;
        std::string csv;
        int at;  // -1: a new table by Location
        std::string said;
    };
    // Locations 1 to 69 on 440.0125 MHz and up, 12.5 kHz apart.
    std::string from_one = "Location,Frequency,Mode\n";
    for (int n = 1; n <= 69; ++n) {
        char freq[16];
        std::snprintf(freq, sizeof freq, "%.6f", 440.0 + 0.0125 * n);
        from_one += std::to_string(n) + "," + freq + ",FM\n";
    }
    const Case cases[] = {
        {"a list from Location 1 as a new table", from_one, -1,
         "Locations 1-69 into channels 001-069; channel 000 left blank"},
        {"the same list from the selected channel 000 on", from_one, 0, "Locations 1-69 into channels 000-068"},
        {"a list from Location 0", rows({"0,446.000,FM", "1,446.100,FM"}), -1, "Locations 0-1 into channels 000-001"},
        {"one row", rows({"7,446.000,FM"}), -1, "Location 7 into channel 007; channel 000 left blank"},
        {"gaps and a refused row between", rows({"0,446.000,FM", "2,446.100,FM", "3,520.000,FM", "4,446.200,FM"}), -1,
         "Locations 0, 2, 4 into channels 000, 002, 004"},
        {"more than three runs", rows({"1,446.000,FM", "3,446.100,FM", "5,446.200,FM", "7,446.300,FM"}), -1,
         "Locations 1, 3, 5, ... into channels 001, 003, 005, ...; channel 000 left blank"},
        {"no Location column: the file's lines", rows({"446.000,FM", "446.100,FM"}, "Frequency,Mode"), 10,
         "Lines 2-3 into channels 010-011"},
        {"a Location that is a word", rows({"x,446.000,FM", "4,446.100,FM"}), 20, "Lines 2-3 into channels 020-021"},
        {"an empty memory skipped", rows({"1,0,FM", "2,446.100,FM"}), -1,
         "Location 2 into channel 002; channel 000 left blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file::CsvImport got = file::read_csv(c.csv, c.at);
        ASSERT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(file::placement_text(got, c.at < 0), c.said);
    }
}

TEST(CsvPlacement, AFileCountsAsDefaultsOnlyWhenEverySettingLineIsTheStartValue)
{
    struct Case {
        const char* name;
        std::string from, to;
        channel::SettingsFrom settings_from;
    };
    const Case cases[] = {
        {"the example file", "", "", channel::SettingsFrom::DEFAULTS},
        {"the first line changed", "LCD Display: Frequency", "LCD Display: Channel", channel::SettingsFrom::FILE},
        {"the starting memory changed", "Starting memory number: 0 ch", "Starting memory number: 5 ch",
         channel::SettingsFrom::FILE},
        {"a factory option changed", "Heterodyne: Lower", "Heterodyne: Upper", channel::SettingsFrom::FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (std::string line : test::example_lines()) {
            if (!c.from.empty() && line == c.from) line = c.to;
            text += line + "\r\n";
        }
        file::Loaded l = file::read_eep(text);
        ASSERT_TRUE(l.ok());
        EXPECT_EQ(l.document.settings_from, c.settings_from);
    }
}

}  // namespace
