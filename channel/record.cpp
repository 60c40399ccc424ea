/*
 * Turns channel records, which are fixed-width text lines, into Fields and back. split_channel
 * reads by column position what merge_channel writes, so the two must change together, and
 * blank_record with them. Selections count from 1 and index the tables here with one taken off.
 * split_channel leaves a field alone when its column is blank or unknown, so its caller supplies
 * start values first.
 */
#include "channel/record.h"

#include <cstdio>

namespace channel {

// Each entry is five characters wide, padded on the left, since tone_select compares five and
// merge_channel writes them into five-wide columns. Sorting by tone index relies on the ascending
// order.
const std::array<std::string_view, 38> tone_list = {
    " 67.0", " 71.9", " 74.4", " 77.0", " 79.7", " 82.5", " 85.4", " 88.5",
    " 91.5", " 94.8", " 97.4", "100.0", "103.5", "107.2", "110.9", "114.8",
    "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4",
    "156.7", "162.2", "167.9", "173.8", "179.9", "186.2", "192.8", "203.5",
    "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};

const std::array<std::string_view, 4> fine_digits = {"00", "25", "50", "75"};

const std::array<std::string_view, 8> step_list = {
    "5.0 ", "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0"};

namespace {

std::string_view at(std::string_view s, std::size_t pos, std::size_t n)
{
    if (pos >= s.size()) return {};
    return s.substr(pos, n);
}

int tone_select(std::string_view column)
{
    // None gives the same selection as the first tone, 1; the 0 at the end tells split_channel to
    // keep the selection it has.
    if (at(column, 0, 4) == "None") return 1;
    std::string_view five = at(column, 0, 5);
    for (std::size_t i = 0; i < tone_list.size(); ++i)
        if (five == tone_list[i]) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

int fine_select(std::string_view two, int otherwise)
{
    for (std::size_t i = 0; i < fine_digits.size(); ++i)
        if (two == fine_digits[i]) return static_cast<int>(i) + 1;
    return otherwise;
}

std::string_view tone_text(int index)
{
    if (index < 1 || index > 38) return "?????";
    return tone_list[static_cast<std::size_t>(index - 1)];
}

bool is_blank_record(std::string_view record)
{
    // The first frequency character alone decides: a record with tones or a step but no frequency
    // is blank.
    return record.size() <= COL_FREQ || record[COL_FREQ] == ' ';
}

std::string blank_record(int number)
{
    char head[16];
    std::snprintf(head, sizeof head, " %3.3d ch ", number);
    std::string s = head;
    // The widths between the bars. The first, 11, is a blank, eight characters of frequency and
    // two blanks, as merge_channel writes them.
    for (int width : {11, 10, 7, 7, 7, 7}) {
        s += BAR;
        s += std::string(static_cast<std::size_t>(width), ' ');
    }
    return s;
}

void split_channel(std::string_view rec, Fields& f)
{
    if (at(rec, COL_FREQ, 1) != " " && !at(rec, COL_FREQ, 1).empty())
        f.freq = std::string(at(rec, COL_FREQ, 8));
    // Positions 16 and 17 are the last two of the eight frequency characters: 450.1250 gives 50,
    // selection 3.
    f.freq_select = fine_select(at(rec, 16, 2), f.freq_select);

    if (at(rec, COL_OFFSET, 1) != " " && !at(rec, COL_OFFSET, 1).empty()) {
        // The sign is read only beside an offset; without one the shift keeps its earlier value.
        std::string_view sign = at(rec, COL_SHIFT, 1);
        if (sign == " ") f.shift_select = 1;
        else if (sign == "-") f.shift_select = 2;
        else if (sign == "+") f.shift_select = 3;
        f.offset = std::string(at(rec, COL_OFFSET, 7));
    }
    f.offset_select = fine_select(at(rec, 28, 2), f.offset_select);

    if (at(rec, COL_CTCSS, 4) == "None") f.ctcss_select = 1;
    else if (at(rec, COL_CTCSS, 3) == "Enc") f.ctcss_select = 2;
    else if (at(rec, COL_CTCSS, 3) == "TSQ") f.ctcss_select = 3;

    if (int sel = tone_select(at(rec, COL_TSQ, 5))) f.tsq_select = sel;
    if (int sel = tone_select(at(rec, COL_ENC, 5))) f.enc_select = sel;

    if (at(rec, COL_STEP, 3) == "5.0") {
        f.step_select = 1;
    } else {
        std::string_view four = at(rec, COL_STEP, 4);
        for (std::size_t i = 1; i < step_list.size(); ++i)
            if (four == step_list[i]) f.step_select = static_cast<int>(i) + 1;
    }
}

std::string merge_channel(int number, const Fields& f)
{
    auto fine = [](int sel) -> std::string_view {
        return sel >= 1 && sel <= 4 ? fine_digits[static_cast<std::size_t>(sel - 1)] : "??";
    };
    // As printf's %N.Ns: at most n characters, a shorter text right-aligned.
    auto first = [](const std::string& s, std::size_t n) {
        // The result has exactly n characters: 450.1250 with 6 gives 450.12, and 5.00 with 5 gets
        // one blank in front.
        std::string r = s.substr(0, n);
        return std::string(n - r.size(), ' ') + r;
    };
    static constexpr char signs[] = {' ', '-', '+'};
    static constexpr std::string_view ctcss[] = {"None", "Enc ", "TSQ "};

    char head[16];
    std::snprintf(head, sizeof head, " %3.3d ch ", number);
    std::string s = head;
    s += BAR;
    // The last two digits come from freq_select, not from the text: 450.12 and selection 3 make
    // 450.1250. A caller that changes freq must set freq_select to match; the offset below works
    // the same way.
    s += ' ' + first(f.freq, 6) + std::string(fine(f.freq_select)) + "  ";
    s += BAR;
    s += ' ';
    s += (f.shift_select >= 1 && f.shift_select <= 3) ? signs[f.shift_select - 1] : '?';
    s += first(f.offset, 5) + std::string(fine(f.offset_select)) + " ";
    s += BAR;
    s += ' ';
    s += (f.ctcss_select >= 1 && f.ctcss_select <= 3) ? ctcss[f.ctcss_select - 1] : "????";
    s += "  ";
    s += BAR;
    s += ' ' + std::string(tone_text(f.tsq_select)) + ' ';
    s += BAR;
    s += ' ' + std::string(tone_text(f.enc_select)) + ' ';
    s += BAR;
    s += ' ';
    s += (f.step_select >= 1 && f.step_select <= 8)
             ? step_list[static_cast<std::size_t>(f.step_select - 1)]
             : "????";
    s += ' ';
    return s;
}

int channels_in_use(const std::array<std::string, CHANNELS>& table)
{
    int n = 0;
    for (const auto& rec : table) n += is_blank_record(rec) ? 0 : 1;
    return n;
}

bool is_blank_channel_list(const std::array<std::string, CHANNELS>& table)
{
    // The first record in use settles the answer, so the whole table is read only when it is blank
    // or its last channel alone is in use.
    for (const auto& rec : table)
        if (!is_blank_record(rec)) return false;
    return true;
}

}  // namespace channel
