// The channel-table file ("EEP Type File"): four display and factory lines,
// an empty line, ten user-setting lines, an empty line, the column header,
// then one channel record per filled channel. CP437 text with CR LF line
// ends; the reader takes LF alone as well.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel/document.h"
#include "program/state.h"

namespace file {

// The column header of line 17 (63 characters).
extern const std::string_view column_header;

// What the first 17 lines give, kept apart from the settings until a load
// has succeeded to the end of the file.
struct Staging {
    std::int16_t new_lcd_display = 0;
    std::int16_t new_disp_mode = 0;
    std::int16_t new_ifreq = 0;
    std::int16_t new_hetero = 0;
    std::int16_t new_apo = 0;
    std::int16_t new_funclock = 0;
    std::int16_t new_tbst = 0;
    std::int16_t new_beep = 0;
    std::int16_t new_lamp = 0;
    std::int16_t new_bell = 0;
    std::int16_t new_power = 0;
    std::int16_t new_calltbst = 0;
    std::int16_t new_endp = 0;
    std::int16_t new_last_mem = 0;

    bool operator==(const Staging&) const = default;
};

// Copies the staged values into the settings they stand for (bs and
// expansion are not in the file and are left alone).
void apply_staging(const Staging& s, program::Settings& settings);

// One message of a refused file; line is 0 for one without a line number.
// detail, when not empty, is the file's name and the reason (a file that
// could not be opened or read), shown on a line of its own.
struct Message {
    std::string text;
    int line = 0;
    std::string detail;
    Message(std::string t, int l = 0, std::string d = {}) : text(std::move(t)), line(l), detail(std::move(d)) {}
    bool operator==(const Message&) const = default;
};

// Reads a file line by line as a text-mode stream gives it (a CR right
// before an LF is dropped). Of each line the first 79 characters are kept
// and judged, followed by its LF when it has one; whatever lies between the
// 79th character and the line end is passed over, so a long line is still
// one line and every message names the line the file has.
struct LineReader {
    static constexpr std::size_t JUDGED = 79;

    std::string_view text;     // the source when fp is null
    std::size_t pos = 0;
    std::FILE* fp = nullptr;   // not owned
    int line = 0;              // number of the line last read, from 1
    int pending = -2;          // a byte read ahead, -2 when none

    explicit LineReader(std::string_view t) : text(t) {}
    explicit LineReader(std::FILE* f) : fp(f) {}

    // The next line as judged, its LF included; false at the end of the file.
    bool next(std::string& judged);
    // True when reading the file failed (as opposed to ending).
    bool failed() const { return error != 0; }
    int error = 0;             // errno of a failed read

private:
    int raw();
    int get();
};

// Lines 1-5 and 6-17. Return true with the staging values set, or false
// with the messages of the first bad line appended to errors.
bool parse_header(LineReader& in, Staging& s, std::vector<Message>& errors);
bool parse_user_data(LineReader& in, Staging& s, std::vector<Message>& errors);

// Checks one channel line (number line_no in the file) against the channel
// before it (-1 for the first). On success returns true, sets record to the
// rebuilt record and number to its channel; else appends the message.
bool parse_channel_line(std::string_view line, int line_no, int previous, int& number,
                       std::string& record, std::vector<Message>& errors);

// The outcome of reading a whole file: the document it holds (its settings
// the start values where the file has no line: bs and expansion), and the
// staging values its lines gave. Its settings count as DEFAULTS when the
// lines hold the start values, else as the FILE's. A refused file gives a blank document and
// empty staging values beside its messages.
struct Loaded {
    channel::Document document;  // channels blank where no line; no file name
    Staging staging;
    std::vector<Message> errors;  // empty when the file was accepted
    bool ok() const { return errors.empty(); }
};

// Reads a file; nothing outside the result changes.
Loaded read_eep(LineReader& in);
Loaded read_eep(std::string_view text);

// One setting as its line in the file gives it: the name ("LCD Display")
// and the text after the name's ": " ("Frequency"; "0 ch" for the starting
// memory).
struct SettingText {
    std::string name, value;
    bool operator==(const SettingText&) const = default;
};
// The settings of the file in the order of its lines (1-4, then 6-15).
std::vector<SettingText> setting_texts(const program::Settings& settings);

// Whether the settings' lines in a file would be those of the start values
// (the settings without a line, bs and expansion, do not count).
bool holds_default_settings(const program::Settings& settings);

// The whole file for a table and its settings, byte for byte: CP437, CR LF.
std::string eep_text(const std::array<std::string, channel::CHANNELS>& table,
                     const program::Settings& settings);
std::string eep_text(const channel::Document& d);

// A message formatted with a line number (at most 79 characters).
std::string diagnostic_text(const char* format, int number);

// The error panel's text of a message: its text, and its detail below.
std::string panel_text(const Message& m);

}  // namespace file
