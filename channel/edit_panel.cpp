/*
 * Lets the user edit one channel in a dialog. edit_channel splits the record into Fields,
 * channel_panel shows them, and the record is built again from the fields only after a
 * confirmation. In channel_panel a loop hands the focused item to run_item, which gives back a
 * key: Enter and Esc end the loop, F1 opens help, and next_focus turns other keys into the next
 * focus. While the dialog is open the widgets in Panel hold the user's state, and the checks read
 * it from there.
 */
#include "channel/edit_panel.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "channel/frequency.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/screen.h"
#include "ui/widgets.h"

namespace channel {

namespace {

constexpr int DIALOG_ROW = 12, DIALOG_COL = 7, DIALOG_H = 11, DIALOG_W = 65;
constexpr int HINT_ROW = 24;
constexpr const char* HINT = " |F1| Help  |Tab| Next Field  |Shift-Tab| Previous Field";

// The items in focus order.
enum Item : int { FREQ = 1, OFFSET, SHIFT, CTCSS, TSQ, ENC, STEP, OK, CANCEL, HELP };
constexpr int ITEMS = HELP;

// The keys that end every item; the Alt keys jump to items 1..7.
const std::array<ui::Key, 12> critical_keys = {
    ui::key::F1,       ui::key::ENTER,     ui::key::ESC,       ui::key::TAB,
    ui::key::SHIFT_TAB, ui::alt_key('f'),  ui::alt_key('o'),   ui::alt_key('s'),
    ui::alt_key('c'),  ui::alt_key('t'),   ui::alt_key('e'),   ui::alt_key('p'),
};
// next_focus returns the index here plus 1, so the order must follow Item from FREQ to STEP: Alt-S
// at index 2 gives SHIFT, 3.
const std::array<ui::Key, 7> item_keys = {
    ui::alt_key('f'), ui::alt_key('o'), ui::alt_key('s'), ui::alt_key('c'),
    ui::alt_key('t'), ui::alt_key('e'), ui::alt_key('p'),
};

// "00", "25", "50", "75" give 1..4; anything else 5.
int fine_select(std::string_view two)
{
    for (std::size_t i = 0; i < fine_digits.size(); ++i)
        if (two == fine_digits[i]) return static_cast<int>(i) + 1;
    return 5;
}

std::string_view tail(std::string_view s, std::size_t pos, std::size_t n = std::string_view::npos)
{
    // substr throws when pos lies beyond the end. A text too short for its fine digits gives an
    // empty view instead, which fine_select turns into 5.
    return pos < s.size() ? s.substr(pos, n) : std::string_view{};
}

// A tone list opens with its selection on its last row when it lies beyond
// the first four.
int first_shown(int select) { return select > 4 ? select - 3 : 1; }

std::string_view tone_item(int i) { return tone_list[static_cast<std::size_t>(i)]; }

// The items of the open dialog.
struct Panel {
    ui::Dialog d;
    ui::StringField freq, offset;
    ui::RadioSet shift, ctcss, step;
    ui::ListBox tsq, enc;
    ui::Button ok, cancel, help;
};

void put_labels(const ui::Dialog& d)
{
    ui::put_dialog(d, 1, 1, "|F|requency:");
    ui::put_dialog(d, 2, 1, "|O|ffset:");
    ui::put_dialog(d, 4, 1, "|S|hift:");
    ui::put_dialog(d, 4, 11, "|C|TCSS:");
    ui::put_dialog(d, 1, 22, "|T|SQ:");
    ui::put_dialog(d, 6, 22, "|E|nc:");
    ui::put_dialog(d, 1, 35, "Ste|p|:");
}

std::vector<ui::RadioOption> rows_of(std::initializer_list<const char*> texts)
{
    std::vector<ui::RadioOption> options;
    int r = 1;
    for (const char* t : texts) options.push_back({r++, 1, t});
    return options;
}

Panel create_panel(int number, const Fields& f)
{
    Panel p;
    p.d = ui::create_dialog(DIALOG_ROW, DIALOG_COL, DIALOG_H, DIALOG_W,
                            ui::format("Channel Number: %3.3d", number),
                            std::vector<ui::Key>(critical_keys.begin(), critical_keys.end()));
    put_labels(p.d);
    p.freq = ui::create_string(p.d, 1, 12, 8, 8, f.freq);
    p.offset = ui::create_string(p.d, 2, 12, 7, 7, f.offset);
    p.shift = ui::create_radioset(p.d, 5, 2, 3, 8, rows_of({"|N|one", "|-|", "|+|"}), f.shift_select);
    p.ctcss = ui::create_radioset(p.d, 5, 12, 3, 8, rows_of({"|N|one", "|E|nc", "|T|SQ"}), f.ctcss_select);
    // Selections count from 1. Selection 20 opens the four-row list at 17, so that 17 to 20 show.
    p.tsq = ui::create_list(p.d, 1, 26, 4, 7, tone_item, static_cast<int>(tone_list.size()),
                            first_shown(f.tsq_select), f.tsq_select);
    p.enc = ui::create_list(p.d, 6, 26, 4, 7, tone_item, static_cast<int>(tone_list.size()),
                            first_shown(f.enc_select), f.enc_select);
    p.step = ui::create_radioset(p.d, 1, 40, 8, 10,
                                 rows_of({"5.0", "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0"}),
                                 f.step_select);
    p.ok = ui::create_button(p.d, 2, 52, "OK|<ENTER>|");
    p.cancel = ui::create_button(p.d, 4, 52, "Cancel|<ESC>|");
    p.help = ui::create_button(p.d, 6, 52, "Help|<F1>|");
    return p;
}

// Runs a text field until it is left with a text that passes check (which
// gives the normalised text), or with F1, Esc or the field's own Alt key.
template <typename Check>
ui::Key run_checked_field(Panel& p, ui::StringField& field, ui::Key own_key, Check check)
{
    // Enter, Tab and the other items' Alt keys leave the field only with a text that passes. Esc
    // must get out with any text, and after F1 or the field's own key the focus is still here, so
    // these three need no check.
    for (;;) {
        ui::Key k = ui::dialog_string(p.d, field);
        if (k == ui::key::F1 || k == ui::key::ESC || k == own_key) return k;
        std::string formatted;
        if (!check(formatted)) continue;
        field.text = formatted;
        ui::put_string(field, false);
        return k;
    }
}

// Runs the focused item until it gives a key for the dialog.
ui::Key run_item(Panel& p, int focus)
{
    switch (focus) {
    case FREQ:
        return run_checked_field(p, p.freq, ui::alt_key('f'), [&](std::string& out) {
            return validate_frequency(p.freq.text, p.offset.text, p.shift.selection, out);
        });
    case OFFSET:
        return run_checked_field(p, p.offset, ui::alt_key('o'), [&](std::string& out) {
            return validate_offset(p.freq.text, p.offset.text, p.shift.selection, out);
        });
    case SHIFT:
        // A new shift must go with the offset; its normalised text is not kept.
        for (;;) {
            // A shift can turn a good pair bad: 402.0000 with 05.0000 passes at shift 1, but minus
            // gives 397.0000, below the band. The user stays in this item until he picks another
            // shift or cancels.
            ui::Key k = ui::dialog_radioset(p.d, p.shift);
            if (k == ui::key::F1 || k == ui::key::ESC) return k;
            std::string unused;
            if (validate_offset(p.freq.text, p.offset.text, p.shift.selection, unused)) return k;
        }
    case CTCSS: return ui::dialog_radioset(p.d, p.ctcss);
    case TSQ: return ui::dialog_list(p.d, p.tsq);
    case ENC: return ui::dialog_list(p.d, p.enc);
    case STEP: return ui::dialog_radioset(p.d, p.step);
    default: break;
    }
    // A pushed button acts as its key.
    static constexpr ui::Key pushed[] = {ui::key::ENTER, ui::key::ESC, ui::key::F1};
    ui::Button& b = focus == OK ? p.ok : focus == CANCEL ? p.cancel : p.help;
    ui::Key k = ui::dialog_button(p.d, b);
    // OK, CANCEL and HELP follow each other in Item in the order of pushed: CANCEL (9) minus OK
    // (8) is index 1, Esc. The loop in channel_panel then treats a pushed button and its key
    // alike.
    return k == ui::key::SPACE ? pushed[focus - OK] : k;
}

// The focus after key k on item focus; 0 when the key ends the dialog.
int next_focus(int focus, ui::Key k)
{
    // Tab on HELP (10) gives 10 % 10 + 1, so it goes round to FREQ.
    if (k == ui::key::TAB) return focus % ITEMS + 1;
    if (k == ui::key::SHIFT_TAB) return focus == 1 ? ITEMS : focus - 1;
    for (std::size_t i = 0; i < item_keys.size(); ++i)
        if (k == item_keys[i]) return static_cast<int>(i) + 1;
    // Among the buttons the arrows go in a circle: Up or Left leads from HELP to CANCEL to OK and
    // back to HELP, Down or Right the other way.
    if (ui::is_up(k) || ui::is_left(k)) return focus == CANCEL || focus == HELP ? focus - 1 : HELP;
    if (ui::is_down(k) || ui::is_right(k)) return focus == HELP ? OK : focus + 1;
    return focus;
}

}  // namespace

int channel_panel(int number, Fields& f)
{
    ui::SavedArea hint_row = ui::get_screen(HINT_ROW, 0, 1, ui::COLS);
    ui::put_area(HINT_ROW, 0, 1, ui::COLS, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
    ui::put_text(HINT_ROW, 0, HINT, ui::role(ui::MENU_TEXT), ui::role(ui::MENU_BOLD));

    Panel p = create_panel(number, f);
    int focus = FREQ;
    ui::Key end = 0;
    while (!end) {
        ui::Key k = run_item(p, focus);
        if (k == ui::key::ENTER || k == ui::key::ESC) end = k;
        else if (k == ui::key::F1) ui::help_system("CHANNEL_EDIT");
        else focus = next_focus(focus, k);
    }

    ui::put_screen(hint_row);
    ui::remove_dialog(p.d);

    // The fields are written back after Esc as well, so a caller that must keep its old values has
    // to pass a copy and look at the result, as edit_channel does.
    f.freq = p.freq.text;
    f.offset = p.offset.text;
    f.shift_select = p.shift.selection;
    f.ctcss_select = p.ctcss.selection;
    f.tsq_select = p.tsq.select;
    f.enc_select = p.enc.select;
    f.step_select = p.step.selection;
    // merge_channel takes the last two digits from these selections, not from the text, so they
    // must follow it: 450.1250 has 50 at positions 6 and 7, selection 3; 05.0000 has 00 at 5 and
    // 6, selection 1.
    f.freq_select = fine_select(tail(f.freq, 6));
    f.offset_select = fine_select(tail(f.offset, 5, 2));
    return end == ui::key::ENTER ? 1 : 0;
}

void edit_channel(int number)
{
    if (number < 0 || number >= CHANNELS) return;
    auto& record = channel_list[static_cast<std::size_t>(number)];
    Fields f;  // the start values
    // Blank columns leave the start values alone, so these are what the dialog shows for a channel
    // not in use.
    split_channel(record, f);
    if (!channel_panel(number, f)) return;
    try {
        record = merge_channel(number, f);
    } catch (const std::bad_alloc&) {
        ui::tcua_assertfail("CHANNEL", __FILE__, __LINE__);
    }
    program::state.is_saved = 0;
}

}  // namespace channel
