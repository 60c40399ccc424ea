#include "file/eep_file.h"

#include "text/format.h"
#include "text/shown_name.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "channel/frequency.h"

namespace file {

// \xB3 is the vertical line of CP437, one byte in the file. The blank after each escape also ends
// it; a hex digit there would be taken into the escape. The reader compares these bytes exactly.
const std::string_view column_header =
    " number \xB3 Frequency \xB3  Offset  \xB3 CTCSS \xB3  TSQ  \xB3  ENC  \xB3 STEP  ";

namespace {

constexpr const char* NOT_EEP = "File Is Not An EEP Type File";
constexpr const char* NOT_DTMF_EEP = "FIle Is Not An DTMF EEP Type File";

// A setting line: its keyword, its value words in the order the reader tries
// them (word i gives code i + 1), where the value lives, and its messages.
struct SettingLine {
    // Ends in a colon and a blank. setting_texts cuts off those two characters to get the name, so
    // each keyword needs them.
    std::string_view keyword;
    std::vector<std::string_view> words;
    // The two member pointers let one entry serve both ways: the reader stores through stage,
    // apply_staging copies from stage to setting, and the writer reads through setting.
    std::int16_t program::Settings::*setting;
    std::int16_t Staging::*stage;
    const char* bad;            // ended, no keyword or no value word
    const char* bad_value = nullptr;  // no value word, where that differs
};

const SettingLine header_lines[] = {
    {"LCD Display: ", {"Frequency", "Channel"}, &program::Settings::lcd_display,
     &Staging::new_lcd_display, "Bad \"LCD Display\" format: Line%d"},
    {"Display mode: ", {"VFO", "Memory", "CALL"}, &program::Settings::disp_mode, &Staging::new_disp_mode,
     "Bad \"Display mode\" format: Line%d"},
    {"IF Frequency: ", {"21.7", "30.85"}, &program::Settings::ifreq, &Staging::new_ifreq,
     "Bad \"IF Frequency\" format: Line%d"},
    {"Heterodyne: ", {"Lower", "Upper"}, &program::Settings::hetero, &Staging::new_hetero,
     "Bad \"Heterodyne\" format: Line%d"},
};

const SettingLine user_lines[] = {
    {"Auto Power Off: ", {"off", "30min", "60min", "90min", "120min"}, &program::Settings::apo,
     &Staging::new_apo, "Bad \"Auto Power Off\" format: Line%d"},
    {"Key Lock: ", {"on", "off"}, &program::Settings::funclock, &Staging::new_funclock,
     "Bad \"Key Lock\" format: Line%d"},
    {"Tone Burst: ", {"1000", "1450", "1750", "2100"}, &program::Settings::tbst, &Staging::new_tbst,
     "Bad \"Tone Burst\" format: Line%d"},
    {"Beep: ", {"on", "off"}, &program::Settings::beep, &Staging::new_beep, "Bad \"Beep\" format: Line%d"},
    {"Lamp mode: ", {"5sec timer", "Hold"}, &program::Settings::lamp, &Staging::new_lamp,
     "Bad \"Lamp mode\" format: Line%d"},
    {"Bell: ", {"on", "off"}, &program::Settings::bell, &Staging::new_bell, "Bad \"Bell\" format: Line%d"},
    {"Power: ", {"High", "Low"}, &program::Settings::power, &Staging::new_power, "Bad \"Power\" format: Line%d"},
    {"CALL/Tone Burst: ", {"CALL", "Tone Burst"}, &program::Settings::calltbst, &Staging::new_calltbst,
     "Bad \"CALL/Tone Burst\" format: Line%d", "Bad \"Call/Tone Burst\" format: Line%d"},
    {"Courtesy Beep: ", {"on", "off"}, &program::Settings::endp, &Staging::new_endp,
     "Bad \"Courtesy Beep\" format: Line%d"},
};

constexpr std::string_view LAST_MEM_KEYWORD = "Starting memory number: ";
constexpr const char* BAD_LAST_MEM = "Bad \"Starting memory number\" format: Line%d";

void add(std::vector<Message>& errors, const char* format, int line)
{
    errors.push_back({diagnostic_text(format, line), line});
}

void add(std::vector<Message>& errors, const char* text) { errors.push_back({text, 0}); }

// The value word of a code; a code outside the list gets the last word.
std::string_view word_of(const SettingLine& l, int code)
{
    // Codes count from 1. Falling back to a listed word means the writer puts out only words that
    // parse_setting accepts.
    if (code >= 1 && code <= static_cast<int>(l.words.size()))
        return l.words[static_cast<std::size_t>(code - 1)];
    return l.words.back();
}

// Reads one setting line into its staging value; appends the line's own
// message and returns false when it is bad.
bool parse_setting(LineReader& in, const SettingLine& l, Staging& s, std::vector<Message>& errors)
{
    std::string line;
    int no = in.line + 1;
    if (!in.next(line) || line.compare(0, l.keyword.size(), l.keyword) != 0) {
        add(errors, l.bad, no);
        return false;
    }
    std::string_view rest = std::string_view(line).substr(l.keyword.size());
    for (std::size_t i = 0; i < l.words.size(); ++i) {
        if (rest.substr(0, l.words[i].size()) == l.words[i]) {
            s.*l.stage = static_cast<std::int16_t>(i + 1);
            return true;
        }
    }
    add(errors, l.bad_value ? l.bad_value : l.bad, no);
    return false;
}

// The decimal number at the start of text, read as atoi does: leading white
// space, an optional sign, digits up to the first other character; no
// digits give 0. Saturates instead of overflowing.
long leading_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    // Digits are dropped once n reaches 1000000, so it stays below 10000000. That fits a long and
    // is still far above any channel number, so a range check refuses it.
    long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (n < 1000000) n = n * 10 + (text[i] - '0');
    return minus ? -n : n;
}

// Line 15: "Starting memory number: " 0..243 " ch".
bool parse_last_mem(LineReader& in, Staging& s, std::vector<Message>& errors)
{
    std::string line;
    int no = in.line + 1;
    if (!in.next(line) || line.compare(0, LAST_MEM_KEYWORD.size(), LAST_MEM_KEYWORD) != 0) {
        add(errors, BAD_LAST_MEM, no);
        return false;
    }
    // Blanks an editor left before the line end count for nothing.
    std::string rest = line.substr(LAST_MEM_KEYWORD.size());
    bool ended = !rest.empty() && rest.back() == '\n';
    if (ended) rest.pop_back();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    if (ended) rest += '\n';
    if (rest.size() < 3 || rest.size() > 7) {
        add(errors, BAD_LAST_MEM, no);
        return false;
    }
    long n = leading_number(std::string_view(rest).substr(0, rest.size() - 3));
    if (n < 0 || n > channel::CHANNELS - 1) {
        add(errors, BAD_LAST_MEM, no);
        return false;
    }
    s.new_last_mem = static_cast<std::int16_t>(n + 1);
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Character i of a line, NUL past its end.
char at(std::string_view line, std::size_t i) { return i < line.size() ? line[i] : '\0'; }

// Both ends are included. A line too short fails, because at() gives NUL past its end, so callers
// need no length check first.
bool digits(std::string_view line, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i <= to; ++i)
        if (!is_digit(at(line, i))) return false;
    return true;
}

bool fine(std::string_view line, std::size_t i)
{
    // With fewer than two characters left, an empty view is passed instead, since substr throws
    // when i is past the end.
    return channel::fine_select(line.size() >= i + 2 ? line.substr(i, 2) : std::string_view{}) != 0;
}

bool begins(std::string_view line, std::size_t i, std::string_view what)
{
    return i <= line.size() && line.substr(i, what.size()) == what;
}

bool tone_column(std::string_view line, std::size_t i)
{
    if (begins(line, i, "None")) return true;
    // Without this test the substr below could throw on a short line. "None" is tried before it,
    // as it has only four characters.
    if (line.size() < i + 5) return false;
    for (std::string_view tone : channel::tone_list)
        if (line.substr(i, 5) == tone) return true;
    return false;
}

}  // namespace

