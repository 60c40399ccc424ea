// What the headless commands share for their files: messages that name the
// file and the reason, capped lists of them, and outputs written only when
// the command succeeds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file/eep_file.h"
#include "file/output_file.h"

namespace cli {

// The most messages of one kind a command prints; the rest are counted.
constexpr std::size_t MESSAGES_SHOWN = 50;

// Prints lines, at most MESSAGES_SHOWN of them, then "... and N more".
void say_capped(const std::vector<std::string>& lines);

// Prints a refused file's messages: NAME:LINE: text for a line, and
// "eep: NAME: REASON" for a file that could not be opened or read.
void say_messages(const std::string& name, const std::vector<file::Message>& errors);

// Reads the channel-table file path as the open command does, a pipe or a
// FIFO straight through; nothing after its messages (say_messages).
std::optional<file::Loaded> load_or_say(const std::string& path);

// Writes text to standard output; false after "eep: standard output:
// REASON" (a full disk, a closed pipe).
bool print_out(std::string_view text);

// A file to be written at the end of a command: "-" is standard output.
struct CliOutput {
    std::string path;
    std::string content;
};

// Writes every output, or none when any of them cannot be written: each is
// prepared (its content safe on the disk) and the old file of each kept in
// the backups before any replaces its file.
// Prints why it failed ("eep: NAME: REASON") and where each replaced file
// was kept. True when all were written. fault: the failures a test makes
// (see os::WriteOptions).
bool write_outputs(const std::vector<CliOutput>& outputs, const os::WriteHook& fault = {});

// False after "eep: OUT: it is the same file as IN, ..." when writing out would
// overwrite in (the same device and inode, links followed).
bool distinct_files(const std::string& in, const std::string& out);

// False after "eep: NAME: REASON" when path could not be written (checked
// before a command does its work; nothing is created). A file the user may
// not write gets elsewhere after it, the way to write the output all the
// same ("eep: ro.eep: Permission denied; give another name for the output").
inline constexpr std::string_view ANOTHER_NAME = "give another name for the output";
bool can_write(const std::string& path, std::string_view elsewhere = ANOTHER_NAME);

}  // namespace cli
