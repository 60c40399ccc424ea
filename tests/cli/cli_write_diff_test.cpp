// eep write --diff and --keep-settings against the simulated radio: the
// write requests on the wire, and the radio's memory after them against
// what a full write leaves in a second radio that held the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clone/sim_radio.h"
#include "image/layout.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// Replaces the first from in text. EXPECT is used because ASSERT needs a void function; if from is
// missing, the test fails but goes on with the text unchanged, as replace at npos would throw.
std::string edited(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The write requests among requests: "W 070".
std::vector<std::string> writes_of(const std::vector<std::string>& requests)
{
    std::vector<std::string> w;
    for (const std::string& r : requests)
        if (r[0] == 'W') w.push_back(r);
    return w;
}

// The requests after the first `from`.
std::vector<std::string> after(const std::vector<std::string>& requests, std::size_t from)
{
    // min keeps the start inside the list: with 12 asked for and 9 there, the result is empty, not
    // a range that begins past the end.
    return {requests.begin() + static_cast<std::ptrdiff_t>(std::min(from, requests.size())), requests.end()};
}

// SetUp reads the demo radio once and keeps its table as text and its memory. The tests edit
// copies of the text and start new radios from the memory, so they share one known starting state.
struct CliWriteChanged : ::testing::Test {
    test::TempDir dir;
    std::string held;      // the table of the demo radio, as read from it
    image::Image memory{}; // that radio's memory

    void SetUp() override
    {
        test::SimRadio demo({"--demo-channels"});
        ASSERT_TRUE(demo.running());
        on(demo, {"read", at("held.eep")}, 0);
        held = test::read_bytes(at("held.eep"));
        // The radio is stopped before its memory is taken, an order the tests below keep as well.
        demo.stop();
        memory = demo.memory();
        ASSERT_EQ(memory[image::CHECK_CODE_OFFSET], image::CHECK_CODE);
    }

    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    std::string put(const std::string& name, const std::string& text) const
    {
        test::write_bytes(at(name), text);
        return at(name);
    }

    // eep with args on radio's port; its standard error, the status checked.
    std::string on(const test::SimRadio& radio, std::vector<std::string> args, int status) const
    {
        // The port goes in right behind the command, so args must hold at least that: write,
        // in.eep becomes write, --port, the device, in.eep.
        args.insert(args.begin() + 1, {"--port", radio.device});
        test::Outcome o = run(args);
        EXPECT_EQ(o.status, status) << o.err;
        return o.err;
    }
    test::Outcome run(const std::vector<std::string>& args) const
    {
        return test::run_program(EEP, args, {{"XDG_STATE_HOME", dir.path.string()},
                                             {"EEP_DUMP_DIR", dir.path.string()}, {"EEP_HOME", dir.path.string()}});
    }
};

// Each case starts two radios from the same memory, writes one with --diff and the other in full,
// and compares the memories. The diff may send only the pages listed, yet both radios have to end
// the same.
TEST_F(CliWriteChanged, OnlyThePagesThatDifferAreSentAndTheRadioEndsAsAFullWriteLeavesIt)
{
    const std::string channel_2 = "439.1250", beep = "\r\nBeep: on\r\n";
    // The cut starts behind the line end before 003 and runs through the line end before 010. The
    // line thus keeps its own CR LF, and deleting or inserting it leaves no blank line.
    const std::string line_003 = held.substr(held.find("\r\n 003 ch") + 2, held.find("\r\n 010 ch") - held.find("\r\n 003 ch"));
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> options;    // of both writes
        std::vector<std::string> written;    // the write requests of the diff
    } cases[] = {
        {"a changed channel", edited(held, channel_2, "439.1375"), {}, {"W 070"}},
        {"a deleted channel: the lock area only", edited(held, line_003, ""), {}, {"W 010"}},
        {"a changed setting", edited(held, beep, "\r\nBeep: off\r\n"), {}, {"W 030"}},
        {"a changed setting and channel, the settings kept",
         edited(edited(held, beep, "\r\nBeep: off\r\n"), channel_2, "439.1375"), {"--keep-settings"}, {"W 070"}},
        {"a new channel", edited(held, "\r\n 010 ch", "\r\n" + edited(line_003, " 003 ch", " 004 ch") + " 010 ch"),
         {}, {"W 010", "W 080"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = put("in.eep", c.table);
        test::SimRadio diffed({}, &memory), full({}, &memory);
        ASSERT_TRUE(diffed.running() && full.running());
        std::vector<std::string> diff_args = {"write", "--diff", "--yes", in}, full_args = {"write", in};
        diff_args.insert(diff_args.end(), c.options.begin(), c.options.end());
        full_args.insert(full_args.end(), c.options.begin(), c.options.end());
        std::string err = on(diffed, diff_args, 0);
        EXPECT_NE(err.find("Writing " + std::to_string(c.written.size()) + " changed page"), std::string::npos) << err;
        on(full, full_args, 0);
        // 12 requests of the read and then the writes: 13 for a changed channel, 14 for the new
        // one, which needs its own page and page 010.
        std::vector<std::string> requests = diffed.settled_requests(12 + c.written.size());
        EXPECT_EQ(writes_of(requests), c.written);
        // The read comes first and is whole: 7 fixed pages and 5 channels.
        EXPECT_EQ(requests.size(), 12 + c.written.size());
        diffed.stop();
        full.stop();
        EXPECT_EQ(diffed.memory(), full.memory());
        // Equal memories would also result if neither write did anything; this rules that out.
        EXPECT_NE(diffed.memory(), memory);
        // The write's backup is what the radio holds after it (every page
        // of this radio outside those read is 0).
        std::size_t at = err.find("Image backup: ", err.find(" changed page"));
        // The search began behind the changed page line, so a backup announced before the write,
        // that of the read, is passed over.
        ASSERT_NE(at, std::string::npos) << err;
        at += std::string("Image backup: ").size();
        std::string backup = test::read_bytes(err.substr(at, err.find('\n', at) - at));
        // Inside this loop the name hides the function after.
        image::Image after = diffed.memory();
        EXPECT_EQ(backup, std::string(after.begin(), after.end()));
    }
}

// Writes a table whose channels match the radio and whose settings do not, first without and then
// with --diff, on a fresh radio each time.
TEST_F(CliWriteChanged, KeepSettingsSendsNoSettingsPageAndTheRadioKeepsItsOwn)
{
    std::string in = put("in.eep", edited(edited(held, "Heterodyne: Lower", "Heterodyne: Upper"), "\r\nBeep: on\r\n",
                                          "\r\nBeep: off\r\n"));
    test::SimRadio radio({}, &memory);
    ASSERT_TRUE(radio.running());
    std::string err = on(radio, {"write", "--keep-settings", "--verify", in}, 0);
    EXPECT_NE(err.find("Writing " + in + " (5 channels, not the settings) into the radio on "), std::string::npos)
        << err;
    // Six fixed pages and five channels make 11 in a full write; without the settings pages 008
    // and 030, 9 are left.
    EXPECT_NE(err.find("Written: 9 pages; the radio keeps its own settings\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Verified: every page written reads back the same\n"), std::string::npos) << err;
    std::vector<std::string> requests = radio.settled_requests(18);
    for (const std::string& r : requests) {
        EXPECT_NE(r, "W 008");
        EXPECT_NE(r, "W 030");
    }
    EXPECT_EQ(writes_of(requests).size(), 9u);
    radio.stop();
    image::Image now = radio.memory();
    EXPECT_EQ(now, memory);  // the channels were the radio's already

    // A diff with the settings kept: the settings are no difference.
    test::SimRadio again({}, &memory);
    ASSERT_TRUE(again.running());
    test::Outcome o = run({"write", "--diff", "--keep-settings", "--port", again.device, in});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out.ends_with("0 channels and 0 settings differ\n")) << o.out;
    EXPECT_TRUE(o.err.ends_with(" holds the channels of " + in + " already\n")) << o.err;
    EXPECT_TRUE(writes_of(again.settled_requests(12)).empty());
}

// Runs a diff write with --verify against a good radio, one that stores a single write wrongly and
// one with a lasting fault on page 70. A bad page is written once more, and the second read back
// decides the status.
TEST_F(CliWriteChanged, VerifyReadsBackOnlyThePagesWrittenAndWritesABadOneOnceMore)
{
    std::string in = put("in.eep", edited(held, "439.1250", "439.1375"));
    // W is a write and R a read of a page: sent, read back, found wrong, sent again, read back
    // again.
    const std::vector<std::string> twice = {"W 070", "R 070", "W 070", "R 070"};
    struct Case {
        const char* name;
        std::vector<std::string> fault;
        int status;
        std::vector<std::string> after_read;  // the requests after the read
        std::vector<std::string> said;        // lines of standard error, in order
    } cases[] = {
        {"good", {}, 0, {"W 070", "R 070"}, {"Written: 1 changed page\n", "Verifying: reading back the 1 page written\n",
                                            "Verified: every page written reads back the same\n"}},
        {"one bit flipped once", {"--flip-bit-on-write", "1"}, 0, twice,
         {"Page 0070 differs: wrote ", "Writing 1 page once more: 0070\n",
          "Verified: every page written reads back the same\n"}},
        {"a stuck bit", {"--stuck-bit-on-page", "70"}, 1, twice,
         {"Page 0070 differs: wrote ", "Writing 1 page once more: 0070\n", "Page 0070 differs: wrote ",
          "Verify failed: page 0070 reads back otherwise after it was written again\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimRadio radio(c.fault, &memory);
        ASSERT_TRUE(radio.running());
        std::string err = on(radio, {"write", "--diff", "--yes", "--verify", "--write-default-settings", in}, c.status);
        // from moves behind each line found, so the lines must come in this order, and the two
        // "Page 0070 differs" of the stuck bit need two places in the text. A missing line leaves
        // from unchanged.
        std::size_t from = 0;
        for (const std::string& s : c.said) {
            std::size_t at = err.find(s, from);
            EXPECT_NE(at, std::string::npos) << s << " in\n" << err;
            from = at == std::string::npos ? from : at + s.size();
        }
        // The first 12 requests are the read; what is left must match exactly, so a read back of
        // an unchanged page would fail the case.
        EXPECT_EQ(after(radio.settled_requests(12 + c.after_read.size()), 12), c.after_read);
    }
}

TEST_F(CliWriteChanged, AWriteOfSomePagesThatStopsNamesThePagesTheRadioTook)
{
    // Channel 2 changed, channel 4 new: pages 0010, 0070 and 0080; the
    // second is refused.
    const std::string line_003 = held.substr(held.find("\r\n 003 ch") + 2, held.find("\r\n 010 ch") - held.find("\r\n 003 ch"));
    std::string in = put("in.eep", edited(edited(held, "439.1250", "439.1375"), "\r\n 010 ch",
                                          "\r\n" + edited(line_003, " 003 ch", " 004 ch") + " 010 ch"));
    // The fault counts write requests, not the 12 reads that come first, so page 0010 is taken and
    // page 0070 refused.
    test::SimRadio radio({"--error-at", "2"}, &memory);
    ASSERT_TRUE(radio.running());
    std::string err = on(radio, {"write", "--diff", "--yes", in}, 1);
    EXPECT_NE(err.find("Writing 3 changed pages into the radio on "), std::string::npos) << err;
    EXPECT_NE(err.find("Writing changed page 1 of 3"), std::string::npos) << err;
    // Only 0010 is named: the refused page does not count as taken, and the transfer stops before
    // 0080.
    EXPECT_TRUE(err.ends_with("Transfer data was bad !! ( Response is \"ERROR\". )\n"
                              "The radio now holds part of the new table: write it again before use.\n"
                              "Written before the stop: 1 of 3 pages (0010)\n"))
        << err;
}

// One run on three radios in different states: a needs one page, b three, c none. At the end all
// three must hold the same memory.
TEST_F(CliWriteChanged, AFleetComparesAndWritesEachRadioOnItsOwn)
{
    std::string in = put("in.eep", edited(held, "439.1250", "439.1375"));
    const std::string line_003 = held.substr(held.find("\r\n 003 ch") + 2, held.find("\r\n 010 ch") - held.find("\r\n 003 ch"));
    // Radio b lost channel 3 (its block is still there), radio c holds the
    // file already.
    test::SimRadio a({}, &memory), b({}, &memory), c({}, &memory);
    ASSERT_TRUE(a.running() && b.running() && c.running());
    on(b, {"write", put("lost.eep", edited(held, line_003, ""))}, 0);
    on(c, {"write", in}, 0);
    // The requests so far are counted so that the setup writes can be left out later: 6 fixed
    // pages and 4 channels make 10 for b, with 5 channels 11 for c.
    std::size_t b_before = b.settled_requests(6 + 4).size(), c_before = c.settled_requests(6 + 5).size();

    test::Outcome o = run({"write", "--diff", "--yes", "--verify", "--port", a.device, "--port", b.device,
                           "--port", c.device, in});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("radios compared, written and verified"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(a.device + ": Writing 1 changed page into the radio on "), std::string::npos) << o.err;
    // Channel 3's page was not read from b (its lock bit was clear), so it
    // counts as different.
    EXPECT_NE(o.err.find(b.device + ": Writing 3 changed pages into the radio on "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.device + ": Nothing to write: "), std::string::npos) << o.err;
    EXPECT_EQ(writes_of(a.settled_requests(12 + 2)), (std::vector<std::string>{"W 070"}));
    // b answers 11 reads, 7 fixed pages and 4 channels, then 3 writes and 3 reads back. Page 010
    // is the lock area, 070 the changed channel 2 and 078 the lost channel 3.
    EXPECT_EQ(writes_of(after(b.settled_requests(b_before + 11 + 6), b_before)),
              (std::vector<std::string>{"W 010", "W 070", "W 078"}));
    EXPECT_TRUE(writes_of(after(c.settled_requests(c_before + 12), c_before)).empty());
    for (test::SimRadio* r : {&a, &b, &c}) r->stop();
    // c got the file by a full write, so it is the measure for both diffs.
    EXPECT_EQ(a.memory(), c.memory());
    EXPECT_EQ(b.memory(), c.memory());
}

}  // namespace
