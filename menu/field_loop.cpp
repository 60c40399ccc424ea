/*
 * Turns a panel's table of fields into live widgets and passes the keyboard from one to the next.
 * The widgets stand in a vector parallel to the panel's fields, so one index names both the
 * description and its widget. Each turn of the loop runs the current widget until a key ends it,
 * and that key then closes the dialog, opens help or picks the next current field. Edits live in
 * the widgets while the loop runs and are copied back into the panel at its end.
 */
#include "menu/field_loop.h"

#include <variant>

#include "ui/colors.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace menu {

Field radio_field(int row, int col, int h, int w, std::vector<std::string_view> options, int selection,
                  ui::Key key)
{
    Field f;
    f.kind = FieldKind::RADIO;
    f.row = row;
    f.col = col;
    f.h = h;
    f.w = w;
    for (std::size_t i = 0; i < options.size(); ++i)
        f.options.push_back({static_cast<int>(i) + 1, 1, std::string(options[i])});
    f.selection = selection;
    f.key = key;
    return f;
}

Field string_field(int row, int col, int width, std::size_t max, std::string text, ui::Key key,
                   std::function<bool(const std::string&)> check)
{
    Field f;
    f.kind = FieldKind::STRING;
    f.row = row;
    f.col = col;
    f.h = 1;
    f.w = width;
    f.max = max;
    f.text = std::move(text);
    f.key = key;
    f.check = std::move(check);
    return f;
}

// The key field stays 0, so no key jumps to a button; push is only what Space on the button is
// turned into.
static Field button(int row, int col, std::string_view text, ui::Key push)
{
    Field f;
    f.kind = FieldKind::BUTTON;
    f.row = row;
    f.col = col;
    f.text = std::string(text);
    f.push = push;
    return f;
}

Field ok_button(int row, int col) { return button(row, col, "OK|<ENTER>|", ui::key::ENTER); }
Field cancel_button(int row, int col) { return button(row, col, "Cancel|<ESC>|", ui::key::ESC); }
Field help_button(int row, int col) { return button(row, col, "Help|<F1>|", ui::key::F1); }

std::vector<ui::Key> critical_keys(const Panel& p)
{
    std::vector<ui::Key> keys = {ui::key::ENTER, ui::key::ESC, ui::key::F1, ui::key::TAB, ui::key::SHIFT_TAB};
    for (const Field& f : p.fields) {
        // A key of 0 means the field has none and must not get into the list.
        if (f.key) keys.push_back(f.key);
        for (ui::Key k : f.option_keys) keys.push_back(k);
    }
    return keys;
}

namespace {

using Widget = std::variant<ui::RadioSet, ui::StringField, ui::Button>;

// The alternative made here must match the field's kind: run_field takes it out with std::get by
// the same kind, which throws when they differ.
Widget create_field(const ui::Dialog& d, const Field& f)
{
    switch (f.kind) {
    case FieldKind::RADIO: return ui::create_radioset(d, f.row, f.col, f.h, f.w, f.options, f.selection);
    case FieldKind::STRING: return ui::create_string(d, f.row, f.col, f.w, f.max, f.text);
    case FieldKind::BUTTON: break;
    }
    return ui::create_button(d, f.row, f.col, f.text);
}

// Runs one field and gives the key that ended it, a button's push turned
// into the key it stands for. A string field with a check stays current
// until the check passes or the key is one that passes unchecked.
ui::Key run_field(const ui::Dialog& d, const Field& f, Widget& w)
{
    switch (f.kind) {
    case FieldKind::RADIO: return ui::dialog_radioset(d, std::get<ui::RadioSet>(w));
    case FieldKind::STRING: {
        ui::StringField& s = std::get<ui::StringField>(w);
        for (;;) {
            ui::Key k = ui::dialog_string(d, s);
            // The tests run left to right, so the check is called only when none of the exempt
            // keys matched and a check exists. Enter and Tab both go through it, so a bad text can
            // be left only by its exempt keys.
            if (k == ui::key::F1 || k == ui::key::ESC || k == f.key || !f.check || f.check(s.text)) return k;
        }
    }
    case FieldKind::BUTTON: break;
    }
    ui::Key k = ui::dialog_button(d, std::get<ui::Button>(w));
    return k == ui::key::SPACE ? f.push : k;
}

// The second remainder is needed because % keeps the sign in C++: step(0, -1, 5) gives -1, then 4.
// n must not be 0.
int step(int i, int delta, int n) { return ((i + delta) % n + n) % n; }

// The field an arrow key moves to: the neighbour in Tab order, or the next
// button that way when the arrows move among the buttons only.
int arrow_target(const Panel& p, int cur, int delta)
{
    int n = static_cast<int>(p.fields.size());
    int i = step(cur, delta, n);
    if (!p.arrows_among_buttons) return i;
    // Tries each field once, ending with cur itself. With five fields, buttons at 2 to 4, cur 4
    // and delta 1, it passes 0 and 1 and stops at 2.
    for (int tries = 0; tries < n; ++tries, i = step(i, delta, n))
        if (p.fields[static_cast<std::size_t>(i)].kind == FieldKind::BUTTON) return i;
    return cur;
}

}  // namespace

