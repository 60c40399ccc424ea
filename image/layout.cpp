/*
 * Locates blocks inside the image and keeps the list of page addresses a transfer works through. A
 * read starts with begin_read, which lists the fixed pages; storing the last lock page then adds
 * the channels in use. A write takes its list from the finished image through list_write_pages.
 * Both directions share ACCESS_ADDRESS and lock_area, so preparing one overwrites the list of the
 * other.
 */
#include "image/layout.h"

#include <algorithm>

namespace image {

namespace {

constexpr std::array<std::uint16_t, READ_FIXED_PAGES> READ_PAGES = {0, 8, 16, 24, 32, 40, 48};

// Whether channel number (0..243) is marked in use in the lock area that
// begins at area.
bool marked(const LOCK_AREA* area, int number) { return (area[number / 8] & (0x80u >> (number % 8))) != 0; }

}  // namespace

// Returns a view into img, not a copy, and does not check number: the caller keeps it within 0 to
// 243.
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

bool in_use(const Image& img, int number)
{
    return number >= 0 && number < CHANNEL_COUNT && marked(img.data() + LOCK_AREA_OFFSET, number);
}

void PageList::set_lock_bit(std::int16_t number)
{
    if (number < 0 || number >= CHANNEL_COUNT) return;
    // Eight channels share a byte, the lowest number in the top bit: channel 10 is byte 1, 0x80 >>
    // 2 = 0x20.
    lock_area[static_cast<std::size_t>(number / 8)] |= static_cast<LOCK_AREA>(0x80u >> (number % 8));
}

bool PageList::lock_bit(int number) const
{
    if (number < 0 || number >= CHANNEL_COUNT) return false;
    return marked(lock_area.data(), number);
}

// Must run before the first store_read_page. The image is zeroed so that channels whose pages are
// never fetched decode as empty.
void PageList::begin_read(Image& img)
{
    pages_read_.reset();
    img.fill(0);
    lock_area.fill(0);
    std::copy(READ_PAGES.begin(), READ_PAGES.end(), ACCESS_ADDRESS.begin());
    read_last = READ_FIXED_PAGES;
    channel_pages_listed_ = false;
}

bool PageList::store_read_page(Image& img, int offset, std::span<const std::uint8_t, PAGE_SIZE> bytes)
{
    if (offset < 0 || offset > static_cast<int>(LAST_PAGE)) return false;
    auto at = static_cast<std::size_t>(offset);
    std::copy(bytes.begin(), bytes.end(), img.begin() + static_cast<std::ptrdiff_t>(at));
    // Only a page on an 8-byte boundary counts as read; other offsets are stored but not recorded.
    if (at % PAGE_SIZE == 0) pages_read_.set(at / PAGE_SIZE);

    if (at >= LOCK_AREA_OFFSET && at <= LOCK_PAGE_LAST)
        std::copy(bytes.begin(), bytes.end(),
                  lock_area.begin() + static_cast<std::ptrdiff_t>(at - LOCK_AREA_OFFSET));

    // The lock area is taken as complete once its last page arrives, so the pages have to come in
    // ascending order. The list then grows during the read: with channels 0 and 10 in use
    // read_last goes from 7 to 9, so a caller has to look at it afresh. The flag keeps a repeated
    // page from listing the channels again.
    if (at == LOCK_PAGE_LAST && !channel_pages_listed_) {
        channel_pages_listed_ = true;
        std::size_t count = READ_FIXED_PAGES;
        for (int n = 0; n < CHANNEL_COUNT; ++n)
            if (lock_bit(n)) ACCESS_ADDRESS[count++] = static_cast<std::uint16_t>(channel_offset(n));
        read_last = static_cast<std::uint8_t>(count);
    }
    return true;
}

bool PageList::every_listed_page_read() const
{
    // Before the channels are listed this cannot succeed after begin_read, since the fixed pages
    // include the lock pages. An empty list counts as complete.
    for (int k = 0; k < read_last; ++k)
        if (!pages_read_.test(ACCESS_ADDRESS[static_cast<std::size_t>(k)] / PAGE_SIZE)) return false;
    return true;
}

bool PageList::page_read(std::uint16_t address) const
{
    return address % PAGE_SIZE == 0 && address <= LAST_PAGE && pages_read_.test(address / PAGE_SIZE);
}

void PageList::begin_read_of(Image& img, std::span<const std::uint16_t> only)
{
    begin_read(img);
    // 255 is the most that the 8-bit count can hold; further addresses are dropped.
    std::size_t n = std::min<std::size_t>(only.size(), 255);
    std::copy_n(only.begin(), n, ACCESS_ADDRESS.begin());
    read_last = static_cast<std::uint8_t>(n);
    // Set after begin_read, which clears it. Otherwise the arrival of the last lock page would add
    // channel pages to the chosen list.
    channel_pages_listed_ = true;
}

void PageList::keep_write_pages(std::span<const std::uint16_t> only)
{
    std::size_t n = std::min(only.size(), MAX_PAGES);
    std::copy_n(only.begin(), n, ACCESS_ADDRESS.begin());
    write_last = static_cast<std::int16_t>(n);
}

// The lock area in img must already be filled in, as it decides which channels are sent.
void PageList::list_write_pages(const Image& img)
{
    std::copy(img.begin() + static_cast<std::ptrdiff_t>(LOCK_AREA_OFFSET),
              img.begin() + static_cast<std::ptrdiff_t>(LOCK_AREA_OFFSET + LOCK_AREA_SIZE), lock_area.begin());
    // Starts at the second entry, so page 0 is not listed for writing.
    std::copy(READ_PAGES.begin() + 1, READ_PAGES.end(), ACCESS_ADDRESS.begin());
    write_last = WRITE_FIXED_PAGES;
    for (int n = 0; n < CHANNEL_COUNT; ++n)
        if (lock_bit(n)) ACCESS_ADDRESS[static_cast<std::size_t>(write_last++)] = static_cast<std::uint16_t>(channel_offset(n));
}

void clear_unused_channels(Image& img)
{
    for (int n = 0; n < CHANNEL_COUNT; ++n) {
        // Goes by the lock bits in img itself, not by those of a PageList.
        if (in_use(img, n)) continue;
        Block b = channel_block(img, n);
        std::fill(b.begin(), b.end(), 0);
    }
}

bool check_code_ok(const Image& img) { return img[CHECK_CODE_OFFSET] == CHECK_CODE; }

}  // namespace image
