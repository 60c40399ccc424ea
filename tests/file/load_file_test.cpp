// Reading a channel-table file by its name: the document with the file's
// name, or the messages, each failure to open or read naming the file and
// the reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "file/eep_file.h"
#include "file/eep_text.h"
#include "file/load_file.h"
#include "support/temp_dir.h"

namespace {

// Ends each line with CR LF, the last one too; an empty list gives an empty text.
std::string lines(std::vector<std::string> l)
{
    std::string text;
    for (const std::string& s : l) text += s + "\r\n";
    return text;
}

// Each case makes T.EEP afresh, loads it and compares the whole error list. A document that could
// not be loaded keeps the name "UNTITLED".
TEST(LoadFile, AFileThatCannotBeReadIsNamedWithTheReasonAndABadLineByItsNumber)
{
    test::TempDir dir;
    std::vector<std::string> bad = test::example_lines();
    bad[7] = "Tone Burst: 1800";
    struct Case {
        const char* what;
        std::function<void()> make;  // makes T.EEP
        // Passed on to load_file. With refuse, a FIFO is turned away with a message; opening one
        // for reading would otherwise wait for a writer and hang the test.
        os::Special special;
        std::vector<file::Message> errors;  // none: read
    } cases[] = {
        {"a table", [] { test::write_bytes("T.EEP", lines(test::example_lines())); }, os::Special::refuse, {}},
        {"no file", [] {}, os::Special::refuse,
         {{"File Not Found or Cannot Open File", 0, "T.EEP: No such file or directory"}}},
        {"a directory", [] { std::filesystem::create_directory("T.EEP"); }, os::Special::through,
         {{"File Not Found or Cannot Open File", 0, "T.EEP: Is a directory"}}},
        {"a FIFO on the full screen", [] { ASSERT_EQ(::mkfifo("T.EEP", 0600), 0); }, os::Special::refuse,
         {{"File Not Found or Cannot Open File", 0, "T.EEP: it is not a regular file"}}},
        {"a bad line", [&] { test::write_bytes("T.EEP", lines(bad)); }, os::Special::refuse,
         {{"Bad \"Tone Burst\" format: Line8", 8}, {"FIle Is Not An DTMF EEP Type File"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, which may be a directory or a FIFO; mkfifo fails if
        // the name is taken.
        std::filesystem::remove_all("T.EEP");
        c.make();
        file::Loaded l = file::load_file("T.EEP", c.special);
        EXPECT_EQ(l.errors, c.errors);
        EXPECT_EQ(l.ok(), c.errors.empty());
        EXPECT_EQ(l.document.filename, l.ok() ? "T.EEP" : "UNTITLED");
        if (l.ok()) {
            EXPECT_EQ(l.document.channels[5], test::REC_005);
        }
    }
}

}  // namespace
