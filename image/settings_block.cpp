/*
 * Converts the radio settings to two 8-byte blocks of the memory image and back. Most choices
 * count from 1 and are stored as value - 1, and eight switches share one byte. Writing and reading
 * mirror each other through pairs of small helpers, so a change to one half of a pair needs the
 * matching change in the other.
 */
#include "image/settings_block.h"

#include <algorithm>


namespace image {

namespace {

// 48 - 8 = 40: the place starts at image offset 8, so place[40] is image offset 48.
constexpr std::size_t USER_AT = USER_BLOCK - FACTORY_BLOCK;  // the user block within the place

constexpr std::array<std::uint8_t, 4> IF_21_7 = {0x00, 0x21, 0x70, 0x00};
constexpr std::array<std::uint8_t, 4> IF_30_85 = {0x00, 0x30, 0x85, 0x00};

// Byte 5 of the user block.
enum SwitchBit : unsigned {
    ENDP = 0, CALLTBST = 1, POWER = 2, BELL = 3, LAMP = 4, BEEP = 5, BS = 6, FUNCLOCK = 7,
};

// 1 is stored as 0x00 and 256 as 0xFF; a value outside 1..256 does not come back as it was.
std::uint8_t minus_one(std::int16_t value) { return static_cast<std::uint8_t>(value - 1); }
std::int16_t plus_one(std::uint8_t byte) { return static_cast<std::int16_t>(byte + 1); }

// The stored bit of a switch kept as value - 1, and of one kept as "on".
unsigned low_bit(std::int16_t value) { return static_cast<unsigned>(value - 1) & 1u; }
// The reverse of low_bit: 1 is stored as 1 and 2 as 0, and anything but 2 counts as on.
unsigned on_bit(std::int16_t value) { return value != 2 ? 1u : 0u; }

std::int16_t bit_plus_one(std::uint8_t byte, unsigned bit) { return static_cast<std::int16_t>(((byte >> bit) & 1u) + 1); }
std::int16_t bit_on(std::uint8_t byte, unsigned bit) { return ((byte >> bit) & 1u) ? 1 : 2; }

// Settings 3, 4, 1, 2 are stored as 0, 1, 2, 3; a setting outside 1..4 is stored like 2.
std::uint8_t tbst_code(std::int16_t tbst)
{
    switch (tbst) {
    case 3: return 0;
    case 4: return 1;
    case 1: return 2;
    default: return 3;
    }
}

std::int16_t tbst_of(std::uint8_t code)
{
    switch (code) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 1;
    default: return 2;
    }
}

}  // namespace

const char* const BAD_IF_FREQUENCY = "bad IF frequency";

void system_information_data_set(const program::Settings& s, SettingsPlace place, const Image* radio)
{
    // Both blocks start as zeros, so bytes 6 and 7 of each are written as 0.
    std::array<std::uint8_t, PAGE_SIZE> factory{};
    std::array<std::uint8_t, PAGE_SIZE> user{};

    if (s.ifreq == 0 && radio) {
        // Not read from the radio's bytes: they go back as they were.
        std::copy_n(radio->begin() + FACTORY_BLOCK, IF_21_7.size(), factory.begin());
    } else {
        // Any code but 1 picks 30.85 here, also 0 when no image is given.
        const auto& ifreq = s.ifreq == 1 ? IF_21_7 : IF_30_85;
        std::copy(ifreq.begin(), ifreq.end(), factory.begin());
    }
    factory[4] = minus_one(s.hetero);
    factory[5] = minus_one(s.expansion);

    user[0] = s.lcd_display == 1 ? 0x00 : 0xAA;
    user[1] = minus_one(s.disp_mode);
    user[2] = minus_one(s.last_mem);
    user[3] = minus_one(s.apo);
    user[4] = tbst_code(s.tbst);
    // With every switch at 1 only the two on_bit ones, funclock and bell, set their bits: 0x80 |
    // 0x08 = 0x88.
    user[5] = static_cast<std::uint8_t>(on_bit(s.funclock) << FUNCLOCK | low_bit(s.bs) << BS |
                                        low_bit(s.beep) << BEEP | low_bit(s.lamp) << LAMP |
                                        on_bit(s.bell) << BELL | low_bit(s.power) << POWER |
                                        low_bit(s.calltbst) << CALLTBST | low_bit(s.endp) << ENDP);

    std::copy(factory.begin(), factory.end(), place.begin());
    std::copy(user.begin(), user.end(), place.begin() + USER_AT);
}

bool system_information_rev_data_read(ConstSettingsPlace place, program::Settings& s)
{
    std::array<std::uint8_t, PAGE_SIZE> factory{};
    std::array<std::uint8_t, PAGE_SIZE> user{};
    std::copy(place.begin(), place.begin() + PAGE_SIZE, factory.begin());
    std::copy(place.begin() + USER_AT, place.begin() + USER_AT + PAGE_SIZE, user.begin());

    bool if_read = true;
    if (std::equal(IF_30_85.begin(), IF_30_85.end(), factory.begin())) s.ifreq = 2;
    else if (std::equal(IF_21_7.begin(), IF_21_7.end(), factory.begin())) s.ifreq = 1;
    else {
        // On a later write, 0 makes system_information_data_set take these four bytes from the
        // radio's image.
        s.ifreq = 0;
        if_read = false;
    }

    s.hetero = plus_one(factory[4]);
    s.expansion = plus_one(factory[5]);
    // Any byte but 0x00 reads as 2, which is written back as 0xAA.
    s.lcd_display = user[0] == 0x00 ? 1 : 2;
    s.disp_mode = plus_one(user[1]);
    s.last_mem = plus_one(user[2]);
    s.apo = plus_one(user[3]);
    s.tbst = tbst_of(user[4]);

    std::uint8_t sw = user[5];
    s.funclock = bit_on(sw, FUNCLOCK);
    s.bs = bit_plus_one(sw, BS);
    s.beep = bit_plus_one(sw, BEEP);
    s.lamp = bit_plus_one(sw, LAMP);
    s.bell = bit_on(sw, BELL);
    s.power = bit_plus_one(sw, POWER);
    s.calltbst = bit_plus_one(sw, CALLTBST);
    s.endp = bit_plus_one(sw, ENDP);
    return if_read;
}

}  // namespace image
