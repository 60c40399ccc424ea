// The user settings dialog: nine radio sets and the start memory channel.
#include "menu/panels.h"

#include <cctype>
#include <algorithm>
#include <optional>
#include <string>

#include "program/state.h"
#include "ui/field_loop.h"
#include "ui/panels.h"

namespace menu {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// One radio set of the dialog: its label, its place, its options, the
// setting it edits and its field key.
struct SettingSet {
    ui::Label label;
    int row, col, h, w;
    std::vector<std::string_view> options;
    std::int16_t program::Settings::*value;
    ui::Key key;
};

using S = program::Settings;

// Fields 1 to 8 in Tab order; APO, field 10, follows the start memory field.
const SettingSet SETS[] = {
    {{6, 2, "B|e|ll:"}, 7, 3, 2, 7, {"On", "Off"}, &S::bell, ui::alt_key('e')},
    {{10, 2, "|L|OCK:"}, 11, 3, 2, 7, {"On", "Off"}, &S::funclock, ui::alt_key('l')},
    {{2, 12, "Bee|p|:"}, 3, 13, 2, 7, {"On", "Off"}, &S::beep, ui::alt_key('p')},
    {{6, 12, "La|m|p:"}, 7, 13, 2, 14, {"5sec timer", "Hold"}, &S::lamp, ui::alt_key('m')},
    {{10, 12, "|C|ourtesy beep:"}, 11, 13, 2, 7, {"On", "Off"}, &S::endp, ui::alt_key('c')},
    {{2, 29, "Po|w|er:"}, 3, 30, 2, 8, {"High", "Low"}, &S::power, ui::alt_key('w')},
    {{6, 29, "C|a|ll/Tbst:"}, 7, 30, 2, 7, {"Call", "TBST"}, &S::calltbst, ui::alt_key('a')},
    {{2, 40, "|T|-Burst:"}, 3, 41, 4, 8, {"1000", "1450", "1750", "2100"}, &S::tbst, ui::alt_key('t')},
};
const SettingSet APO = {{2, 51, "AP|O|:"}, 3, 52, 5, 10, {"Off", "30min", "60min", "90min", "120min"},
                        &S::apo, ui::alt_key('o')};
constexpr ui::Label START_MEM_LABEL = {8, 40, "|S|tart mem:"};
constexpr ui::Key START_MEM_KEY = ui::alt_key('s');
constexpr std::size_t START_MEM_FIELD = 8;  // its index among the fields

ui::Field set_field(const SettingSet& s, const program::Settings& settings)
{
    return ui::radio_field(s.row, s.col, s.h, s.w, s.options, settings.*s.value, s.key);
}

// The value of the leading digits of text, held at 1000 once it is beyond
// every channel number.
int leading_number(std::string_view text)
{
    int v = 0;
    for (char c : text) {
        if (!is_digit(c)) break;
        v = std::min(1000, v * 10 + (c - '0'));
    }
    return v;
}

}  // namespace

bool check_mem(std::string_view text)
{
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const char* error = nullptr;
    if (!is_digit(at(0))) error = "1st digit error";
    else if (is_digit(at(1)) && at(2) != '\0' && !is_digit(at(2))) error = "last digit error";
    else if (at(1) != '\0' && !is_digit(at(1))) error = "2nd digit error";
    else if (leading_number(text) > 243) error = "Range : 0 to 243";
    if (!error) return true;
    ui::error_panel(error);
    return false;
}

bool setting_panel(program::Settings& settings)
{
    ui::Panel p{2, 2, 16, 65, "User's settings specify", {}, {}, "U_SET", false};
    for (const SettingSet& s : SETS) {
        p.labels.push_back(s.label);
        p.fields.push_back(set_field(s, settings));
    }
    std::string start_text = std::to_string(settings.last_mem - 1).substr(0, 3);
    p.labels.push_back(START_MEM_LABEL);
    p.fields.push_back(ui::string_field(9, 41, 3, 3, start_text, START_MEM_KEY, [](const ui::Panel& q) {
        const std::string& text = q.fields[START_MEM_FIELD].text;
        return check_mem(text) ? std::optional(text) : std::nullopt;
    }));
    p.labels.push_back(APO.label);
    p.fields.push_back(set_field(APO, settings));
    p.fields.push_back(ui::ok_button(9, 52));
    p.fields.push_back(ui::cancel_button(11, 52));
    p.fields.push_back(ui::help_button(13, 52));

    if (!ui::run_fields(p)) return false;

    for (std::size_t i = 0; i < std::size(SETS); ++i)
        settings.*SETS[i].value = static_cast<std::int16_t>(p.fields[i].selection);
    settings.*APO.value = static_cast<std::int16_t>(p.fields[START_MEM_FIELD + 1].selection);
    // A start channel the user changed has passed check_mem; one left as it
    // was keeps the setting exactly, even a value too wide for the field.
    const std::string& text = p.fields[START_MEM_FIELD].text;
    if (text != start_text) settings.last_mem = static_cast<std::int16_t>(leading_number(text) + 1);
    return true;
}

}  // namespace menu