int LineReader::raw()
{
    // Reads from the stream if there is one, else from the text, and gives -1 at the end of
    // either. A failed read gives -1 as well and is told apart only by error, which read_eep
    // checks at the end.
    if (fp) {
        int c = std::fgetc(fp);
        if (c != EOF) return c;
        // The first error is kept. EIO stands in where errno was not set, so that error is never 0
        // after a failure.
        if (std::ferror(fp) && !error) error = errno ? errno : EIO;
        return -1;
    }
    if (pos >= text.size()) return -1;
    // The cast keeps bytes from 0x80 up, such as the \xB3 of the column header, from turning
    // negative and passing for the end.
    return static_cast<unsigned char>(text[pos++]);
}

// One character as a DOS text-mode stream gives it: CR LF becomes LF.
int LineReader::get()
{
    // -2 means that nothing is held back. -1 cannot serve for that, as the end of the input may
    // itself be held back after a CR.
    int c = pending != -2 ? pending : raw();
    pending = -2;
    if (c == '\r') {
        int d = raw();
        if (d == '\n') return '\n';
        // A CR not followed by LF is passed on as it is, and the character read after it waits for
        // the next call. If that is another CR, it is again tested for an LF.
        pending = d;
    }
    return c;
}

bool LineReader::next(std::string& judged)
{
    judged.clear();
    bool any = false, ended = false;
    for (int c; (c = get()) >= 0;) {
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        // What lies past the judged width is passed over, however long.
        if (judged.size() < JUDGED) judged += static_cast<char>(c);
    }
    if (!any) return false;
    if (ended) judged += '\n';
    ++line;
    return true;
}

