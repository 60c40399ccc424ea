// Reading a CSV list by its name: the text, or the panel's message with the
// file's name and the reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "file/csv.h"
#include "file/csv_file.h"
#include "support/temp_dir.h"

namespace {

TEST(CsvFile, AListIsReadWholeAndAFailureNamesTheFileAndWhy)
{
    test::TempDir dir;
    const std::string list = "Location,Frequency\r\n0,446.100000\r\n";
    struct Case {
        const char* what;
        std::function<void()> make;  // makes LIST.CSV
        std::string error;           // "" for the list read
        int code = 0;                // its errno: none for a kind refused
    } cases[] = {
        {"a list", [&] { test::write_bytes("LIST.CSV", list); }, ""},
        {"no file", [] {}, "File Not Found or Cannot Open File\nLIST.CSV: No such file or directory", ENOENT},
        {"a directory", [] { std::filesystem::create_directory("LIST.CSV"); },
         "File Not Found or Cannot Open File\nLIST.CSV: Is a directory"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("LIST.CSV", 0600), 0); },
         "File Not Found or Cannot Open File\nLIST.CSV: it is not a regular file"},
        {"a list larger than any channel list",
         [] { test::write_bytes("LIST.CSV", std::string(file::CSV_BYTES_MAX + 1, '\n')); },
         "CSV File Not Imported\nLIST.CSV: it holds more than 4 MB, far more than a channel list; nothing was "
         "imported",
         EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("LIST.CSV");
        c.make();
        base::Result<std::string> read = file::read_csv_file("LIST.CSV");
        if (c.error.empty()) {
            ASSERT_TRUE(read.ok()) << read.error().text;
            EXPECT_EQ(*read, list);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().text, c.error);
        EXPECT_EQ(read.error().code, c.code);
    }
}

}  // namespace