bool run_fields(Panel& p)
{
    ui::Dialog d = ui::create_dialog(p.row, p.col, p.h, p.w, p.title, critical_keys(p));
    for (const Label& l : p.labels) ui::put_dialog(d, l.row, l.col, l.text);
    std::vector<Widget> widgets;
    for (const Field& f : p.fields) widgets.push_back(create_field(d, f));

    ui::SavedArea row24 = ui::get_screen(24, 0, 1, 80);
    std::uint8_t t = ui::role(ui::MENU_TEXT);
    ui::put_area(24, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', t);
    ui::put_text(24, 0, FIELD_HINT, t, ui::role(ui::MENU_BOLD));

    int n = static_cast<int>(p.fields.size());
    int cur = 0;
    // A panel without fields never enters the loop, and this value makes it end as if cancelled.
    ui::Key k = ui::key::ESC;
    while (n > 0) {
        auto i = static_cast<std::size_t>(cur);
        k = run_field(d, p.fields[i], widgets[i]);
        if (k == ui::key::ENTER || k == ui::key::ESC) break;
        if (k == ui::key::TAB) cur = step(cur, 1, n);
        else if (k == ui::key::SHIFT_TAB) cur = step(cur, -1, n);
        else if (k == ui::key::F1) ui::help_system(p.help);
        else if (ui::is_up(k) || ui::is_left(k)) cur = arrow_target(p, cur, -1);
        else if (ui::is_down(k) || ui::is_right(k)) cur = arrow_target(p, cur, 1);
        else {
            // Field keys and option keys are looked up over the whole panel, so they work from
            // whichever field is current. An option key counts only if its field holds a radio
            // set; the third key of a set gives selection 3.
            for (std::size_t j = 0; j < p.fields.size(); ++j) {
                const Field& f = p.fields[j];
                if (f.key && k == f.key) cur = static_cast<int>(j);
                for (std::size_t o = 0; o < f.option_keys.size(); ++o)
                    if (auto* rs = std::get_if<ui::RadioSet>(&widgets[j]); rs && k == f.option_keys[o]) {
                        rs->selection = static_cast<int>(o) + 1;
                        cur = static_cast<int>(j);
                    }
            }
        }
    }

    ui::put_screen(row24);
    ui::remove_dialog(d);
    // The copies go back after Esc as well, so a caller must look at the result before it stores
    // anything from the panel.
    for (std::size_t i = 0; i < p.fields.size(); ++i) {
        if (auto* rs = std::get_if<ui::RadioSet>(&widgets[i])) p.fields[i].selection = rs->selection;
        if (auto* s = std::get_if<ui::StringField>(&widgets[i])) p.fields[i].text = s->text;
    }
    return k == ui::key::ENTER;
}

}  // namespace menu
