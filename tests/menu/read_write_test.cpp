// The Radio menu's read and write through the main loop: what the radio
// held that could not be taken never comes back as what the table held
// before, in the table, on the message line or in a later write.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "channel/record.h"
#include "clone/clone_fixture.h"
#include "clone/fake_radio.h"
#include "image/layout.h"
#include "menu/main_loop_fixture.h"
#include "serial/port.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;

// IF bytes that are neither 21.7 nor 30.85 MHz.
constexpr std::array<std::uint8_t, 4> ODD_IF = {0x00, 0x45, 0x00, 0x00};

struct ReadWrite : test::MainLoopTest {
    test::FakeRadio radio;

    void SetUp() override
    {
        MainLoopTest::SetUp();
        session.line.port = &radio.port;  // the start of every test forgets the port
    }
    // Whether the radio's memory marks channel n in use.
    bool in_use(int n) const
    {
        image::PageList p;
        std::copy_n(radio.memory.begin() + image::LOCK_AREA_OFFSET, image::LOCK_AREA_SIZE, p.lock_area.begin());
        return p.lock_bit(n);
    }
    std::array<std::uint8_t, 4> radio_if() const
    {
        std::array<std::uint8_t, 4> b{};
        std::copy_n(radio.memory.begin() + image::FACTORY_BLOCK, b.size(), b.begin());
        return b;
    }
};

TEST_F(ReadWrite, RefusedBlocksArriveBlankAreNotCountedAndAreNotWrittenBack)
{
    // The table before the read: the file's channels 5 and 7, its IF 21.7.
    session.doc.channels[5] = some_channel(105);
    session.doc.channels[5].replace(1, 3, "005");
    session.doc.channels[7] = some_channel(7);
    session.doc.settings.ifreq = 1;
    // The radio: channels 1, 2, 5 and 6, the blocks of 5 and 6 refused
    // (shift code 3), and an IF the decoder does not know.
    radio.memory = memory_with({1, 2, 5, 6});
    for (int n : {5, 6}) image::channel_block(radio.memory, n)[1] = 0xB4;
    std::copy(ODD_IF.begin(), ODD_IF.end(), radio.memory.begin() + image::FACTORY_BLOCK);

    rec.push(ui::alt_key('r')).type("r").type("y");
    for (int panel = 0; panel < 3; ++panel) answer_panel();  // the IF, then channels 5 and 6
    rec.then_when(transfer_over, [&] {
        EXPECT_TRUE(rec.saw("bad IF frequency"));
        EXPECT_TRUE(rec.saw("Invalid Data; Channel 5 / error No.5"));
        EXPECT_TRUE(rec.saw("Invalid Data; Channel 6 / error No.5"));
        EXPECT_EQ(ui::shown_message(), "Read 2 channels from the radio on /dev/fake-radio");
        EXPECT_EQ(session.doc.channels[1], some_channel(1));
        for (int n : {5, 6, 7}) EXPECT_TRUE(channel::is_blank_record(session.doc.channels[static_cast<std::size_t>(n)])) << n;
        EXPECT_EQ(session.doc.settings.ifreq, 0);
    });
    rec.push(ui::alt_key('r')).type("w").type("y");
    rec.then_when(transfer_over, [&] {
        EXPECT_EQ(ui::shown_message(), "Wrote 2 channels to the radio on /dev/fake-radio");
        EXPECT_TRUE(in_use(1) && in_use(2));
        for (int n : {5, 6, 7}) EXPECT_FALSE(in_use(n)) << n;
        EXPECT_EQ(radio_if(), ODD_IF) << "the radio's own IF bytes go back";
    });
    run();
}

}  // namespace
