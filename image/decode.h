// The radio's image and the channel table: a read image decoded into a
// document, and a document encoded into the image a write sends.
#pragma once

#include <string>
#include <vector>

#include "channel/document.h"
#include "image/layout.h"

namespace image {

// Something the decoder could not take as the radio had it: a channel block
// it refused (channel 0..243, error its number) or a setting (channel -1).
// text is what the user is told.
struct Finding {
    int channel = -1;
    int error = 0;
    std::string text;
    // Whether what the radio had is lost (a refused block or setting), or
    // only said (a value kept that a file cannot hold).
    bool refused = true;
    bool operator==(const Finding&) const = default;
};

struct Decoded {
    channel::Document document;     // radio_image set, the file name and saved flag at their start values
    std::vector<Finding> findings;  // in the order the blocks were decoded: the settings, then channels 0..243
    int taken = 0;                  // the channels in use that came from the radio
};

// Decodes a read image whose check code has passed: the settings blocks,
// then channels 0..243. A refused channel block arrives blank; an IF
// frequency that is neither 21.7 nor 30.85 MHz arrives as ifreq 0, so that
// a write gives the radio its own bytes back; a starting memory number
// outside the table is reported (a file keeps the last channel for it).
Decoded decode_image(const Image& img);

// The write image of a document: all 0 but the settings blocks, the lock
// area at 16..47 (the bit of every channel in use) and the block of every
// channel in use. Byte 0 stays 0.
Image build_write_image(const channel::Document& doc);

}  // namespace image
