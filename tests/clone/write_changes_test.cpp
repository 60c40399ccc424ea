// The engine's write of what changed against the simulated radio: which
// requests reach the radio, and what the job finds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clone/clone_fixture.h"
#include "clone/sim_radio.h"
#include "clone/write_changes.h"
#include "image/backup.h"
#include "image/write_plan.h"

namespace {

using cloning::ChangesEnd;
using cloning::Pages;

// A front end that says nothing and stops nothing.
struct Silent : cloning::Frontend {
    std::vector<std::string> messages;
    std::vector<std::string> backups;  // the paths of the image backups kept
    bool confirm() override { return true; }
    void begin(const char*) override {}
    void end() override {}
    void read_page(int, int) override {}
    void write_page(int, int) override {}
    void backup_kept(const std::string& path, const std::string&) override { backups.push_back(path); }
    void message(const std::string& text) override { messages.push_back(text); }
    os::Waitable stop_waitable() const override { return os::NO_WAITABLE; }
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

TEST_F(WriteChangesTest, AWriteThatKeepsTheSettingsReadsThemFirstAndItsBackupHoldsThem)
{
    // The radio holds channels 1 and 2 and settings of its own; the table
    // adds channel 3 and has only the defaults.
    channel::Document own;
    for (int n : {1, 2}) own.channels[static_cast<std::size_t>(n)] = some_channel(n);
    own.settings.lcd_display = 2;
    own.settings.beep = 2;
    own.settings.hetero = own.settings.hetero == 1 ? 2 : 1;  // in the factory block
    image::Image memory = image::build_write_image(own);
    memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    channel::Document d;
    for (int n : {1, 2, 3}) d.channels[static_cast<std::size_t>(n)] = some_channel(n);
    const image::Image table = image::build_write_image(d);
    const Pages pages = image::write_pages(table, true);
    for (std::uint16_t p : image::SETTINGS_PAGES)
        ASSERT_NE(std::memcmp(&memory[p], &table[p], image::PAGE_SIZE), 0) << "the radio's settings are its own";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool verify;
        ChangesEnd end;
        std::vector<std::string> reads_first;  // the requests before the first write
    } cases[] = {
        {"written", {}, false, ChangesEnd::WRITTEN, {"R 008", "R 030"}},
        {"written and read back", {}, true, ChangesEnd::VERIFIED, {"R 008", "R 030"}},
        // A failed settings read writes nothing.
        {"the line hangs up at the second page", {"--hangup-at", "2"}, false, ChangesEnd::FAILED, {"R 008", "R 030"}},
        {"the radio answers with another page", {"--wrong-page-at", "2"}, false, ChangesEnd::FAILED,
         {"R 008", "R 030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SimRadio sim(c.args, &memory);
        ASSERT_TRUE(sim.running());
        connect(sim.device, sim.dir);
        Recorder talk;
        cloning::WriteChanges job(talk, d, sim.device, nullptr, cloning::ChangesPlan{false, true, c.verify, pages, ""});
        cloning::ChangesFindings f = job.run();
        EXPECT_EQ(f.end, c.end);
        std::vector<std::string> requests = sim.settled_requests(c.reads_first.size());
        ASSERT_GE(requests.size(), c.reads_first.size());
        EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 2), c.reads_first);
        if (c.end == ChangesEnd::FAILED) {
            EXPECT_TRUE(writes(requests).empty());
            EXPECT_TRUE(talk.fe.backups.empty()) << "no write, no backup";
            EXPECT_FALSE(talk.fe.messages.empty()) << "the failure is told";
            sim.stop();
            EXPECT_EQ(sim.memory(), memory);
            continue;
        }
        EXPECT_EQ(writes(requests).size(), pages.size());
        for (const std::string& r : requests) {
            EXPECT_NE(r, "W 008");
            EXPECT_NE(r, "W 030");
        }
        // The backup is what the radio holds after the write: its own
        // settings pages and the table's channel pages.
        ASSERT_EQ(talk.fe.backups.size(), 1u);
        image::Image backup{};
        std::string reason;
        ASSERT_TRUE(image::read_image_file(talk.fe.backups[0], backup, reason)) << reason;
        for (std::uint16_t p : image::SETTINGS_PAGES)
            EXPECT_EQ(std::memcmp(&backup[p], &memory[p], image::PAGE_SIZE), 0) << p;
        for (std::uint16_t p : pages) EXPECT_EQ(std::memcmp(&backup[p], &table[p], image::PAGE_SIZE), 0) << p;
        sim.stop();
        image::Image after = sim.memory();
        backup[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;  // page 0 is never written
        EXPECT_EQ(backup, after);
    }
}

}  // namespace
