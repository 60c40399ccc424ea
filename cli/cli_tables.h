// The channel tables that eep show and eep diff work on: from a
// channel-table file, a raw image or a radio, and their text for standard
// output in the columns of the screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "channel/document.h"
#include "channel/record.h"
#include "file/diff_text.h"
#include "program/state.h"

namespace cli {

// A channel table with its settings, and what the messages call it.
using Table = file::NamedTable;

// Decodes a 2048-byte image file into t, named path: the number of channel
// and setting blocks the decoder refused (each with its message), -1 after
// the message of a file that is no image.
int load_image_file(const std::string& path, Table& t);
// A channel-table file or an image, as the file's bytes tell (an image is a
// regular file of 2048 bytes that does not begin as a channel-table file
// does), into t; false after the messages, an image with a refused block
// included.
bool load_table_file(const std::string& path, Table& t);

// A text of code page 437 for standard output: as UTF-8 (when
// os::utf8_output()), or with ASCII look-alikes for the line characters.
std::string output_text(std::string_view cp437, bool utf8);

// How two tables differ (file::differences) for standard output, a line
// each, the columns in UTF-8 when utf8. differences is the channels and the
// settings that differ.
std::string diff_text(const Table& a, const Table& b, bool utf8, int& differences);

}  // namespace cli
