// The diagnostic dump files written on every transfer.
#pragma once

#include <span>
#include <string>

#include "image/layout.h"

namespace image {

enum class Dump {
    READ_IMAGE,   // buf770r.txt: the read image
    WRITE_IMAGE,  // buf770w.txt: the write image
    UPPER,        // up.txt: the high-nibble characters of the write image
    LOWER,        // low.txt: the low-nibble characters
};

// The file name of a dump.
const char* dump_name(Dump kind);

// The dump text of 2048 bytes: 128 labelled rows of 16, with "\r\n" line ends.
std::string dump_text(Dump kind, std::span<const std::uint8_t, IMAGE_SIZE> bytes);

// Writes the dump into program::dump_dir(), replacing an earlier one (or a
// link of that name: never the file it names); a file that cannot be
// created is skipped without a message.
void write_dump(Dump kind, std::span<const std::uint8_t, IMAGE_SIZE> bytes);
void write_dump(Dump kind, std::span<const char, IMAGE_SIZE> chars);

}  // namespace image
