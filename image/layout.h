// The radio's 2048-byte memory image: where everything lies, the lock area
// that marks the channels in use, and the page lists of a read and a write.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

namespace image {

constexpr std::size_t IMAGE_SIZE = 2048;
constexpr std::size_t PAGE_SIZE = 8;
constexpr std::size_t LAST_PAGE = IMAGE_SIZE - PAGE_SIZE;  // 0x7F8, highest page address

// Byte 0 is the radio's check code.
constexpr std::size_t CHECK_CODE_OFFSET = 0;
constexpr std::uint8_t CHECK_CODE = 0xA5;

constexpr std::size_t FACTORY_BLOCK = 8;  // factory_block: IF, hetero, expansion
constexpr std::size_t LOCK_AREA_OFFSET = 16;
constexpr std::size_t LOCK_AREA_SIZE = 32;  // offsets 16..47
constexpr std::size_t LOCK_PAGE_LAST = 40;  // the reply for this page completes the lock area
constexpr std::size_t USER_BLOCK = 48;      // user_block: the user settings
// The settings codec works on one place: the factory block, and the user
// block 40 bytes further on (offsets 8..55).
constexpr std::size_t SETTINGS_PLACE_SIZE = USER_BLOCK + PAGE_SIZE - FACTORY_BLOCK;
constexpr std::size_t CHANNEL_BLOCKS = 96;  // channel n at 96 + 8n
constexpr int CHANNEL_COUNT = 244;
constexpr std::size_t MAX_PAGES = 270;  // length of ACCESS_ADDRESS

// Number of fixed pages at the head of each page list.
constexpr std::uint8_t READ_FIXED_PAGES = 7;   // 0, 8, 16, 24, 32, 40, 48
constexpr std::int16_t WRITE_FIXED_PAGES = 6;  // 8, 16, 24, 32, 40, 48

constexpr std::size_t channel_offset(int number)
{
    return CHANNEL_BLOCKS + PAGE_SIZE * static_cast<std::size_t>(number);
}

// One image, byte for byte.
using Image = std::array<std::uint8_t, IMAGE_SIZE>;
using Block = std::span<std::uint8_t, PAGE_SIZE>;
using ConstBlock = std::span<const std::uint8_t, PAGE_SIZE>;
using SettingsPlace = std::span<std::uint8_t, SETTINGS_PLACE_SIZE>;
using ConstSettingsPlace = std::span<const std::uint8_t, SETTINGS_PLACE_SIZE>;

// The 8 bytes of channel number's block (number 0..243).
Block channel_block(Image& img, int number);
ConstBlock channel_block(const Image& img, int number);
// The settings place: offsets 8..55 of the image.
SettingsPlace settings_place(Image& img);
ConstSettingsPlace settings_place(const Image& img);

// One byte of the lock area: bit_0 (least significant) to bit_7. Channel n
// is bit 7 - (n mod 8) of byte n div 8; a 1 marks a channel in use.
using LOCK_AREA = std::uint8_t;

// Whether channel number (0..243) is marked in use in img's own lock area.
bool in_use(const Image& img, int number);

// The page list of one transfer and the lock area it was built from.
struct PageList {
    // The working copy of the image's lock area: built by a write from the
    // channel table, filled by a read from the replies for pages 16..40.
    std::array<LOCK_AREA, LOCK_AREA_SIZE> lock_area{};
    // The pages of the transfer in the order they are requested.
    std::array<std::uint16_t, MAX_PAGES> ACCESS_ADDRESS{};
    std::uint8_t read_last = 0;   // pages of a read: 7 + the lock bits set
    std::int16_t write_last = 0;  // pages of a write: 6 + the channels in use

    // Sets channel number's lock bit (number 0..243; others are ignored).
    void set_lock_bit(std::int16_t number);
    // Whether channel number's lock bit is set (false outside 0..243).
    bool lock_bit(int number) const;

    // --- Reading ---------------------------------------------------------

    // Starts a read: the image and the lock area all 0, the fixed pages
    // 0, 8, ..., 48 at the head of ACCESS_ADDRESS, read_last 7.
    void begin_read(Image& img);

    // Takes one accepted reply: stores its 8 bytes at the offset it carries,
    // copies them into lock_area when the offset is 16..40, and when it is
    // 40 appends the pages of the channels in use and raises read_last. The
    // pages are appended once per read: later replies for page 40 update the
    // image and the lock area but not the page list, so no channel page is
    // ever listed twice. Only channels 0..243 are listed; lock bits after
    // channel 243 are ignored. A reply whose 8 bytes would not lie inside
    // the image (offset below 0 or above 2040) stores nothing and gives
    // false.
    bool store_read_page(Image& img, int offset, std::span<const std::uint8_t, PAGE_SIZE> bytes);

    // Whether a reply has come for every page of the read's list. A radio
    // that answers a request with another page leaves the requested one
    // unread.
    bool every_listed_page_read() const;
    // Whether a reply of this read brought the page at address.
    bool page_read(std::uint16_t address) const;
    // Starts a read of exactly the pages of only, in that order (at most
    // 255; a read back after a write): the image and the lock area all 0,
    // and no channel pages appended when page 40 comes.
    void begin_read_of(Image& img, std::span<const std::uint16_t> only);
    // Whether the read's list is final: the lock area is in and the pages
    // of the channels in use are listed.
    bool channel_pages_listed() const { return channel_pages_listed_; }

    // --- Writing ---------------------------------------------------------

    // The pages of a write of img: the fixed pages 8, ..., 48, then the block
    // of every channel that img's own lock area marks in use, in ascending
    // order; lock_area is img's.
    void list_write_pages(const Image& img);
    // Keeps of the write only the pages of only, in that order (at most
    // MAX_PAGES); lock_area stays as it is.
    void keep_write_pages(std::span<const std::uint16_t> only);

private:
    bool channel_pages_listed_ = false;  // set once a read has listed its channel pages
    std::bitset<IMAGE_SIZE / PAGE_SIZE> pages_read_;  // the pages a reply has brought, by number
};

// Clears the block of every channel whose lock bit in img's own lock area
// is not set: a block the radio does not mark in use is no channel, and a
// read of that memory would not have asked for it. For images that hold a
// whole memory (a file) rather than what a read brought.
void clear_unused_channels(Image& img);

// Whether the radio's check code is right.
bool check_code_ok(const Image& img);

}  // namespace image
