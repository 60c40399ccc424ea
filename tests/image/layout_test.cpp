#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "channel/record.h"
#include "image/layout.h"
#include "program/state.h"
#include "channel/document.h"
#include "image/decode.h"

using namespace image;

namespace {

using Page = std::array<std::uint8_t, PAGE_SIZE>;

// A filled record for channel number (450.0000 MHz, the edit dialog's start
// values).
std::string filled(int number) { return channel::merge_channel(number, channel::Fields{}); }

struct LayoutTest : ::testing::Test {
    Image img{};
    PageList pages;
    channel::Document doc;

    std::vector<std::uint16_t> listed(std::size_t from, std::size_t to) const
    {
        return {pages.ACCESS_ADDRESS.begin() + static_cast<std::ptrdiff_t>(from),
                pages.ACCESS_ADDRESS.begin() + static_cast<std::ptrdiff_t>(to)};
    }
    // The write image of doc, and its page list.
    void build()
    {
        img = build_write_image(doc);
        pages.list_write_pages(img);
    }

    // Feeds the reply of one page whose bytes are taken from radio.
    bool reply(const Image& radio, int offset)
    {
        Page p{};
        std::copy_n(radio.begin() + offset, PAGE_SIZE, p.begin());
        return pages.store_read_page(img, offset, p);
    }
    bool reply(int offset, const Page& p) { return pages.store_read_page(img, offset, p); }

