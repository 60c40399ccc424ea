// The 8-byte channel block of the image and its conversion to and from the
// channel record.
#pragma once

#include <string>

#include "image/layout.h"

namespace image {

// Error numbers of a rejected block, shown as "error No.%d".
enum BlockError : int {
    BAD_FREQ_DIGIT = 1,        // a frequency digit nibble above 9
    BAD_FREQUENCY = 2,         // outside the band or off the raster
    BAD_OFFSET_KHZ_DIGIT = 3,  // an offset kHz digit nibble above 9
    BAD_OFFSET_MHZ_DIGIT = 4,  // an offset MHz digit nibble above 9
    BAD_CODE = 5,              // shift code 3 or CTCSS code 3
    BAD_TONE = 6,              // tone code 31, which names no tone
    BAD_COMBINATION = 7,       // frequency and offset fail together
};

// The 6-bit code of tone index 1..38 and back. tone_index(31) is 39, which
// names no tone.
std::uint8_t tone_code(int index);
int tone_index(std::uint8_t code);

// Encodes a channel's record into block: a blank record is eight zero
// bytes. (The lock area and the page list follow from which records are in
// use; see build_write_image.)
void channel_send_data_set(const std::string& record, Block block);

// The error number a block would be rejected with, 0 when it holds a valid
// channel or is empty (byte 1 is 0).
int check_channel_block(ConstBlock block);

// Decodes block into the record of channel number: 0 when record was set
// (the blank record for an empty block), else the error number of a
// rejected block, record untouched.
int channel_rev_data_read(int number, ConstBlock block, std::string& record);

// The text a rejected block is reported with.
std::string block_error_text(int number, int error);

}  // namespace image
