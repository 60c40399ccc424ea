#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "channel/document.h"
#include "image/decode.h"
#include "image/layout.h"
#include "image/write_plan.h"

using namespace image;

namespace {

using Pages = std::vector<std::uint16_t>;

std::string channel_at(int n, const char* freq)
{
    channel::Fields f;
    f.freq = freq;
    return channel::merge_channel(n, f);
}

// A radio whose memory holds doc, with old bytes where a write never goes
// (page 0, 56..95, the blocks of channels not in use).
Image radio_of(const channel::Document& doc)
{
    Image r = build_write_image(doc);
    r[0] = CHECK_CODE;
    for (std::size_t i = 56; i < CHANNEL_BLOCKS; ++i) r[i] = 0x5A;
    for (int n = 0; n < CHANNEL_COUNT; ++n)
        if (!in_use(r, n)) channel_block(r, n)[1] = 0x33;  // an old channel, no longer marked
    return r;
}

// What a read of the radio brings, page by page in the order of its list.
struct Read {
    Image img{};
    PageList pages;
    explicit Read(const Image& radio)
    {
        pages.begin_read(img);
        for (int k = 0; k < pages.read_last; ++k) {
            std::uint16_t p = pages.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
            std::array<std::uint8_t, PAGE_SIZE> b{};
            std::copy_n(radio.begin() + p, PAGE_SIZE, b.begin());
            pages.store_read_page(img, p, b);
        }
    }
};

struct WritePlanTest : ::testing::Test {
    channel::Document held;  // what the radio holds
    void SetUp() override
    {
        for (int n : {0, 1, 2, 100, 243}) held.channels[static_cast<std::size_t>(n)] = channel_at(n, "446.0125");
    }
    // The changed pages of writing wanted into the radio holding `held`,
    // and a check that they leave the radio as a full write does.
    Pages changes(const channel::Document& wanted, bool keep_settings = false)
    {
        Image radio = radio_of(held);
        Read read(radio);
        Image w = build_write_image(wanted);
        Pages all = write_pages(w, keep_settings);
        Pages changed = changed_pages(all, w, read.img, read.pages);
        EXPECT_EQ(after_write(radio, w, changed), after_write(radio, w, all));
        return changed;
    }
};

TEST_F(WritePlanTest, TheSameTableChangesNothing)
{
    EXPECT_EQ(changes(held), Pages{});
}

TEST_F(WritePlanTest, OneChangedChannelIsItsOwnPage)
{
    channel::Document wanted = held;
    wanted.channels[100] = channel_at(100, "446.0250");
    EXPECT_EQ(changes(wanted), Pages{static_cast<std::uint16_t>(channel_offset(100))});
}

TEST_F(WritePlanTest, ADeletedChannelIsTheLockPageAlone)
{
    channel::Document wanted = held;
    wanted.channels[100] = channel::blank_record(100);  // lock byte 12: page 24
    EXPECT_EQ(changes(wanted), Pages{24});
    wanted.channels[243] = channel::blank_record(243);  // lock byte 30: page 40
    EXPECT_EQ(changes(wanted), (Pages{24, 40}));
}

TEST_F(WritePlanTest, AChangedSettingIsItsSettingsPage)
{
    channel::Document wanted = held;
    wanted.settings.beep = 2;
    EXPECT_EQ(changes(wanted), Pages{USER_BLOCK});
    wanted.settings.hetero = 2;
    EXPECT_EQ(changes(wanted), (Pages{FACTORY_BLOCK, USER_BLOCK}));
}

TEST_F(WritePlanTest, KeepingTheSettingsSendsNoSettingsPage)
{
    channel::Document wanted = held;
    wanted.settings.beep = 2;
    wanted.settings.ifreq = 2;
    wanted.channels[1] = channel_at(1, "440.0000");
    EXPECT_EQ(changes(wanted, true), Pages{static_cast<std::uint16_t>(channel_offset(1))});
    Pages full = write_pages(build_write_image(wanted), true);
    EXPECT_EQ(std::count(full.begin(), full.end(), FACTORY_BLOCK) + std::count(full.begin(), full.end(), USER_BLOCK), 0);
    EXPECT_EQ(full.size(), 4u + 5u);  // the lock area and the channels in use
}

// A channel newly in use lies on a page the read did not fetch: whatever the
// radio holds there, it is sent.
TEST_F(WritePlanTest, APageTheReadDidNotFetchCountsAsChanged)
{
    channel::Document wanted = held;
    wanted.channels[50] = channel_at(50, "446.0125");
    // Its lock bit is in byte 6 of the lock area, on page 16.
    EXPECT_EQ(changes(wanted), (Pages{16, static_cast<std::uint16_t>(channel_offset(50))}));
}

}  // namespace
