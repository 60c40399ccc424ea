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
#include "program/state.h"

namespace cli {

// A channel table with its settings, and what the messages call it.
struct Table {
    std::string name;
    std::array<std::string, channel::CHANNELS> records;
    program::Settings settings;
    channel::SettingsFrom settings_from = channel::SettingsFrom::DEFAULTS;
};

// Decodes a 2048-byte image file into t, named path: the number of channel
// and setting blocks the decoder refused (each with its message), -1 after
// the message of a file that is no image.
int load_image_file(const std::string& path, Table& t);
// A channel-table file or an image, as the file's bytes tell (an image is a
// regular file of 2048 bytes that does not begin as a channel-table file
// does), into t; false after the messages, an image with a refused block
// included.
bool load_table_file(const std::string& path, Table& t);

// Whether standard output takes UTF-8 (the locale's character set).
bool utf8_output();
// A text of code page 437 for standard output: as UTF-8, or with ASCII
// look-alikes for the line characters.
std::string output_text(std::string_view cp437, bool utf8);

// The column heading of the channel list as the screen shows it over the
// records (bars over bars), without its trailing spaces.
std::string channel_heading();
// A record as the list shows it, without its trailing spaces; with
// dash_blank a blank channel is its number and "-".
std::string channel_line(const std::string& record, bool dash_blank);

// How two tables differ, for standard output: the names of a ("<") and b
// (">"), each channel that differs as a pair of lines in the columns of the
// screen, each setting that differs as a pair of its file lines, then
// "N channels and M settings differ". differences is N + M.
std::string diff_text(const Table& a, const Table& b, bool utf8, int& differences);

}  // namespace cli
