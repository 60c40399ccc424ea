// What the headless commands read: a file named on the command line, or
// standard input for "-", read once; and channel tables from either kind of
// file that holds one, a channel-table file or a radio image, told apart by
// their bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "channel/document.h"
#include "image/layout.h"
#include "program/state.h"

namespace cli {

// The operand that names standard input.
constexpr const char* STANDARD_INPUT = "-";

// What messages call an input: "standard input" for "-", else the path.
std::string input_name(const std::string& path);

// Reads the whole of path ("-": standard input) into bytes. False after
// "eep: NAME: REASON" when it cannot be opened or read; too_large is set
// (and nothing said) when it holds more than limit bytes.
bool read_input(const std::string& path, std::size_t limit, std::string& bytes, bool& too_large);

// The kinds of file a table comes from.
enum class TableKind { EEP_FILE, IMAGE };

// A table read for a command, with the settings that came with it.
struct TableInput {
    std::string name;  // as input_name gives it
    TableKind kind = TableKind::EEP_FILE;
    channel::Table records = channel::blank_table();
    program::Settings settings;
    channel::SettingsFrom settings_from = channel::SettingsFrom::DEFAULTS;
    int refused = 0;  // channel and setting blocks of an image refused, each said
};

// The table of img, an image named name: each block the decoder refused is
// said as "NAME: message" and counted.
TableInput table_of_image(const std::string& name, image::Image img);

// Whether bytes are an image: 2048 of them that do not begin as a
// channel-table file does.
bool is_image(std::string_view bytes);

// Reads a channel-table file or an image from path or standard input. After
// the messages of a file that does not open (as the open command gives them,
// FILE:LINE: message), nothing. An image's refused blocks are said and
// counted: the caller decides whether the rest is of use.
std::optional<TableInput> read_table_input(const std::string& path);

// read_table_input for a command that needs every channel and setting of its
// input: after an image's refused blocks also "NAME: a channel or a setting
// of the image was refused", and nothing.
std::optional<TableInput> read_whole_table(const std::string& path);

// False after "eep COMMAND: standard input can be read once; ..." when more
// than one of paths is "-".
bool stdin_once(std::string_view command, std::initializer_list<std::string> paths);

}  // namespace cli