    // Radio memory with the given lock area and the check code.
    static Image radio_with_lock(const std::array<std::uint8_t, LOCK_AREA_SIZE>& lock)
    {
        Image r{};
        r[0] = CHECK_CODE;
        std::copy(lock.begin(), lock.end(), r.begin() + LOCK_AREA_OFFSET);
        return r;
    }
};

TEST_F(LayoutTest, LockBitsCountFromTheMostSignificantBitOfEachByte)
{
    struct Case {
        std::int16_t channel;
        std::size_t byte;
        std::uint8_t mask;
    };
    for (Case c : {Case{0, 0, 0x80}, Case{7, 0, 0x01}, Case{8, 1, 0x80}, Case{13, 1, 0x04},
                   Case{243, 30, 0x10}}) {
        pages = {};
        pages.set_lock_bit(c.channel);
        for (std::size_t b = 0; b < LOCK_AREA_SIZE; ++b)
            EXPECT_EQ(pages.lock_area[b], b == c.byte ? c.mask : 0) << "channel " << c.channel << " byte " << b;
        EXPECT_TRUE(pages.lock_bit(c.channel));
    }
    // Bits already set stay set; numbers outside the table touch nothing.
    pages = {};
    pages.set_lock_bit(1);
    pages.set_lock_bit(6);
    pages.set_lock_bit(-1);
    pages.set_lock_bit(244);
    EXPECT_EQ(pages.lock_area[0], 0x42);
    EXPECT_TRUE(std::all_of(pages.lock_area.begin() + 1, pages.lock_area.end(), [](auto b) { return b == 0; }));
}

// --- the write image -------------------------------------------------------

TEST_F(LayoutTest, WriteImageOfAFullTableLocksEveryChannelAndListsEveryPage)
{
    for (int n = 0; n < CHANNEL_COUNT; ++n) doc.channels[static_cast<std::size_t>(n)] = filled(n);
    build();

    for (std::size_t b = 0; b < 30; ++b) EXPECT_EQ(img[LOCK_AREA_OFFSET + b], 0xFF) << b;
    EXPECT_EQ(img[LOCK_AREA_OFFSET + 30], 0xF0);
    EXPECT_EQ(img[LOCK_AREA_OFFSET + 31], 0x00);
    EXPECT_TRUE(std::equal(pages.lock_area.begin(), pages.lock_area.end(), img.begin() + LOCK_AREA_OFFSET));
    EXPECT_EQ(pages.write_last, 250);

    std::vector<std::uint16_t> expect = {8, 16, 24, 32, 40, 48};
    for (int n = 0; n < CHANNEL_COUNT; ++n) expect.push_back(static_cast<std::uint16_t>(96 + 8 * n));
    EXPECT_EQ(listed(0, 250), expect);
    EXPECT_EQ(expect.back(), 0x7F8);

    EXPECT_EQ(img[0], 0);  // the check code is the radio's, never written
    for (std::size_t i = 1; i < FACTORY_BLOCK; ++i) EXPECT_EQ(img[i], 0) << i;
    for (std::size_t i = 56; i < CHANNEL_BLOCKS; ++i) EXPECT_EQ(img[i], 0) << i;
    EXPECT_EQ(img[FACTORY_BLOCK + 1], 0x21);  // the settings blocks are in place
    for (int n : {0, 100, 243}) EXPECT_NE(img[channel_offset(n) + 1], 0) << n;
}

TEST_F(LayoutTest, WriteImageListsOnlyTheChannelsInUse)
{
    using Lock = std::array<std::uint8_t, LOCK_AREA_SIZE>;
    auto lock = [](std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
        Lock l{};
        for (auto [at, value] : bytes) l[at] = value;
        return l;
    };
    struct Case {
        std::vector<int> channels;
        Lock lock;
        std::vector<std::uint16_t> pages;  // pages after the six fixed ones
    };
    const std::vector<Case> cases = {
        {{}, lock({}), {}},
        {{0}, lock({{0, 0x80}}), {96}},
        {{243}, lock({{30, 0x10}}), {0x7F8}},
        {{5, 200}, lock({{0, 0x04}, {25, 0x80}}), {136, 1696}},
        {{0, 243}, lock({{0, 0x80}, {30, 0x10}}), {0x060, 0x7F8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.channels));
        doc.channels = channel::blank_table();
        for (int n : c.channels) doc.channels[static_cast<std::size_t>(n)] = filled(n);
        build();

        EXPECT_TRUE(std::equal(c.lock.begin(), c.lock.end(), img.begin() + LOCK_AREA_OFFSET));
        EXPECT_EQ(pages.write_last, 6 + static_cast<int>(c.channels.size()));
        std::vector<std::uint16_t> expect = {8, 16, 24, 32, 40, 48};
        expect.insert(expect.end(), c.pages.begin(), c.pages.end());
        EXPECT_EQ(listed(0, static_cast<std::size_t>(pages.write_last)), expect);
        for (int n = 0; n < CHANNEL_COUNT; ++n) {
            bool used = std::find(c.channels.begin(), c.channels.end(), n) != c.channels.end();
            auto block = channel_block(std::as_const(img), n);
            EXPECT_EQ(std::any_of(block.begin(), block.end(), [](auto b) { return b != 0; }), used) << n;
        }
    }
}

// A second build starts from scratch: nothing of the first one is left.
TEST_F(LayoutTest, EveryWriteImageIsBuiltFromScratch)
{
    for (int n = 0; n < CHANNEL_COUNT; ++n) doc.channels[static_cast<std::size_t>(n)] = filled(n);
    build();
    doc.channels = channel::blank_table();
    doc.channels[3] = filled(3);
    build();
    EXPECT_EQ(pages.write_last, 7);
    EXPECT_EQ(pages.ACCESS_ADDRESS[6], 120);
    EXPECT_EQ(pages.lock_area[0], 0x10);
    EXPECT_TRUE(std::all_of(pages.lock_area.begin() + 1, pages.lock_area.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(img[channel_offset(4) + 1], 0);
}

// --- the read page list ------------------------------------------------------

TEST_F(LayoutTest, ReadStartsWithTheSevenFixedPages)
{
    img.fill(0x55);
    pages.lock_area.fill(0x55);
    pages.begin_read(img);
    EXPECT_TRUE(std::all_of(img.begin(), img.end(), [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(pages.lock_area.begin(), pages.lock_area.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(pages.read_last, 7);
    EXPECT_EQ(listed(0, 7), (std::vector<std::uint16_t>{0, 8, 16, 24, 32, 40, 48}));
}

TEST_F(LayoutTest, ThePageForFortyAppendsTheChannelPagesOfTheLockArea)
{
    struct Case {
        std::vector<int> channels;
        std::vector<std::uint16_t> pages;
    };
    for (const Case& c : {Case{{}, {}}, Case{{5, 17}, {136, 232}}, Case{{0, 7, 8, 243}, {96, 152, 160, 0x7F8}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.channels));
        pages = {};
        for (int n : c.channels) pages.set_lock_bit(static_cast<std::int16_t>(n));
        Image radio = radio_with_lock(pages.lock_area);
        pages = {};

        pages.begin_read(img);
        for (int offset : {0, 8, 16, 24, 32}) {
            ASSERT_TRUE(reply(radio, offset));
            EXPECT_EQ(pages.read_last, 7) << "lock area not complete before page 40";
        }
        ASSERT_TRUE(reply(radio, 40));
        EXPECT_EQ(pages.read_last, 7 + c.channels.size());
        EXPECT_EQ(listed(7, pages.read_last), c.pages);
        EXPECT_TRUE(std::equal(pages.lock_area.begin(), pages.lock_area.end(), radio.begin() + LOCK_AREA_OFFSET));
    }
}

// A radio that sets every lock bit, those after channel 243 included, still
// gets only the 244 channel pages, each once, all inside the image.
TEST_F(LayoutTest, LockBitsAfterTheLastChannelAreIgnored)
{
    std::array<std::uint8_t, LOCK_AREA_SIZE> all{};
    all.fill(0xFF);
    Image radio = radio_with_lock(all);
    pages.begin_read(img);
    for (int offset : {0, 8, 16, 24, 32, 40}) ASSERT_TRUE(reply(radio, offset));
    EXPECT_EQ(pages.read_last, 251);
    std::vector<std::uint16_t> channel_pages = listed(7, pages.read_last);
    EXPECT_EQ(std::set<std::uint16_t>(channel_pages.begin(), channel_pages.end()).size(), 244u);
    EXPECT_EQ(*std::max_element(channel_pages.begin(), channel_pages.end()), LAST_PAGE);

    // Only the bits after channel 243: nothing is listed.
    all.fill(0);
    all[30] = 0x0F;
    all[31] = 0xFF;
    radio = radio_with_lock(all);
    pages.begin_read(img);
    for (int offset : {0, 8, 16, 24, 32, 40}) ASSERT_TRUE(reply(radio, offset));
    EXPECT_EQ(pages.read_last, 7);
}

// Lock pages that come again, or out of order, never list a channel page
// twice: the list is made once per read, on the first reply for page 40.
TEST_F(LayoutTest, RepeatedLockPageRepliesListEachChannelOnce)
{
    Page full{};
    full.fill(0xFF);
    Page first{0xC0, 0, 0, 0, 0, 0, 0, 0};  // channels 192 and 193 (lock byte 24)

    struct Case {
        const char* what;
        std::vector<std::pair<int, Page>> replies;
        std::vector<std::uint16_t> pages;
    };
    const std::vector<Case> cases = {
        {"page 40 three times", {{40, first}, {40, full}, {40, full}}, {96 + 8 * 192, 96 + 8 * 193}},
        {"page 40 before the others", {{40, first}, {16, full}, {24, full}, {32, full}},
         {96 + 8 * 192, 96 + 8 * 193}},
        {"unaligned lock replies", {{17, full}, {40, Page{}}, {39, full}, {40, full}},
         [] { std::vector<std::uint16_t> v; for (int n = 8; n < 72; ++n) v.push_back(static_cast<std::uint16_t>(96 + 8 * n)); return v; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages.begin_read(img);
        for (int k = 0; k < 100; ++k)
            for (const auto& [offset, page] : c.replies) ASSERT_TRUE(reply(offset, page));
        EXPECT_EQ(listed(7, pages.read_last), c.pages);
    }

    // A new read lists afresh.
    pages.begin_read(img);
    ASSERT_TRUE(reply(40, full));
    EXPECT_EQ(pages.read_last, 7 + 52);  // lock bytes 24..31 name channels 192..243
}

TEST_F(LayoutTest, RepliesOutsideTheImageAreNotStored)
{
    pages.begin_read(img);
    Page p;
    p.fill(0x77);
    for (int offset : {-8, -1, 2041, 2047, 2048, 0xFFFF, 0x7FFF})
        EXPECT_FALSE(reply(offset, p)) << offset;
    EXPECT_TRUE(std::all_of(img.begin(), img.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(pages.read_last, 7);

    EXPECT_TRUE(reply(2040, p));
    EXPECT_TRUE(std::all_of(img.begin() + 2040, img.end(), [](auto b) { return b == 0x77; }));
    EXPECT_EQ(img[2039], 0);
    // An offset that is not a page address stores its bytes where it says.
    EXPECT_TRUE(reply(3, p));
    EXPECT_EQ(img[2], 0);
    EXPECT_EQ(img[3], 0x77);
    EXPECT_EQ(img[10], 0x77);
    EXPECT_EQ(img[11], 0);
}

TEST_F(LayoutTest, CheckCodeIsTheRadiosFirstByte)
{
    img.fill(0);
    EXPECT_FALSE(check_code_ok(img));
    img[0] = 0xA5;
    EXPECT_TRUE(check_code_ok(img));
    img[0] = 0xA4;
    EXPECT_FALSE(check_code_ok(img));
}

// The pages a write sends, read back by the page list of a read, give the
// same table and settings.
TEST_F(LayoutTest, AWrittenImageReadBackGivesTheSameTableAndSettings)
{
    for (int n : {0, 1, 77, 130, 243}) {
        channel::Fields f;
        f.freq = n % 2 ? "433.1250" : "499.9950";
        f.freq_select = n % 2 ? 3 : 1;
        f.tsq_select = 1 + n % 38;
        f.enc_select = 38 - n % 38;
        f.step_select = 1 + n % 8;
        f.ctcss_select = 1 + n % 3;
        doc.channels[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
    doc.settings.ifreq = 2;
    doc.settings.last_mem = 131;
    doc.settings.funclock = 1;

    Image radio = build_write_image(doc);
    radio[0] = CHECK_CODE;

    pages.begin_read(img);
    for (std::size_t count = 0; count < pages.read_last; ++count)
        ASSERT_TRUE(reply(radio, pages.ACCESS_ADDRESS[count]));
    EXPECT_EQ(pages.read_last, 12);
    ASSERT_TRUE(check_code_ok(img));
    Decoded d = decode_image(img);
    EXPECT_EQ(d.document.channels, doc.channels);
    EXPECT_EQ(d.document.settings, doc.settings);
    EXPECT_TRUE(d.findings.empty());
    EXPECT_EQ(d.taken, 5);
}

}  // namespace

namespace {

TEST_F(LayoutTest, AReadIsCompleteOnlyWhenEveryListedPageCame)
{
    pages.begin_read(img);
    std::array<std::uint8_t, PAGE_SIZE> lock{0x80, 0, 0, 0, 0, 0, 0, 0};  // channel 0 in use
    std::array<std::uint8_t, PAGE_SIZE> zero{};
    for (int page : {0, 8, 16, 24, 32, 40, 48}) pages.store_read_page(img, page, page == 16 ? lock : zero);
    ASSERT_EQ(pages.read_last, 8);
    EXPECT_FALSE(pages.every_listed_page_read());
    pages.store_read_page(img, 104, zero);  // another page than channel 0's
    pages.store_read_page(img, 100, zero);  // and one that is not on a page boundary
    EXPECT_FALSE(pages.every_listed_page_read());
    pages.store_read_page(img, 96, zero);
    EXPECT_TRUE(pages.every_listed_page_read());
    pages.begin_read(img);
    EXPECT_FALSE(pages.every_listed_page_read());
}

// A read back of given pages lists exactly those: the reply for page 40
// appends no channel pages, and the read is complete when they all came.
TEST_F(LayoutTest, AReadOfGivenPagesListsOnlyThose)
{
    img.fill(0xEE);
    const std::vector<std::uint16_t> only = {0x28, 0x7F8};
    pages.begin_read_of(img, only);
    EXPECT_TRUE(std::all_of(img.begin(), img.end(), [](std::uint8_t b) { return b == 0; }));
    ASSERT_EQ(pages.read_last, 2);
    EXPECT_EQ(listed(0, 2), only);
    std::array<std::uint8_t, PAGE_SIZE> every_channel;
    every_channel.fill(0xFF);
    pages.store_read_page(img, 0x28, every_channel);
    EXPECT_EQ(pages.read_last, 2);
    EXPECT_FALSE(pages.every_listed_page_read());
    pages.store_read_page(img, 0x7F8, every_channel);
    EXPECT_TRUE(pages.every_listed_page_read());
}

TEST_F(LayoutTest, AWriteOfGivenPagesKeepsTheLockAreaOfTheWholeWrite)
{
    Image full{};
    full[LOCK_AREA_OFFSET] = 0xC0;  // channels 0 and 1
    pages.list_write_pages(full);
    ASSERT_EQ(pages.write_last, 8);
    const std::vector<std::uint16_t> only = {0x68, 0x10};
    pages.keep_write_pages(only);
    EXPECT_EQ(pages.write_last, 2);
    EXPECT_EQ(listed(0, 2), only);
    EXPECT_TRUE(pages.lock_bit(0) && pages.lock_bit(1) && !pages.lock_bit(2));
}

}  // namespace

namespace {

// A whole memory keeps the blocks of channels no longer in use; only the
// blocks whose lock bit is set survive.
TEST(ImageFile, BlocksWithoutTheirLockBitAreCleared)
{
    image::Image img{};
    for (int n : {0, 7, 8, 243}) std::fill_n(img.begin() + static_cast<std::ptrdiff_t>(image::channel_offset(n)), 8, 0x11);
    img[image::LOCK_AREA_OFFSET + 0] = 0x01;   // channel 7
    img[image::LOCK_AREA_OFFSET + 30] = 0x19;  // channel 243, and 244 and 247 past the table
    image::Image before = img;
    image::clear_unused_channels(img);
    for (int n = 0; n < image::CHANNEL_COUNT; ++n) {
        auto b = image::channel_block(img, n);
        bool kept = n == 7 || n == 243;
        EXPECT_EQ(std::count(b.begin(), b.end(), 0x11), kept ? 8 : 0) << "channel " << n;
    }
    // Nothing outside the channel blocks changes.
    for (std::size_t i = 0; i < image::channel_offset(0); ++i) EXPECT_EQ(img[i], before[i]) << i;
}

}  // namespace
