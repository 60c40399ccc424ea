#include <gtest/gtest.h>

#include "channel/document.h"
#include "image/decode.h"
#include "image/layout.h"

using namespace image;

namespace {

// What the settings blocks of a radio's image cannot give is reported, and
// none of it comes back as a value the document held before.
TEST(DecodeImage, SettingsTheDecoderCannotTakeAreReported)
{
    channel::Document before;
    before.settings.ifreq = 2;
    Image img = build_write_image(before);
    img[FACTORY_BLOCK + 3] = 0x01;  // 30.8501 MHz: no IF of the radio's
    img[USER_BLOCK + 2] = 255;      // starting memory 255

    Decoded d = decode_image(img);
    const std::vector<Finding> want = {
        {-1, 0, "bad IF frequency", true},
        {-1, 0, "Starting memory number 255 is no channel of the radio (0 to 243): a saved file keeps 243", false},
    };
    EXPECT_EQ(d.findings, want);
    EXPECT_EQ(d.document.settings.ifreq, 0);
    EXPECT_EQ(d.document.settings.last_mem, 256);
    ASSERT_TRUE(d.document.radio_image);
    EXPECT_EQ(*d.document.radio_image, img);

    // A write of the document gives the radio its own IF bytes back, and the
    // starting memory it had.
    Image back = build_write_image(d.document);
    for (std::size_t i = FACTORY_BLOCK; i < FACTORY_BLOCK + PAGE_SIZE; ++i) EXPECT_EQ(back[i], img[i]) << i;
    EXPECT_EQ(back[USER_BLOCK + 2], 255);

    // An IF chosen since (the factory dialog) is written as chosen.
    d.document.settings.ifreq = 1;
    back = build_write_image(d.document);
    EXPECT_EQ(back[FACTORY_BLOCK + 1], 0x21);
    EXPECT_EQ(back[FACTORY_BLOCK + 3], 0x00);
}

}  // namespace
