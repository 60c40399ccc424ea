#include <gtest/gtest.h>

#include <array>

#include "channel/frequency.h"
#include "channel/record.h"
#include "image/channel_block.h"
#include "image/layout.h"
#include "tests/support/fixture.h"

using namespace image;

namespace {

using Bytes = std::array<std::uint8_t, PAGE_SIZE>;

struct ChannelBlockTest : test::ScreenTest {
    Image img{};

    void put(int number, const channel::Fields& f)
    {
        channel::channel_list[static_cast<std::size_t>(number)] = channel::merge_channel(number, f);
    }
    Bytes encode(int number)
    {
        Bytes b{};
        channel_send_data_set(number, Block(b));
        return b;
    }
};

// 450.1250 MHz, plus shift, offset 05.0000, TSQ, TSQ 88.5, ENC 100.0, step 12.5.
channel::Fields example()
{
    channel::Fields f;
    f.freq = "450.1250";
    f.freq_select = 3;
    f.offset = "05.0000";
    f.offset_select = 1;
    f.shift_select = 3;
    f.ctcss_select = 3;
    f.tsq_select = 8;
    f.enc_select = 12;
    f.step_select = 3;
    return f;
}

constexpr Bytes EXAMPLE = {0x02, 0xA4, 0x50, 0x12, 0x00, 0x05, 0x00, 0x84};

TEST_F(ChannelBlockTest, TheExampleChannelEncodesToItsBlockAndBack)
{
    put(12, example());
    write_last = WRITE_FIXED_PAGES;
    EXPECT_EQ(encode(12), EXAMPLE);
    EXPECT_TRUE(lock_bit(12));
    EXPECT_EQ(write_last, 7);
    EXPECT_EQ(ACCESS_ADDRESS[6], channel_offset(12));

    std::string expect = channel::channel_list[12];
    channel::channel_list[12] = channel::blank_record(12);
    EXPECT_EQ(channel_rev_data_read(12, ConstBlock(EXAMPLE)), 1);
    EXPECT_EQ(channel::channel_list[12], expect);
    EXPECT_TRUE(term.waits.empty());
}

}  // namespace
