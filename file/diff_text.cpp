/*
 * Compares two tables record by record, then their settings by their file words, and gathers the
 * differing pairs as lines; only heading and channel lines pass through the caller's conversion.
 */
#include "file/diff_text.h"

#include "channel/record.h"
#include "file/eep_file.h"
#include "text/format.h"

namespace file {

namespace {

std::string without_trailing_spaces(std::string s)
{
    // With no character but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
    // string goes.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::string channel_heading() { return without_trailing_spaces(std::string(column_header)); }

std::string channel_line(const std::string& record, bool dash_blank)
{
    if (dash_blank && channel::is_blank_record(record)) return record.substr(0, channel::COL_FREQ) + "-";
    return without_trailing_spaces(record);
}

Differences differences(const NamedTable& a, const NamedTable& b, const ColumnsText& columns)
{
    auto shown = [&columns](std::string cp437) { return columns ? columns(cp437) : cp437; };
    Differences d;
    d.lines = {"< " + a.name, "> " + b.name};
    for (std::size_t n = 0; n < a.records.size(); ++n) {
        if (a.records[n] == b.records[n]) continue;
        // The count is still 0 only at the first differing channel, so the heading comes once, and
        // not at all when only settings differ.
        if (d.channels++ == 0) d.lines.push_back("  " + shown(channel_heading()));
        d.lines.push_back("< " + shown(channel_line(a.records[n], true)));
        d.lines.push_back("> " + shown(channel_line(b.records[n], true)));
    }
    // Codes that give the same word count as equal: Beep 0 and 2 both read "off". Both lists have
    // the same order, so index i pairs the same setting.
    std::vector<SettingText> sa = setting_texts(a.settings), sb = setting_texts(b.settings);
    for (std::size_t i = 0; i < sa.size(); ++i) {
        if (sa[i] == sb[i]) continue;
        ++d.settings;
        d.lines.push_back("< " + sa[i].name + ": " + sa[i].value);
        d.lines.push_back("> " + sb[i].name + ": " + sb[i].value);
    }
    d.lines.push_back(text::counted(static_cast<std::size_t>(d.channels), "channel", "channels") + " and " +
                      text::counted(static_cast<std::size_t>(d.settings), "setting", "settings") + " differ");
    return d;
}

}  // namespace file