bool parse_header(LineReader& in, Staging& s, std::vector<Message>& errors)
{
    for (const SettingLine& l : header_lines) {
        if (!parse_setting(in, l, s, errors)) {
            add(errors, NOT_EEP);
            return false;
        }
    }
    std::string line;
    if (!in.next(line)) {
        add(errors, "Bad format: %d", in.line + 1);
        add(errors, NOT_EEP);
        return false;
    }
    return true;
}

bool parse_user_data(LineReader& in, Staging& s, std::vector<Message>& errors)
{
    bool ok = true;
    for (const SettingLine& l : user_lines) {
        if (!parse_setting(in, l, s, errors)) {
            ok = false;
            break;
        }
    }
    std::string line;
    if (ok) ok = parse_last_mem(in, s, errors);
    if (ok && !in.next(line)) ok = false;  // line 16 has no message of its own
    if (ok) {
        int no = in.line + 1;
        if (!in.next(line) || line.compare(0, column_header.size(), column_header) != 0) {
            add(errors, "Bad channel topic format: Line%d", no);
            ok = false;
        }
    }
    if (!ok) add(errors, NOT_DTMF_EEP);
    return ok;
}

bool parse_channel_line(std::string_view line, int line_no, int previous, int& number,
                       std::string& record, std::vector<Message>& errors)
{
    auto bad = [&](const char* format) {
        add(errors, format, line_no);
        return false;
    };
    if (!digits(line, 1, 3)) return bad("Bad Channel Number; Line %d");
    long n = leading_number(line.substr(1));
    if (n <= previous) return bad("Channels Found Out Of Sequence; Line %d");
    if (n > channel::CHANNELS - 1) return bad("Channel Number Found Greater Than 243; Line %d");

    channel::Fields f;
    channel::split_channel(line, f);

    using channel::COL_FREQ, channel::COL_OFFSET, channel::COL_SHIFT;
    if (!digits(line, COL_FREQ, COL_FREQ + 2) || at(line, COL_FREQ + 3) != '.' ||
        !digits(line, COL_FREQ + 4, COL_FREQ + 5) || !fine(line, COL_FREQ + 6))
        return bad("Bad Frequency; Line %d");
    channel::Mhz freq, offset;
    channel::convert_frequency(line.substr(COL_FREQ, 8), freq);  // its form is checked above
    if (channel::frequency_fault(freq) != channel::Fault::none) return bad("Illegal Frequency; Line %d");

    if (!digits(line, COL_OFFSET, COL_OFFSET + 1) || at(line, COL_OFFSET + 2) != '.' ||
        !digits(line, COL_OFFSET + 3, COL_OFFSET + 4) || !fine(line, COL_OFFSET + 5))
        return bad("Bad Offset; Line %d");
    channel::convert_offset(line.substr(COL_OFFSET, 7), offset);
    char sign = at(line, COL_SHIFT);
    int shift = sign == ' ' ? 1 : sign == '-' ? 2 : 3;
    // The shift is judged before the combination it takes part in, so that
    // a stray character is named for what it is.
    if (sign != ' ' && sign != '-' && sign != '+') return bad("Bad shift; Line %d");
    if (channel::combination_fault(freq, offset, shift) != channel::Fault::none)
        return bad("Illegal Frequency/Offset Combination; Line %d");

    if (!begins(line, channel::COL_CTCSS, "None") && !begins(line, channel::COL_CTCSS, "Enc") &&
        !begins(line, channel::COL_CTCSS, "TSQ"))
        return bad("Bad CTCSS; Line %d");
    if (!tone_column(line, channel::COL_TSQ)) return bad("Bad tsq; Line %d");
    if (!tone_column(line, channel::COL_ENC)) return bad("Bad enc; Line %d");
    bool step = false;
    for (std::string_view s : {"5.0", "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0"})
        step = step || begins(line, channel::COL_STEP, s);
    if (!step) return bad("Bad step; Line %d");

    number = static_cast<int>(n);
    record = channel::merge_channel(number, f);
    return true;
}

