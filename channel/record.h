// Channel records: the fixed-column text line of one channel, the only
// stored form of a channel, and the table of 244 of them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace channel {

constexpr int CHANNELS = 244;
constexpr char BAR = '\xB3';  // vertical line of code page 437

// The 38 CTCSS tone texts, five characters each; tone index i (1..38) names
// tone_list[i - 1].
extern const std::array<std::string_view, 38> tone_list;
std::string_view tone_text(int index);  // "?????" outside 1..38

// The fine-digit texts of freq_select/offset_select 1..4.
extern const std::array<std::string_view, 4> fine_digits;
// The selection 1..4 of fine digits "00", "25", "50", "75"; any other text
// gives otherwise.
int fine_select(std::string_view two, int otherwise = 0);
// The step texts of step_select 1..8, four characters each, and the same
// steps in Hz.
extern const std::array<std::string_view, 8> step_list;
constexpr std::array<unsigned, 8> step_hz = {5000, 10000, 12500, 15000, 20000, 25000, 30000, 50000};

// Field values of one channel, 1-based selections. The defaults are the
// start values of the edit dialog.
struct Fields {
    std::string freq = "450.0000";  // three digits, point, four digits
    int freq_select = 1;            // 1 "00", 2 "25", 3 "50", 4 "75"
    std::string offset = "00.0000"; // two digits, point, four digits
    int offset_select = 1;
    int shift_select = 1;  // 1 none, 2 minus, 3 plus
    int ctcss_select = 1;  // 1 None, 2 Enc, 3 TSQ
    int tsq_select = 8;    // tone index 1..38
    int enc_select = 8;
    int step_select = 1;   // 1 5.0 ... 8 50.0

    bool operator==(const Fields&) const = default;
};

// Column of the blank test and of each field in a record.
constexpr std::size_t COL_FREQ = 10;
constexpr std::size_t COL_SHIFT = 22;
constexpr std::size_t COL_OFFSET = 23;
constexpr std::size_t COL_CTCSS = 33;
constexpr std::size_t COL_TSQ = 41;
constexpr std::size_t COL_ENC = 49;
constexpr std::size_t COL_STEP = 57;

// A record is blank exactly when its column 10 is a space.
bool is_blank_record(std::string_view record);

// The 63-character blank record of channel number.
std::string blank_record(int number);

// Reads the fields a record holds into f; fields it does not carry keep
// what the caller put there.
void split_channel(std::string_view record, Fields& f);

// The 62-character record of channel number from the field values.
std::string merge_channel(int number, const Fields& f);

// True when every record of the table is blank.
bool is_blank_channel_list(const std::array<std::string, CHANNELS>& table);
// How many records of a table are not blank: the channels in use.
int channels_in_use(const std::array<std::string, CHANNELS>& table);

}  // namespace channel
