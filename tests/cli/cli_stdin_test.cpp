// "-" as the input of the commands that read a table, an image or a CSV
// list: the same outputs as from the file, and the uses refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "channel/record.h"
#include "file/eep_text.h"
#include "support/program.h"
#include "support/table_image.h"
#include "support/temp_dir.h"

namespace {

// The macro is a bare string literal, so it is wrapped in std::string before the program's name is
// added.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// A table of four channels out of order, with gaps, and settings other than
// the defaults.
std::string table_text()
{
    // with_line counts lines from 1, as the "Line2" message expected further down shows, while
    // lines[] counts from 0: lines[11] is the twelfth line of the file and lines[14] the
    // fifteenth.
    auto lines = test::with_line(9, "Beep: off");
    lines[11] = "Power: Low";
    lines[14] = "Starting memory number: 5 ch";
    lines.push_back(channel::merge_channel(12, test::fields("450.1250", 3, 3, "05.0000", 1, 2, 8, 12, 3)));
    lines.push_back(channel::merge_channel(100, test::fields("446.0125", 2, 3, "01.2500", 1, 3, 1, 38, 1)));
    return test::join(lines);
}

// text with every from replaced by to.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on after the text just put in, so a to that contains from is not replaced
    // again: "aba" with "a" turned into "aa" becomes "aaba", p moves to 2, the next match is at 3,
    // and "aabaa" ends the loop. from must not be empty, since an empty string is found at every
    // position and the loop would not end.
    for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
    return text;
}

// text with the names of the file backups (which hold the time) left out.
std::string without_backup_names(const std::string& text)
{
    // The match stops at the newline, so the rest of that line goes with the name, while the text
    // before it and the other lines are still compared.
    return std::regex_replace(text, std::regex("/backups/files/[^\n]*"), "/backups/files/...");
}

struct CliStdin : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args, const std::string& input = "/dev/null") const
    {
        // The state directory lies inside the test's own directory, which keeps backups away from
        // the user's files. With /dev/null as the default input, a command that reads standard
        // input unasked meets its end at once instead of waiting.
        return test::run_program(EEP, args, {{"LC_ALL", "C.UTF-8"}, {"XDG_STATE_HOME", at("state")}}, input);
    }
};

TEST_F(CliStdin, EveryCommandReadsStandardInputAsItReadsTheFile)
{
    test::write_bytes(at("t.eep"), table_text());
    // The image is made from the same table as t.eep, which is why the diff of the two below
    // expects status 0.
    test::write_bytes(at("t.img"), test::image_of(table_text()));
    test::write_bytes(at("example.eep"), test::join(test::example_lines()));
    auto in_order = test::example_lines();
    in_order.back() = test::rec_with(1, "001", test::REC_005);
    test::write_bytes(at("in-order.eep"), test::join(in_order));
    // The CSV cases take this file as their input, so nothing after it makes sense if the export
    // fails.
    ASSERT_EQ(eep({"export-csv", at("t.eep"), at("t.csv")}).status, 0);

    // Each command with IN, the input given as its path and then as "-"
    // with the file on standard input; OUT a file it writes, if any.
    struct Case {
        std::string input;  // t.eep, t.img, t.csv or in-order.eep
        // Only an argument that is exactly IN or OUT is replaced. A literal "-" stays as it is,
        // and bare names such as t.csv are found through the working directory set in the loop.
        std::vector<std::string> args;
        int status = 0;
    } cases[] = {
        {"t.eep", {"show", "IN"}},
        {"t.img", {"show", "--all", "IN"}},
        {"t.eep", {"show", "--json", "IN"}},
        {"t.eep", {"check", "IN"}},
        {"t.img", {"check", "IN"}},
        {"t.eep", {"export-csv", "IN", "OUT"}},
        {"t.img", {"export-csv", "IN", "-"}},
        {"t.csv", {"import-csv", "IN", "OUT"}},
        {"t.eep", {"import-csv", "--settings", "IN", "t.csv", "OUT"}},
        {"t.img", {"import-csv", "--settings", "IN", "t.csv", "OUT"}},
        {"t.csv", {"import-csv", "IN", "example.eep", "--at", "200"}},
        {"t.eep", {"sort", "IN", "-o", "OUT"}},
        {"t.img", {"sort", "--by", "tone", "IN", "-o", "-"}},
        {"t.eep", {"pack", "IN", "-o", "OUT"}},
        {"t.img", {"pack", "IN", "-o", "OUT"}},
        {"in-order.eep", {"pack", "IN", "-o", "-"}},  // written though in order
        {"in-order.eep", {"sort", "IN", "-o", "-"}},
        {"t.eep", {"diff", "example.eep", "IN"}, 1},
        {"t.img", {"diff", "IN", "t.eep"}, 0},
        {"t.img", {"convert", "IN", "OUT"}},
        {"t.img", {"convert", "IN", "-"}},
        {"t.eep", {"convert", "IN", "OUT"}, 1},  // not an image
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line + "with " + c.input);
        struct Run {
            test::Outcome o;
            std::string written, merged;
        } runs[2];
        for (int from_stdin = 0; from_stdin < 2; ++from_stdin) {
            std::vector<std::string> args;
            // For example, sort IN -o OUT runs first with the full path of t.eep and then as sort
            // - -o with the same output path.
            for (const std::string& a : c.args)
                args.push_back(a == "IN" ? (from_stdin ? "-" : at(c.input)) : a == "OUT" ? at("out") : a);
            // Without this, a second run that wrote nothing would pass on the file left by the
            // first.
            std::filesystem::remove(at("out"));
            // The --at case merges into example.eep, so both runs must start from the same fresh
            // copy.
            test::write_bytes(at("example.eep"), test::join(test::example_lines()));
            std::filesystem::current_path(dir.path);
            Run& r = runs[from_stdin];
            // The run by path gets an empty standard input, so its result can come only from the
            // file.
            r.o = eep(args, from_stdin ? at(c.input) : "/dev/null");
            r.written = test::read_bytes(at("out"));
            r.merged = test::read_bytes(at("example.eep"));
        }
        // The first run is held to the expected status and the second to the first, so two runs
        // that fail alike do not pass as equal.
        EXPECT_EQ(runs[0].o.status, c.status) << runs[0].o.err;
        EXPECT_EQ(runs[1].o.status, runs[0].o.status);
        // A JSON document tells standard input by its flag.
        std::string out = replaced(runs[0].o.out, "\"file\":\"" + at(c.input) + "\",\"standard_input\":false",
                                   "\"file\":null,\"standard_input\":true");
        // The JSON replacement has to come first: this one would turn the path inside the "file"
        // value into "standard input", where null is expected.
        EXPECT_EQ(runs[1].o.out, replaced(out, at(c.input), "standard input"));
        EXPECT_EQ(without_backup_names(runs[1].o.err), without_backup_names(replaced(runs[0].o.err, at(c.input), "standard input")));
        EXPECT_EQ(runs[1].written, runs[0].written);
        EXPECT_EQ(runs[1].merged, runs[0].merged);
    }
}

