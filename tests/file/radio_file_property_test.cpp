// Radio images of every kind (valid and refused channel blocks, settings
// bytes of all values) decoded, saved and opened again: every file saved is
// taken by the reader, the channels come back as they were decoded, and a
// radio whose settings a file can hold comes back as the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "channel/document.h"
#include "channel/record.h"
#include "file/eep_file.h"
#include "image/channel_block.h"
#include "image/decode.h"
#include "image/layout.h"
#include "image/settings_block.h"
#include "text/format.h"
#include "ui/panels.h"

namespace {

using Random = std::mt19937;

int pick(Random& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }
std::uint8_t any_byte(Random& r) { return static_cast<std::uint8_t>(pick(r, 0, 255)); }

// A channel record of the band and its raster, with any offset, shift,
// CTCSS mode, tones and step.
std::string some_record(Random& r, int number)
{
    channel::Fields f;
    f.freq = text::format("%03d.%03d", pick(r, 400, 499), pick(r, 0, 199) * 5).substr(0, 6);
    f.freq_select = pick(r, 1, 4);
    f.freq += std::string(channel::fine_digits[static_cast<std::size_t>(f.freq_select - 1)]);
    f.offset = text::format("%02d.%03d", pick(r, 0, 9), pick(r, 0, 199) * 5).substr(0, 5);
    f.offset_select = pick(r, 1, 4);
    f.offset += std::string(channel::fine_digits[static_cast<std::size_t>(f.offset_select - 1)]);
    f.shift_select = pick(r, 1, 3);
    f.ctcss_select = pick(r, 1, 3);
    f.tsq_select = pick(r, 1, 38);
    f.enc_select = pick(r, 1, 38);
    f.step_select = pick(r, 1, 8);
    return channel::merge_channel(number, f);
}

// Settings within the codes each setting has (and that a file holds).
program::Settings some_settings(Random& r)
{
    program::Settings s;
    s.lcd_display = static_cast<std::int16_t>(pick(r, 1, 2));
    s.disp_mode = static_cast<std::int16_t>(pick(r, 1, 3));
    s.bs = static_cast<std::int16_t>(pick(r, 1, 2));
    s.apo = static_cast<std::int16_t>(pick(r, 1, 5));
    s.tbst = static_cast<std::int16_t>(pick(r, 1, 4));
    for (std::int16_t* two : {&s.funclock, &s.beep, &s.lamp, &s.bell, &s.power, &s.calltbst, &s.endp, &s.ifreq, &s.hetero})
        *two = static_cast<std::int16_t>(pick(r, 1, 2));
    s.last_mem = static_cast<std::int16_t>(pick(r, 1, channel::CHANNELS));
    s.expansion = static_cast<std::int16_t>(pick(r, 1, 256));
    return s;
}

// A radio's image: channel blocks valid, blank, or of random bytes (refused
// as often as not), the lock bit of each at random, and settings blocks
// either encoded from valid settings or of random bytes.
image::Image some_image(Random& r, bool valid_settings)
{
    channel::Document d;
    d.settings = some_settings(r);
    image::Image img = image::build_write_image(d);
    if (!valid_settings) {
        image::SettingsPlace place = image::settings_place(img);
        for (std::size_t i = 0; i < image::PAGE_SIZE; ++i) {
            place[i] = any_byte(r);
            place[image::USER_BLOCK - image::FACTORY_BLOCK + i] = any_byte(r);
        }
        // A starting memory number beyond the last channel, as often as not.
        if (pick(r, 0, 1)) place[image::USER_BLOCK - image::FACTORY_BLOCK + 2] = static_cast<std::uint8_t>(pick(r, 244, 255));
    }
    for (int n = 0; n < channel::CHANNELS; ++n) {
        image::Block b = image::channel_block(img, n);
        switch (pick(r, 0, 3)) {
        case 0: break;  // blank
        case 1: image::channel_send_data_set(some_record(r, n), b); break;
        default: std::generate(b.begin(), b.end(), [&] { return any_byte(r); }); break;
        }
    }
    for (std::size_t i = image::LOCK_AREA_OFFSET; i < image::LOCK_AREA_OFFSET + image::LOCK_AREA_SIZE; ++i)
        img[i] = any_byte(r);
    img[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    return img;
}

// The document a file opens as in place of doc: what the file holds, and
// the rest (not in the file) as the open keeps it from the document before.
channel::Document opened_over(const channel::Document& doc, const file::Loaded& l)
{
    channel::Document d = l.document;
    d.settings.bs = doc.settings.bs;
    d.settings.expansion = doc.settings.expansion;
    d.radio_image = doc.radio_image;  // only what a read keeps beside the table
    d.settings_from = doc.settings_from;  // a file says only whether they are the start values
    return d;
}

TEST(RadioFileProperty, EveryDecodedRadioSavesAsAFileTheReaderTakes)
{
    Random r(20261226);
    int refused_blocks = 0, refused_files = 0, kept_numbers = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        bool valid_settings = trial % 2 == 0;
        image::Image img = some_image(r, valid_settings);
        image::Decoded d = image::decode_image(img);

        int in_use = channel::channels_in_use(d.document.channels);
        EXPECT_EQ(d.taken, in_use);
        for (const image::Finding& f : d.findings) {
            if (f.channel < 0) continue;
            ++refused_blocks;
            EXPECT_TRUE(channel::is_blank_record(d.document.channels[static_cast<std::size_t>(f.channel)]));
        }

        std::string saved = file::eep_text(d.document);
        file::Loaded back = file::read_eep(saved);
        if (!back.ok()) ++refused_files;
        ASSERT_TRUE(back.ok()) << file::panel_text(back.errors.front()) << "\n" << saved;
        EXPECT_EQ(back.document.channels, d.document.channels);
        // A file opened and saved again is the same file.
        EXPECT_EQ(file::eep_text(back.document), saved);

        channel::Document opened = opened_over(d.document, back);
        if (valid_settings) {
            EXPECT_EQ(opened, d.document);
        } else {
            int mem = img[image::USER_BLOCK + 2];
            if (mem >= channel::CHANNELS) {
                // Said when it is read, and saved as the last channel.
                ++kept_numbers;
                EXPECT_TRUE(std::any_of(d.findings.begin(), d.findings.end(), [](const image::Finding& f) {
                    return f.channel < 0 && f.text.starts_with("Starting memory number");
                }));
                EXPECT_EQ(back.document.settings.last_mem, channel::CHANNELS);
            }
        }
    }
    // The generator reached what the property is about.
    EXPECT_GT(refused_blocks, 1000);
    EXPECT_GT(kept_numbers, 50);
    EXPECT_EQ(refused_files, 0);
}

}  // namespace
