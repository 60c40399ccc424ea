// eep sort and eep pack run as a user runs them: the file's channels in
// their new order under their new numbers, its settings kept, the old file
// in the backups, and nothing written when there is nothing to do or the
// command line is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "channel/organise.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// A channel on freq with a CTCSS mode and its tone (TSQ and ENC alike).
std::string rec(int n, const char* freq, int ctcss = 1, int tone = 8)
{
    return channel::merge_channel(n, test::fields(freq, 1, 1, "00.0000", 1, ctcss, tone, tone, 3));
}

channel::Table table_of(const std::map<int, std::string>& filled)
{
    channel::Table t;
    for (int n = 0; n < channel::CHANNELS; ++n) t[static_cast<std::size_t>(n)] = channel::blank_record(n);
    for (const auto& [n, r] : filled) t[static_cast<std::size_t>(n)] = r;
    return t;
}

// Settings other than the defaults, which every output must keep.
program::Settings settings()
{
    program::Settings s;
    s.beep = 2;
    s.tbst = 4;
    s.last_mem = 12;
    return s;
}

// Channels 004, 006, 007 and 010: two on 450.0000 MHz, TSQ 100.0 before
// none, with gaps between.
const channel::Table MIXED = table_of({{4, rec(4, "455.0000")},
                                       {6, rec(6, "450.0000", 3, 12)},
                                       {7, rec(7, "452.5000")},
                                       {10, rec(10, "450.0000")}});

struct CliOrganise : ::testing::Test {
    test::TempDir dir, state;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args) const
    {
        return test::run_program(EEP, args, {{"XDG_STATE_HOME", state.path.string()}});
    }
    std::string file_backups() const { return eep({"backups"}).out; }
    long backups() const
    {
        std::string list = file_backups();
        return std::count(list.begin(), list.end(), '\n');
    }
};

TEST_F(CliOrganise, SortAndPackRewriteTheFileInTheNewOrderKeepingItsSettingsAndTheOldFile)
{
    const std::string mixed = file::eep_text(MIXED, settings());
    struct Case {
        const char* name;
        std::vector<std::string> args;  // FILE is at("T.EEP")
        channel::Table after;
        std::string said;  // the first line on standard error
    } cases[] = {
        {"sort", {"sort"},
         table_of({{4, rec(4, "450.0000", 3, 12)}, {5, rec(5, "450.0000")}, {6, rec(6, "452.5000")}, {7, rec(7, "455.0000")}}),
         "Sorting the 4 channels of T.EEP by frequency into 004-007"},
        {"sort by tone", {"sort", "--by", "tone"},
         table_of({{4, rec(4, "450.0000")}, {5, rec(5, "450.0000", 3, 12)}, {6, rec(6, "452.5000")}, {7, rec(7, "455.0000")}}),
         "Sorting the 4 channels of T.EEP by frequency and tone into 004-007"},
        {"pack", {"pack"},
         table_of({{4, rec(4, "455.0000")}, {5, rec(5, "450.0000", 3, 12)}, {6, rec(6, "452.5000")}, {7, rec(7, "450.0000")}}),
         "Closing the gaps: the 4 channels of T.EEP into 004-007"},
    };
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_bytes(at("T.EEP"), mixed);
        // Run in the file's folder, so that the messages name it T.EEP.
        std::vector<std::string> in_dir = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir.path.string(), EEP};
        in_dir.insert(in_dir.end(), c.args.begin(), c.args.end());
        in_dir.push_back("T.EEP");
        test::Outcome o = test::run_program("/bin/sh", in_dir, {{"XDG_STATE_HOME", state.path.string()}});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), c.said);
        EXPECT_NE(o.err.find("The old T.EEP is kept in "), std::string::npos) << o.err;
        EXPECT_EQ(test::read_bytes(at("T.EEP")), file::eep_text(c.after, settings()));
        ++kept;
        EXPECT_EQ(backups(), kept);
        // Run again, there is nothing to do: the file is not written again.
        o = test::run_program("/bin/sh", in_dir, {{"XDG_STATE_HOME", state.path.string()}});
        EXPECT_EQ(o.status, 0);
        EXPECT_NE(o.err.find("T.EEP is in order already; it was not written\n"), std::string::npos) << o.err;
        EXPECT_EQ(backups(), kept);
    }
}

TEST_F(CliOrganise, AnOutputFileLeavesTheInputAlone)
{
    const std::string mixed = file::eep_text(MIXED, settings());
    test::write_bytes(at("in.eep"), mixed);
    channel::Table sorted = MIXED;
    channel::sort_channels(sorted, {4, 10}, channel::SortKey::FREQUENCY);

    test::Outcome o = eep({"sort", "-o", at("out.eep"), at("in.eep")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "Sorting the 4 channels of " + at("in.eep") + " by frequency into 004-007, written to " +
                         at("out.eep") + "\n");
    EXPECT_EQ(test::read_bytes(at("out.eep")), file::eep_text(sorted, settings()));
    EXPECT_EQ(test::read_bytes(at("in.eep")), mixed);

    // Standard output, and a file in order written all the same when named.
    o = eep({"pack", "-o", "-", at("out.eep")});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, file::eep_text(sorted, settings()));
    o = eep({"sort", "-o", at("again.eep"), at("out.eep")});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(test::read_bytes(at("again.eep")), file::eep_text(sorted, settings()));

    // A table without a channel in use is copied as it is.
    test::write_bytes(at("empty.eep"), file::eep_text(table_of({}), settings()));
    o = eep({"sort", "-o", at("copy.eep"), at("empty.eep")});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, at("empty.eep") + " holds no channel in use, written to " + at("copy.eep") + "\n");
    EXPECT_EQ(test::read_bytes(at("copy.eep")), test::read_bytes(at("empty.eep")));
    EXPECT_EQ(file_backups(), "") << "nothing was replaced";
}

TEST_F(CliOrganise, ABadCommandLineOrFileWritesNothing)
{
    const std::string mixed = file::eep_text(MIXED, settings());
    test::write_bytes(at("in.eep"), mixed);
    test::write_bytes(at("notes.txt"), "not a channel table\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // the start of standard error
        std::string unchanged;
    } cases[] = {
        {{"sort", "--by", "name", at("in.eep")}, 2, "eep sort: --by takes frequency or tone, not 'name'\n", at("in.eep")},
        {{"sort", at("in.eep"), at("out.eep")}, 2, "eep sort: too many arguments", at("in.eep")},
        {{"pack", "--by", "tone", at("in.eep")}, 2, "eep pack: unknown option '--by'", at("in.eep")},
        {{"sort", at("notes.txt")}, 1, at("notes.txt") + ":1: ", at("notes.txt")},
        {{"pack", at("none.eep")}, 1, "eep: " + at("none.eep") + ": No such file or directory\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::string before = c.unchanged.empty() ? "" : test::read_bytes(c.unchanged);
        test::Outcome o = eep(c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(o.err.starts_with(c.said)) << o.err;
        if (!c.unchanged.empty()) {
            EXPECT_EQ(test::read_bytes(c.unchanged), before);
        }
        EXPECT_FALSE(std::filesystem::exists(at("out.eep")));
    }
    EXPECT_EQ(file_backups(), "");
}

}  // namespace