TEST_F(CliStdin, StandardInputIsNeverReplacedAndReadOnce)
{
    test::write_bytes(at("t.eep"), table_text());
    const std::string usage_end = "Try '";
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the first line of standard error
    } cases[] = {
        {{"sort", "-"}, "eep sort: standard input (-) cannot be replaced; -o OUT names where the result goes\n"},
        {{"sort", "--by", "tone", "-"}, "eep sort: standard input (-) cannot be replaced; -o OUT names where the result goes\n"},
        {{"pack", "-"}, "eep pack: standard input (-) cannot be replaced; -o OUT names where the result goes\n"},
        {{"diff", "-", "-"}, "eep diff: standard input can be read once; give - for one input only\n"},
        {{"import-csv", "--settings", "-", "-", "out.eep"},
         "eep import-csv: standard input can be read once; give - for one input only\n"},
        {{"import-csv", "-", "-", "--at", "3"}, "eep import-csv: --at merges into a channel-table file, not standard output\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Standard input holds a good table in each case, so the refusal comes from the arguments
        // and not from what was read.
        test::Outcome o = eep(c.args, at("t.eep"));
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.starts_with(c.message)) << o.err;
        EXPECT_EQ(o.out, "");
        // The state directory would show up here too, so a refused use must stop before it creates
        // even that.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"t.eep"}) << "nothing written";
    }
}

TEST_F(CliStdin, WhatStandardInputHoldsIsNamedAsStandardInput)
{
    test::write_bytes(at("bad.eep"), test::join(test::with_line(2, "Display mode: vfo")));
    // One byte over 1 MB (1048577 bytes), the smallest input that the size message covers.
    test::write_bytes(at("huge"), std::string(1024 * 1024 + 1, 'x'));
    struct Case {
        std::vector<std::string> args;
        std::string input, err;
    } cases[] = {
        {{"check", "-"}, "/dev/null",
         "standard input:1: Bad \"LCD Display\" format: Line1\nstandard input: File Is Not An EEP Type File\n"},
        {{"show", "-"}, at("bad.eep"),
         "standard input:2: Bad \"Display mode\" format: Line2\nstandard input: File Is Not An EEP Type File\n"},
        {{"sort", "-", "-o", "out.eep"}, at("huge"),
         "eep: standard input: it holds more than 1 MB, far more than a channel-table file or an image\n"},
        {{"import-csv", "-", "out.eep"}, at("bad.eep"),
         "eep: standard input: Not a channel CSV file: the header on line 1 has no Location column\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        test::Outcome o = eep(c.args, c.input);
        // Bad content ends with status 1, unlike the refused uses above, which end with 2.
        EXPECT_EQ(o.status, 1);
        // The whole of standard error is compared here, so an extra line fails the test as well.
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(std::filesystem::exists(at("out.eep")));
    }
}

}  // namespace
