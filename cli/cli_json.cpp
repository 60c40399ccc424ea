#include "cli/cli_json.h"

#include "channel/frequency.h"
#include "channel/record.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "text/format.h"

namespace cli {

namespace {

json::Value mhz_json(channel::Mhz m) { return json::decimal(text::format("%u.%04u", m.mhz, m.khz)); }

// A tone or step text as a number, null when the selection names none.
json::Value list_number(std::string_view text)
{
    std::string_view t = file::trim_field(text);
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string_view::npos) return json::null();
    return json::decimal(t);
}

}  // namespace

json::Value channel_json(int number, const std::string& record)
{
    if (channel::is_blank_record(record))
        return json::object({{"number", json::number(number)}, {"in_use", json::boolean(false)}});
    channel::Fields f;
    channel::split_channel(record, f);
    channel::Mhz freq, offset;
    channel::convert_frequency(f.freq, freq);
    channel::convert_offset(f.offset, offset);
    static constexpr std::string_view shifts[] = {"", "-", "+"};
    static constexpr std::string_view ctcss[] = {"None", "Enc", "TSQ"};
    auto pick = [](int select, const auto& list) {
        return select >= 1 && select <= static_cast<int>(std::size(list))
                   ? json::string(list[static_cast<std::size_t>(select - 1)])
                   : json::null();
    };
    json::Value step = f.step_select >= 1 && f.step_select <= static_cast<int>(channel::step_list.size())
                           ? list_number(channel::step_list[static_cast<std::size_t>(f.step_select - 1)])
                           : json::null();
    return json::object({
        {"number", json::number(number)},
        {"in_use", json::boolean(true)},
        {"frequency", mhz_json(freq)},
        {"shift", pick(f.shift_select, shifts)},
        {"offset", mhz_json(offset)},
        {"ctcss", pick(f.ctcss_select, ctcss)},
        {"tsq", list_number(channel::tone_text(f.tsq_select))},
        {"enc", list_number(channel::tone_text(f.enc_select))},
        {"step", step},
    });
}

json::Value settings_json(const program::Settings& settings)
{
    json::Members members;
    for (const file::SettingText& s : file::setting_texts(settings)) members.emplace_back(s.name, json::string(s.value));
    return json::object(members);
}

}  // namespace cli
