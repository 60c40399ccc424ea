// Reads and writes against the simulated radio over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "channel/document.h"
#include "channel/record.h"
#include "clone_fixture.h"
#include "image/decode.h"
#include "image/dump.h"
#include "program/state.h"
#include "sim_radio.h"
#include "text/format.h"

namespace {

using test::ProgressState;

// Common ground for the tests below: each starts its own simulated radio, points COM1 at the
// device that radio printed, queues the keys first and only then runs the transfer. Afterwards it
// compares the radio's request log, the dialog as recorded and the resulting table or memory.
struct TransferTest : test::CloneTest {
    std::array<std::string, channel::CHANNELS> expected{};

    // Gives the log lines for reads at these byte offsets, in three hex digits: 16 becomes "R
    // 010".
    std::vector<std::string> read_pages(std::initializer_list<int> pages)
    {
        std::vector<std::string> out;
        for (int p : pages) out.push_back(text::format("R %03X", p));
        return out;
    }
};

TEST_F(TransferTest, ARadioWithNoChannelIsReadInSevenPages)
{
    test::SimRadio sim({});
    // The constructor waits for the device name on the simulator's output. If the program could
    // not be started, the name stays empty and this stops the test before it connects to nothing.
    ASSERT_TRUE(sim.running());
    connect(sim.device, sim.dir);
    rec.push(ui::key::ENTER);
    dialogs::ReadResult r = read_all();
    ASSERT_TRUE(r.radio);

    EXPECT_EQ(sim.requests(), read_pages({0, 8, 16, 24, 32, 40, 48}));
    EXPECT_EQ(rec.percents(), (std::vector<std::string>{"  0%", " 71%", " 85%"}));
    EXPECT_TRUE(rec.showed({"     Reading Page 006 ...     ", " 71%", 24}));
    EXPECT_EQ(channel::is_blank_channel_list(r.radio->document.channels), 1);
    EXPECT_EQ(r.radio->document.settings, program::Settings{});  // the factory radio's settings are the start values
    EXPECT_EQ(rec.waits.size(), 1u);  // the confirmation only: no panel
    EXPECT_TRUE(std::filesystem::exists(sim.dir + "/" + image::dump_name(image::Dump::READ_IMAGE)));
    serial::Line line;  // the port is free again
    base::Status opened = line.rs_init(sim.device);
    EXPECT_TRUE(opened.ok()) << opened.error().text;
    EXPECT_EQ(row(8, 20, 38).find("READ"), std::string::npos);  // the dialog is gone
}

// Seven fixed pages plus one for each channel in use: 7 + 3 = 10.
TEST_F(TransferTest, ThreeChannelsMakeTenPagesAndSixtyNinePercentAtTheEighth)
{
    image::Image memory = memory_with({5, 17, 200}, &expected);
    test::SimRadio sim({}, &memory);
    connect(sim.device, sim.dir);
    rec.push(ui::key::ENTER);
    dialogs::ReadResult r = read_all();
    ASSERT_TRUE(r.radio);

    auto requests = sim.requests();
    ASSERT_EQ(requests.size(), 10u);
    // Skips the seven fixed pages. Channel n has its eight bytes at 96 + 8 * n, so channel 5 is
    // read at 136, logged as "R 088".
    EXPECT_EQ(std::vector<std::string>(requests.begin() + 7, requests.end()),
              read_pages({96 + 8 * 5, 96 + 8 * 17, 96 + 8 * 200}));
    EXPECT_TRUE(rec.showed({"     Reading Page 008 ...     ", " 69%", 23}));
    EXPECT_EQ(r.radio->document.channels, expected);
}

TEST_F(TransferTest, AllChannelsAreRead)
{
    std::vector<int> all;
    for (int n = 0; n < channel::CHANNELS; ++n) all.push_back(n);
    image::Image memory = memory_with(all, &expected);
    test::SimRadio sim({}, &memory);
    connect(sim.device, sim.dir);
    rec.push(ui::key::ENTER);
    dialogs::ReadResult r = read_all();
    ASSERT_TRUE(r.radio);
    // 7 fixed pages and 244 channels; the last channel, 243, starts at 96 + 8 * 243 = 2040.
    EXPECT_EQ(sim.requests().size(), 251u);
    EXPECT_EQ(r.radio->document.channels, expected);
    EXPECT_EQ(rec.waits.size(), 1u);
}

// What the radio holds after a write of doc: the write image, except page 0
// and bytes 56 to 95, which keep what the radio had.
void expect_written(const channel::Document& doc, const image::Image& before, const image::Image& after)
{
    image::Image want = image::build_write_image(doc);
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i) {
        // Bytes 8 to 55 are the six settings pages and channels start at 96; the gap between them
        // and page 0 are not sent.
        bool kept = i < 8 || (i >= 56 && i < 96);
        // Ends this helper at the first differing byte, but not the test that called it.
        ASSERT_EQ(after[i], kept ? before[i] : want[i]) << "offset " << i;
    }
}

