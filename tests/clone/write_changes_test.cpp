// The engine's write of what changed against the simulated radio: which
// requests reach the radio, and what the job finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clone/clone_fixture.h"
#include "clone/sim_radio.h"
#include "clone/write_changes.h"

namespace {

using cloning::ChangesEnd;
using cloning::Pages;

// A front end that says nothing and stops nothing.
struct Silent : cloning::Frontend {
    std::vector<std::string> messages;
    bool confirm() override { return true; }
    void begin(const char*) override {}
    void end() override {}
    void read_page(int, int) override {}
    void write_page(int, int) override {}
    void backup_kept(const std::string&, const std::string&) override {}
    void message(const std::string& text) override { messages.push_back(text); }
    int stop_fd() const override { return -1; }
    bool stop(bool) override { return false; }
    bool read_done(const image::Image&, const image::PageList&) override { return true; }
};

// The job's front end: approves as told, and keeps the pages told wrong.
struct Recorder : cloning::ChangesFrontend {
    Silent fe;
    bool approves = true;
    bool asked = false;
    Pages wrong;
    cloning::Frontend& transfer_frontend(cloning::ChangesPhase, const Pages&) override { return fe; }
    bool approve(const cloning::ChangesFindings&) override
    {
        asked = true;
        return approves;
    }
    void page_wrong(std::uint16_t page, bool, const image::Image&, const image::Image&) override
    {
        wrong.push_back(page);
    }
};

// The requests of the log that are writes.
std::vector<std::string> writes(const std::vector<std::string>& requests)
{
    std::vector<std::string> w;
    for (const std::string& r : requests)
        if (r.starts_with("W ")) w.push_back(r);
    return w;
}

struct WriteChangesTest : test::CloneTest {
    struct Outcome {
        cloning::ChangesFindings findings;
        std::vector<std::string> requests;
        Recorder talk;
    };
    // Writes doc (channels 1, 2 and those of extra) into a radio holding
    // channels 1 and 2, eep-sim started with args.
    void write_into(Outcome& out, std::vector<std::string> args, const std::vector<int>& extra, bool approves = true)
    {
        image::Image memory = memory_with({1, 2});
        test::SimRadio sim(std::move(args), &memory);
        ASSERT_TRUE(sim.running());
        connect(sim.device, sim.dir);
        channel::Document d;
        for (int n : {1, 2}) d.channels[static_cast<std::size_t>(n)] = some_channel(n);
        for (int n : extra) d.channels[static_cast<std::size_t>(n)] = some_channel(n);
        out.talk.approves = approves;
        cloning::WriteChanges job(out.talk, d, sim.device, nullptr, cloning::ChangesPlan{});
        out.findings = job.run();
        out.requests = sim.settled_requests(1);
    }
};

TEST_F(WriteChangesTest, OneNewChannelSendsItsOwnPageAndTheLockAreasPageOnly)
{
    Outcome o;
    write_into(o, {}, {3});
    EXPECT_EQ(o.findings.end, ChangesEnd::VERIFIED);
    EXPECT_EQ(o.findings.channels_differing, std::vector<int>{3});
    EXPECT_FALSE(o.findings.settings_differ);
    // The lock bit of channel 3 is in page 0x010, its block at 0x078.
    EXPECT_EQ(writes(o.requests), (std::vector<std::string>{"W 010", "W 078"}));
    EXPECT_EQ(o.findings.written, (Pages{0x010, 0x078}));
    EXPECT_EQ(o.findings.verified, (Pages{0x010, 0x078}));
    EXPECT_TRUE(o.findings.still_wrong.empty());
    // The read back asks for those pages only.
    std::vector<std::string> after(o.requests.end() - 3, o.requests.end());
    EXPECT_EQ(after, (std::vector<std::string>{"W 078", "R 010", "R 078"}));
}

TEST_F(WriteChangesTest, AnUnchangedRadioGetsNoWriteRequestAndIsNotAsked)
{
    Outcome o;
    write_into(o, {}, {});
    EXPECT_EQ(o.findings.end, ChangesEnd::UNCHANGED);
    EXPECT_TRUE(o.findings.differing.empty());
    EXPECT_TRUE(writes(o.requests).empty());
    EXPECT_FALSE(o.talk.asked);
}

TEST_F(WriteChangesTest, ADeclinedWriteSendsNothing)
{
    Outcome o;
    write_into(o, {}, {3}, false);
    EXPECT_TRUE(o.talk.asked);
    EXPECT_EQ(o.findings.end, ChangesEnd::DECLINED);
    EXPECT_EQ(o.findings.differing, (Pages{0x010, 0x078}));
    EXPECT_TRUE(writes(o.requests).empty());
}

TEST_F(WriteChangesTest, APageThatReadsBackWrongIsWrittenOnceMoreAndReportedIfItStaysWrong)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        ChangesEnd end;
        std::vector<std::string> writes;
        Pages wrong_told;  // each time a read back found it
        Pages still_wrong;
    } cases[] = {
        {"once", {"--flip-bit-on-write", "2"}, ChangesEnd::VERIFIED, {"W 010", "W 078", "W 078"}, {0x078}, {}},
        {"every time", {"--stuck-bit-on-page", "078"}, ChangesEnd::STILL_WRONG, {"W 010", "W 078", "W 078"},
         {0x078, 0x078}, {0x078}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o;
        write_into(o, c.args, {3});
        EXPECT_EQ(o.findings.end, c.end);
        EXPECT_EQ(writes(o.requests), c.writes);
        EXPECT_EQ(o.findings.written_again, Pages{0x078});
        EXPECT_EQ(o.talk.wrong, c.wrong_told);
        EXPECT_EQ(o.findings.still_wrong, c.still_wrong);
    }
}

}  // namespace
