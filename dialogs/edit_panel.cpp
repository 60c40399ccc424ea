#include "dialogs/edit_panel.h"

#include <new>
#include <optional>
#include <string>

#include "channel/frequency.h"
#include "text/format.h"
#include "ui/field_loop.h"
#include "ui/panels.h"

namespace dialogs {

using namespace channel;

namespace {

constexpr int DIALOG_ROW = 12, DIALOG_COL = 7, DIALOG_H = 11, DIALOG_W = 65;

// The fields in focus order.
enum Item : std::size_t { FREQ, OFFSET, SHIFT, CTCSS, TSQ, ENC, STEP, OK, CANCEL, HELP };

std::string_view tail(std::string_view s, std::size_t pos, std::size_t n = std::string_view::npos)
{
    return pos < s.size() ? s.substr(pos, n) : std::string_view{};
}

// A tone list opens with its selection on its last row when it lies beyond
// the first four.
int first_shown(int select) { return select > 4 ? select - 3 : 1; }

std::string_view tone_item(int i) { return channel::tone_list[static_cast<std::size_t>(i)]; }

// A field check's outcome: the normalised text, or the panel of the reason
// it was refused.
std::optional<std::string> shown(base::Result<std::string> checked)
{
    if (checked) return std::move(*checked);
    ui::error_panel(checked.error().text);
    return std::nullopt;
}

const std::string& text(const ui::Panel& p, Item i) { return p.fields[i].text; }
int shift(const ui::Panel& p) { return p.fields[SHIFT].selection; }

// The frequency as it is left: valid with the offset and the shift, and
// normalised.
std::optional<std::string> check_frequency(const ui::Panel& p)
{
    return checked_frequency(text(p, FREQ), text(p, OFFSET), shift(p));
}

// The offset as it is left, likewise; also the check of a new shift, which
// must go with the offset.
std::optional<std::string> check_offset(const ui::Panel& p)
{
    return checked_offset(text(p, FREQ), text(p, OFFSET), shift(p));
}

ui::Panel create_panel(int number, const Fields& f)
{
    using ui::alt_key;
    const int tones = static_cast<int>(channel::tone_list.size());
    ui::Panel p{DIALOG_ROW, DIALOG_COL, DIALOG_H, DIALOG_W, text::format("Channel Number: %3.3d", number),
                {{1, 1, "|F|requency:"}, {2, 1, "|O|ffset:"}, {4, 1, "|S|hift:"}, {4, 11, "|C|TCSS:"},
                 {1, 22, "|T|SQ:"}, {6, 22, "|E|nc:"}, {1, 35, "Ste|p|:"}},
                {ui::string_field(1, 12, 8, 8, f.freq, alt_key('f'), check_frequency),
                 ui::string_field(2, 12, 7, 7, f.offset, alt_key('o'), check_offset),
                 ui::radio_field(5, 2, 3, 8, {"|N|one", "|-|", "|+|"}, f.shift_select, alt_key('s')),
                 ui::radio_field(5, 12, 3, 8, {"|N|one", "|E|nc", "|T|SQ"}, f.ctcss_select, alt_key('c')),
                 ui::list_field(1, 26, 4, 7, tone_item, tones, first_shown(f.tsq_select), f.tsq_select,
                                alt_key('t')),
                 ui::list_field(6, 26, 4, 7, tone_item, tones, first_shown(f.enc_select), f.enc_select,
                                alt_key('e')),
                 ui::radio_field(1, 40, 8, 10, {"5.0", "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0"},
                                 f.step_select, alt_key('p')),
                 ui::ok_button(2, 52), ui::cancel_button(4, 52), ui::help_button(6, 52)},
                "CHANNEL_EDIT",
                // Only the buttons give the arrow keys back; they cycle among them.
                true};
    p.fields[SHIFT].check = check_offset;
    return p;
}

}  // namespace

std::optional<std::string> checked_frequency(std::string_view freq, std::string_view offset, int shift)
{
    return shown(channel::validate_frequency(freq, offset, shift));
}

std::optional<std::string> checked_offset(std::string_view freq, std::string_view offset, int shift)
{
    return shown(channel::validate_offset(freq, offset, shift));
}

bool channel_panel(int number, Fields& f)
{
    ui::Panel p = create_panel(number, f);
    bool confirmed = ui::run_fields(p);

    f.freq = text(p, FREQ);
    f.offset = text(p, OFFSET);
    f.shift_select = p.fields[SHIFT].selection;
    f.ctcss_select = p.fields[CTCSS].selection;
    f.tsq_select = p.fields[TSQ].selection;
    f.enc_select = p.fields[ENC].selection;
    f.step_select = p.fields[STEP].selection;
    f.freq_select = channel::fine_select(tail(f.freq, 6), 5);
    f.offset_select = channel::fine_select(tail(f.offset, 5, 2), 5);
    return confirmed;
}

void edit_channel(channel::Document& d, int number)
{
    if (number < 0 || number >= channel::CHANNELS) return;
    auto& record = d.channels[static_cast<std::size_t>(number)];
    channel::Fields f;  // the start values
    channel::split_channel(record, f);
    if (!channel_panel(number, f)) return;
    try {
        record = channel::merge_channel(number, f);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    d.is_saved = false;
}

}  // namespace dialogs