namespace {

// The channel lines up to the end of the file or the first bad one.
void read_channels(LineReader& in, Loaded& r)
{
    // Channels without a line keep what a new Document holds. A bad line leaves its message in
    // r.errors, which makes read_eep drop the channels already stored. An empty line counts as
    // bad, for it has no channel number.
    std::string line;
    int previous = -1;
    while (in.next(line)) {
        int number = 0;
        std::string record;
        if (!parse_channel_line(line, in.line, previous, number, record, r.errors)) return;
        r.document.channels[static_cast<std::size_t>(number)] = std::move(record);
        previous = number;
    }
}

}  // namespace

Loaded read_eep(LineReader& in)
{
    Loaded r;
    if (parse_header(in, r.staging, r.errors) && parse_user_data(in, r.staging, r.errors)) read_channels(in, r);
    // A failed read is not the end of the file: whatever was read counts for
    // nothing.
    if (in.failed()) r.errors = {{"Cannot Read File", 0, std::strerror(in.error)}};
    if (!r.ok()) {
        r.document = channel::Document{};
        r.staging = Staging{};
    } else {
        apply_staging(r.staging, r.document.settings);
        // The file has no word of where its settings came from: one whose
        // lines all hold the start values (a CSV list saved, a new table)
        // counts as carrying none.
        r.document.settings_from = holds_default_settings(r.document.settings) ? channel::SettingsFrom::DEFAULTS
                                                                               : channel::SettingsFrom::FILE;
    }
    return r;
}

bool holds_default_settings(const program::Settings& settings)
{
    return setting_texts(settings) == setting_texts(program::Settings{});
}

Loaded read_eep(std::string_view text)
{
    LineReader in(text);
    return read_eep(in);
}

// Copies each staged value without asking whether it was read, so it belongs after a complete
// parse, which has set them all.
void apply_staging(const Staging& s, program::Settings& settings)
{
    for (const SettingLine& l : header_lines) settings.*l.setting = s.*l.stage;
    for (const SettingLine& l : user_lines) settings.*l.setting = s.*l.stage;
    settings.last_mem = s.new_last_mem;
}

// Gives the settings as name and value in file order: the four header lines first, then the
// others. eep_text relies on that order to place the empty line.
std::vector<SettingText> setting_texts(const program::Settings& settings)
{
    std::vector<SettingText> texts;
    auto name_of = [](std::string_view keyword) { return std::string(keyword.substr(0, keyword.size() - 2)); };
    for (const auto& lines : {std::span<const SettingLine>(header_lines), std::span<const SettingLine>(user_lines)})
        for (const SettingLine& l : lines) texts.push_back({name_of(l.keyword), std::string(word_of(l, settings.*l.setting))});
    // A starting memory outside the table (a radio can hold one) becomes the
    // last channel, as a code outside a list becomes its last word: the
    // reader takes only 0 to 243.
    int last_mem = settings.last_mem >= 1 && settings.last_mem <= channel::CHANNELS ? settings.last_mem - 1
                                                                                    : channel::CHANNELS - 1;
    texts.push_back({name_of(LAST_MEM_KEYWORD), std::to_string(last_mem) + " ch"});
    return texts;
}

// Writes the layout that read_eep expects. Going through the table in index order keeps the
// channel numbers rising, as the reader demands, provided each record carries its own index.
std::string eep_text(const std::array<std::string, channel::CHANNELS>& table, const program::Settings& settings)
{
    constexpr std::string_view END = "\r\n";
    constexpr std::size_t HEADER_LINES = std::size(header_lines);
    std::string out;
    std::vector<SettingText> texts = setting_texts(settings);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // After four settings, before the fifth.
        if (i == HEADER_LINES) out += END;  // the empty line 5
        out += texts[i].name + ": " + texts[i].value;
        out += END;
    }
    out += END;
    out += column_header;
    out += END;
    for (const std::string& record : table) {
        // Blank channels get no line.
        if (channel::is_blank_record(record)) continue;
        out += record;
        out += END;
    }
    return out;
}

std::string eep_text(const channel::Document& d) { return eep_text(d.channels, d.settings); }

std::string diagnostic_text(const char* format, int number) { return text::format(format, number).substr(0, 79); }

std::string panel_text(const Message& m)
{
    return m.detail.empty() ? m.text : m.text + "\n" + text::shown_name(m.detail);
}

}  // namespace file
