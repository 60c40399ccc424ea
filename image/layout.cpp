#include "image/layout.h"

#include <algorithm>
#include <bitset>

#include "image/channel_block.h"
#include "image/settings_block.h"

namespace image {

std::array<LOCK_AREA, LOCK_AREA_SIZE> lock_area{};
std::array<std::uint16_t, MAX_PAGES> ACCESS_ADDRESS{};
std::uint8_t read_last = 0;
std::int16_t write_last = 0;

namespace {

// Set once the channel pages of the current read have been listed.
bool channel_pages_listed = false;

// The pages of the current read that a reply has brought, by page number.
std::bitset<IMAGE_SIZE / PAGE_SIZE> pages_read;

constexpr std::array<std::uint16_t, READ_FIXED_PAGES> READ_PAGES = {0, 8, 16, 24, 32, 40, 48};

// Whether channel number (0..243) is marked in use in the lock area that
// begins at area.
bool marked(const LOCK_AREA* area, int number) { return (area[number / 8] & (0x80u >> (number % 8))) != 0; }

}  // namespace

Block channel_block(Image& img, int number)
{
    return Block(img.data() + channel_offset(number), PAGE_SIZE);
}

ConstBlock channel_block(const Image& img, int number)
{
    return ConstBlock(img.data() + channel_offset(number), PAGE_SIZE);
}

SettingsPlace settings_place(Image& img)
{
    return SettingsPlace(img.data() + FACTORY_BLOCK, SETTINGS_PLACE_SIZE);
}

ConstSettingsPlace settings_place(const Image& img)
{
    return ConstSettingsPlace(img.data() + FACTORY_BLOCK, SETTINGS_PLACE_SIZE);
}

void set_lock_bit(std::int16_t number)
{
    if (number < 0 || number >= CHANNEL_COUNT) return;
    lock_area[static_cast<std::size_t>(number / 8)] |= static_cast<LOCK_AREA>(0x80u >> (number % 8));
}

bool lock_bit(int number)
{
    if (number < 0 || number >= CHANNEL_COUNT) return false;
    return marked(lock_area.data(), number);
}

void begin_read(Image& img)
{
    pages_read.reset();
    img.fill(0);
    lock_area.fill(0);
    std::copy(READ_PAGES.begin(), READ_PAGES.end(), ACCESS_ADDRESS.begin());
    read_last = READ_FIXED_PAGES;
    channel_pages_listed = false;
}

bool store_read_page(Image& img, int offset, std::span<const std::uint8_t, PAGE_SIZE> bytes)
{
    if (offset < 0 || offset > static_cast<int>(LAST_PAGE)) return false;
    auto at = static_cast<std::size_t>(offset);
    std::copy(bytes.begin(), bytes.end(), img.begin() + static_cast<std::ptrdiff_t>(at));
    if (at % PAGE_SIZE == 0) pages_read.set(at / PAGE_SIZE);

    if (at >= LOCK_AREA_OFFSET && at <= LOCK_PAGE_LAST)
        std::copy(bytes.begin(), bytes.end(),
                  lock_area.begin() + static_cast<std::ptrdiff_t>(at - LOCK_AREA_OFFSET));

    if (at == LOCK_PAGE_LAST && !channel_pages_listed) {
        channel_pages_listed = true;
        std::size_t count = READ_FIXED_PAGES;
        for (int n = 0; n < CHANNEL_COUNT; ++n)
            if (lock_bit(n)) ACCESS_ADDRESS[count++] = static_cast<std::uint16_t>(channel_offset(n));
        read_last = static_cast<std::uint8_t>(count);
    }
    return true;
}

bool every_listed_page_read()
{
    for (int k = 0; k < read_last; ++k)
        if (!pages_read.test(ACCESS_ADDRESS[static_cast<std::size_t>(k)] / PAGE_SIZE)) return false;
    return true;
}

void clear_unused_channels(Image& img)
{
    for (int n = 0; n < CHANNEL_COUNT; ++n) {
        if (marked(img.data() + LOCK_AREA_OFFSET, n)) continue;
        Block b = channel_block(img, n);
        std::fill(b.begin(), b.end(), 0);
    }
}

bool check_code_ok(const Image& img) { return img[CHECK_CODE_OFFSET] == CHECK_CODE; }

void decode_read_image(const Image& img)
{
    system_information_rev_data_read(settings_place(img));
    for (int n = 0; n < CHANNEL_COUNT; ++n) channel_rev_data_read(n, channel_block(img, n));
}

void build_write_image(Image& img)
{
    img.fill(0);
    lock_area.fill(0);
    write_last = WRITE_FIXED_PAGES;
    system_information_data_set(settings_place(img));
    for (int n = 0; n < CHANNEL_COUNT; ++n) channel_send_data_set(n, channel_block(img, n));
    std::copy(lock_area.begin(), lock_area.end(),
              img.begin() + static_cast<std::ptrdiff_t>(LOCK_AREA_OFFSET));
    std::copy(READ_PAGES.begin() + 1, READ_PAGES.end(), ACCESS_ADDRESS.begin());
}

void reset_image()
{
    lock_area.fill(0);
    ACCESS_ADDRESS.fill(0);
    read_last = 0;
    write_last = 0;
    channel_pages_listed = false;
    pages_read.reset();
}

}  // namespace image
