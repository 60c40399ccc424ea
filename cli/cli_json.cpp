/*
 * Builds JSON values from a raw channel record and from the settings, and prints nothing itself. A
 * channel is split into its fields, its frequencies are converted to megahertz, and its selections
 * become tokens or numbers, with null for one outside its list. Settings take another path:
 * file::setting_texts gives each as a name and a text, and a constant table searched by that name
 * picks the JSON key and the conversion. Nothing is kept between calls.
 */
#include "cli/cli_json.h"

#include <cctype>

#include "channel/frequency.h"
#include "channel/record.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "text/format.h"

namespace cli {

namespace {

// The fraction is padded to four digits, so khz counts ten-thousandths of a megahertz: 145 and 250
// give 145.0250. Without the zeros that would read as 145.250.
json::Value mhz_json(channel::Mhz m) { return json::decimal(text::format("%u.%04u", m.mhz, m.khz)); }

// A tone or step text as a number, null when the selection names none.
json::Value list_number(std::string_view text)
{
    // Trimmed first, so that padding around a number does not turn it into null. A text with a
    // letter in it gives null as an empty one does.
    std::string_view t = file::trim_field(text);
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string_view::npos) return json::null();
    return json::decimal(t);
}

}  // namespace

json::Value channel_json(int number, const std::string& record)
{
    // A blank record is answered before the split, so its bytes are not taken for a frequency or a
    // selection.
    if (channel::is_blank_record(record))
        return json::object({{"number", json::number(number)}, {"in_use", json::boolean(false)}});
    channel::Fields f;
    channel::split_channel(record, f);
    channel::Mhz freq, offset;
    channel::convert_frequency(f.freq, freq);
    channel::convert_offset(f.offset, offset);
    static constexpr std::string_view shifts[] = {"none", "minus", "plus"};
    static constexpr std::string_view ctcss[] = {"none", "enc", "tsq"};
    // Selections count from 1: shift_select 2 is shifts[1], "minus". A 0 or a number past the end
    // gives null instead of reading outside the array.
    auto pick = [](int select, const auto& list) {
        return select >= 1 && select <= static_cast<int>(std::size(list))
                   ? json::string(list[static_cast<std::size_t>(select - 1)])
                   : json::null();
    };
    // Counts from 1 like the selections above, but the entry goes through list_number, so the step
    // comes out as a number and not as a string.
    json::Value step = f.step_select >= 1 && f.step_select <= static_cast<int>(channel::step_list.size())
                           ? list_number(channel::step_list[static_cast<std::size_t>(f.step_select - 1)])
                           : json::null();
    return json::object({
        {"number", json::number(number)},
        {"in_use", json::boolean(true)},
        {"frequency_mhz", mhz_json(freq)},
        {"shift", pick(f.shift_select, shifts)},
        {"offset_mhz", mhz_json(offset)},
        {"ctcss", pick(f.ctcss_select, ctcss)},
        {"tsq_hz", list_number(channel::tone_text(f.tsq_select))},
        {"enc_hz", list_number(channel::tone_text(f.enc_select))},
        {"step_khz", step},
    });
}

namespace {

// How a setting's text becomes its JSON value.
enum class Kind {
    TOKEN,    // a choice: lower case, spaces as "_" ("Tone Burst": "tone_burst")
    ON_OFF,   // true or false
    NUMBER,   // the text is the number ("21.7", "1750")
    MINUTES,  // "90min", "off" as null
    CHANNEL,  // "5 ch"
};

struct SettingKey {
    std::string_view name;  // of the line in the file
    std::string_view key;
    Kind kind;
};

// setting_json compares these names letter for letter with those of file::setting_texts. A name
// changed on one side only loses its typed value and falls back to a plain string.
constexpr SettingKey setting_keys[] = {
    {"LCD Display", "lcd_display", Kind::TOKEN},
    {"Display mode", "display_mode", Kind::TOKEN},
    {"IF Frequency", "if_frequency_mhz", Kind::NUMBER},
    {"Heterodyne", "heterodyne", Kind::TOKEN},
    {"Auto Power Off", "auto_power_off_min", Kind::MINUTES},
    {"Key Lock", "key_lock", Kind::ON_OFF},
    {"Tone Burst", "tone_burst_hz", Kind::NUMBER},
    {"Beep", "beep", Kind::ON_OFF},
    {"Lamp mode", "lamp_mode", Kind::TOKEN},
    {"Bell", "bell", Kind::ON_OFF},
    {"Power", "power", Kind::TOKEN},
    {"CALL/Tone Burst", "call_tone_burst", Kind::TOKEN},
    {"Courtesy Beep", "courtesy_beep", Kind::ON_OFF},
    {"Starting memory number", "starting_memory_channel", Kind::CHANNEL},
};

std::string token_of(std::string_view text)
{
    std::string t;
    // The cast matters where char is signed: tolower is undefined for a negative value other than
    // EOF.
    for (char c : text) t += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

// The leading digits of text as a number, null when it starts with none.
json::Value leading_number(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
    // Reading stops at the first character that is no digit: "90min" gives 90, while "off" leaves
    // n at 0 and gives null.
    return n ? json::decimal(text.substr(0, n)) : json::null();
}

}  // namespace

std::pair<std::string, json::Value> setting_json(const file::SettingText& setting)
{
    for (const SettingKey& k : setting_keys) {
        if (k.name != setting.name) continue;
        const std::string& v = setting.value;
        switch (k.kind) {
        case Kind::TOKEN: return {std::string(k.key), json::string(token_of(v))};
        // Only the exact text "on" is true; whatever else the setting holds comes out as false.
        case Kind::ON_OFF: return {std::string(k.key), json::boolean(v == "on")};
        case Kind::NUMBER: return {std::string(k.key), list_number(v)};
        case Kind::MINUTES:
        case Kind::CHANNEL: return {std::string(k.key), leading_number(v)};
        }
    }
    // A setting without a row in the table is still given: its name becomes the key by the token
    // rule, and its text stays a string, unchanged.
    return {token_of(setting.name), json::string(setting.value)};
}

json::Value settings_json(const program::Settings& settings)
{
    json::Members members;
    for (const file::SettingText& s : file::setting_texts(settings)) members.push_back(setting_json(s));
    return json::object(members);
}

json::Value origin_json(const std::string& path, const std::string& port)
{
    // A port takes precedence over path: once one is given, "file" is null and "standard_input"
    // false, even for a path of "-".
    bool standard_input = port.empty() && path == "-";
    return json::object({{"file", port.empty() && !standard_input ? json::string(path) : json::null()},
                         {"standard_input", json::boolean(standard_input)},
                         {"port", json::string_or_null(port)}});
}

const char* source_token(program::DeviceSource source)
{
    switch (source) {
    case program::DeviceSource::OPTION: return "option";
    case program::DeviceSource::ENVIRONMENT: return "environment";
    case program::DeviceSource::CONFIG: return "config";
    // Leaves the switch for the last return, which also gives a result for a value outside the
    // enumeration.
    case program::DeviceSource::DEFAULT: break;
    }
    return "default";
}

}  // namespace cli
