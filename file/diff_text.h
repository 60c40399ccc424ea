// How two channel tables differ, in the words of eep diff: each channel
// that differs as a pair of lines in the columns of the screen's channel
// list, each setting that differs as a pair of its file lines, and a count.
// The command line prints them; the full screen's Write changes... lists
// them before it writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/document.h"
#include "program/state.h"

namespace file {

// A channel table with its settings, and what the comparison calls it.
struct NamedTable {
    std::string name;
    channel::Table records;
    program::Settings settings;
    channel::SettingsFrom settings_from = channel::SettingsFrom::DEFAULTS;
};

// The column heading of the channel list as the screen shows it over the
// records (bars over bars), without its trailing spaces.
std::string channel_heading();
// A record as the list shows it, without its trailing spaces; with
// dash_blank a blank channel is its number and "-".
std::string channel_line(const std::string& record, bool dash_blank);

// How a ("<") differs from b (">"), a line each: the two names, then for
// each channel that differs the heading (once) and its two lines, then for
// each setting that differs its two lines ("< Beep: on"), last "N channels
// and M settings differ". The heading and channel lines are in CP437 as the
// screen shows them; columns, when given, turns each of them into the form
// its reader takes (UTF-8 for standard output).
struct Differences {
    std::vector<std::string> lines;
    int channels = 0;
    int settings = 0;
    int count() const { return channels + settings; }
};
using ColumnsText = std::function<std::string(std::string_view cp437)>;
Differences differences(const NamedTable& a, const NamedTable& b, const ColumnsText& columns = {});

}  // namespace file