TEST_F(TransferTest, AnEmptyTableIsWrittenInSixPages)
{
    // The memory the radio starts with is known: a read of its file while
    // it runs could come before it has saved anything.
    image::Image before = memory_with({});
    // The value varies with the offset, 0xA8 at byte 56 for instance, so that a stray write to a
    // kept byte shows up.
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i)
        if (i < 8 || (i >= 56 && i < 96)) before[i] = static_cast<std::uint8_t>(0xA0 + i % 16);  // not what a write sends
    test::SimRadio sim({}, &before);
    connect(sim.device, sim.dir);
    rec.push(ui::key::ENTER);
    write_all();
    EXPECT_EQ(sim.requests(), (std::vector<std::string>{"W 008", "W 010", "W 018", "W 020", "W 028", "W 030"}));
    // Whole percent of pages done out of six, rounded down: 1/6 gives 16, 5/6 gives 83.
    EXPECT_EQ(rec.percents(), (std::vector<std::string>{"  0%", " 16%", " 33%", " 50%", " 66%", " 83%"}));
    EXPECT_EQ(rec.waits.size(), 1u);
    // The memory file is complete only once the radio has ended, so it must be stopped before
    // memory() is read.
    sim.stop();
    expect_written(doc, before, sim.memory());
    for (auto d : {image::Dump::WRITE_IMAGE, image::Dump::UPPER, image::Dump::LOWER})
        EXPECT_TRUE(std::filesystem::exists(sim.dir + "/" + image::dump_name(d)));
}

TEST_F(TransferTest, ChannelsZeroAndLastAreWrittenLast)
{
    image::Image memory = memory_with({7, 100});  // the radio had others before
    test::SimRadio sim({}, &memory);
    connect(sim.device, sim.dir);
    doc.channels[0] = some_channel(0);
    doc.channels[243] = some_channel(243);
    rec.push(ui::key::ENTER);
    write_all();
    auto requests = sim.requests();
    ASSERT_EQ(requests.size(), 8u);
    // The six settings pages are requests 0 to 5; channel 0 follows at offset 96 (0x060) and
    // channel 243 at 2040 (0x7F8).
    EXPECT_EQ(requests[6], "W 060");
    EXPECT_EQ(requests[7], "W 7F8");
    sim.stop();
    image::Image after = sim.memory();
    // The radio's old blocks of channels 7 and 100 stay, marked empty.
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i) {
        // A write sends blocks only for channels in use, so these two keep their old bytes. They
        // are zeroed in the copy to match the write image, which has nothing there.
        bool old_block = (i >= image::channel_offset(7) && i < image::channel_offset(8)) ||
                         (i >= image::channel_offset(100) && i < image::channel_offset(101));
        if (old_block) after[i] = 0;
    }
    expect_written(doc, memory, after);
    // One bit per channel from byte 16 on, highest bit first: channel 0 is 0x80. The exact value
    // also shows that channel 7, bit 0x01, was cleared.
    EXPECT_EQ(after[16], 0x80);
    // Channel 243 is bit 3 of byte 30 (243 = 30 * 8 + 3), and 0x80 >> 3 is 0x10.
    EXPECT_EQ(after[16 + 30], 0x10);
}

TEST_F(TransferTest, AReadAfterAWriteGivesTheTableBack)
{
    test::SimRadio sim({});
    connect(sim.device, sim.dir);
    for (int n : {1, 2, 3, 150}) doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
    doc.settings.funclock = 1;
    doc.settings.apo = 3;
    // Copies taken before the transfers, so the comparison does not depend on what they do to doc.
    auto table = doc.channels;
    auto settings = doc.settings;
    rec.push(ui::key::ENTER);
    write_all();
    rec.push(ui::key::ENTER);
    dialogs::ReadResult r = read_all();
    ASSERT_TRUE(r.radio);
    EXPECT_EQ(r.radio->document.channels, table);
    EXPECT_EQ(r.radio->document.settings, settings);
}

TEST_F(TransferTest, AMissingDeviceIsNamedAndNothingChanges)
{
    connect("/nonexistent/eep-com1", "/nonexistent");
    // The first key confirms that the radio is ready, the second closes the error panel.
    rec.push(ui::key::ENTER).push(ui::key::ENTER);
    EXPECT_FALSE(read_all().radio);
    EXPECT_TRUE(rec.saw("Cannot open /nonexistent/eep-com1: no such device."));
    EXPECT_EQ(row(8, 20, 38).find("READ"), std::string::npos);
}

TEST_F(TransferTest, NoMeansNothingHappens)
{
    test::SimRadio sim({});
    connect(sim.device, sim.dir);
    // Escape at the confirmation declines the transfer, so neither a request nor a progress dialog
    // may follow.
    rec.push(ui::key::ESC);
    read_all();
    rec.push(ui::key::ESC);
    write_all();
    EXPECT_TRUE(sim.requests().empty());
    EXPECT_TRUE(rec.progress.empty());
}

}  // namespace
