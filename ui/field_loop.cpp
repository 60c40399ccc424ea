#include "ui/field_loop.h"

#include <optional>

#include "ui/key_hint.h"

#include <variant>

#include "ui/colors.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/terminal.h"
#include "ui/window.h"

namespace ui {

// A field of that kind at its dialog position.
static Field placed(FieldKind kind, int row, int col, int h, int w)
{
    Field f;
    f.kind = kind;
    f.row = row;
    f.col = col;
    f.h = h;
    f.w = w;
    return f;
}

Field radio_field(int row, int col, int h, int w, std::vector<std::string_view> options, int selection, Key key)
{
    Field f = placed(FieldKind::RADIO, row, col, h, w);
    for (std::size_t i = 0; i < options.size(); ++i)
        f.options.push_back({static_cast<int>(i) + 1, 1, std::string(options[i])});
    f.selection = selection;
    f.key = key;
    return f;
}

Field string_field(int row, int col, int width, std::size_t max, std::string text, Key key, Check check)
{
    Field f = placed(FieldKind::STRING, row, col, 1, width);
    f.max = max;
    f.text = std::move(text);
    f.key = key;
    f.check = std::move(check);
    return f;
}

Field list_field(int row, int col, int h, int w, std::function<std::string_view(int)> item, int count,
                 int first, int selection, Key key)
{
    Field f = placed(FieldKind::LIST, row, col, h, w);
    f.item = std::move(item);
    f.count = count;
    f.first = first;
    f.selection = selection;
    f.key = key;
    return f;
}

Field push_button(int row, int col, std::string_view text, Key push)
{
    Field f = placed(FieldKind::BUTTON, row, col, 0, 0);
    f.text = std::string(text);
    f.push = push;
    return f;
}

Field ok_button(int row, int col) { return push_button(row, col, "OK|<ENTER>|", key::ENTER); }
Field cancel_button(int row, int col) { return push_button(row, col, "Cancel|<ESC>|", key::ESC); }
Field help_button(int row, int col) { return push_button(row, col, "Help|<F1>|", key::F1); }

Field own_field(std::function<Key(const Dialog& d)> run, std::function<Area()> area)
{
    Field f;
    f.kind = FieldKind::OWN;
    f.run = std::move(run);
    f.area = std::move(area);
    return f;
}

Field action_button(int row, int col, std::string_view text, Key key, std::function<void(Panel& p)> action)
{
    Field f = push_button(row, col, text, 0);
    f.key = key;
    f.tab_stop = false;
    f.action = std::move(action);
    return f;
}

std::vector<Key> critical_keys(const Panel& p)
{
    std::vector<Key> keys = {key::ENTER, key::ESC, key::F1, key::TAB, key::SHIFT_TAB};
    for (const Field& f : p.fields) {
        if (f.key) keys.push_back(f.key);
        for (Key k : f.option_keys) keys.push_back(k);
    }
    return keys;
}

namespace {

// An OWN field's widget is the dialog's: the loop knows only where it lies.
struct Kept {
    std::function<Area()> area;
};
Area area_of(const Kept& k) { return k.area(); }

using Widget = std::variant<RadioSet, StringField, ListBox, Button, Kept>;

Widget create_field(const Dialog& d, const Field& f)
{
    switch (f.kind) {
    case FieldKind::RADIO: return create_radioset(d, f.row, f.col, f.h, f.w, f.options, f.selection);
    case FieldKind::STRING: return create_string(d, f.row, f.col, f.w, f.max, f.text);
    case FieldKind::LIST: return create_list(d, f.row, f.col, f.h, f.w, f.item, f.count, f.first, f.selection);
    case FieldKind::OWN: return Kept{f.area};
    case FieldKind::BUTTON: break;
    }
    return create_button(d, f.row, f.col, f.text);
}

// Copies what the user has done in the widget into its field.
void keep_value(Field& f, const Widget& w)
{
    if (auto* rs = std::get_if<RadioSet>(&w)) f.selection = rs->selection;
    if (auto* s = std::get_if<StringField>(&w)) f.text = s->text;
    if (auto* l = std::get_if<ListBox>(&w)) {
        f.first = l->start;
        f.selection = l->select;
    }
}

// Runs the widget once and gives the key that ended it, a button's push
// turned into the key it stands for.
Key run_widget(const Dialog& d, const Field& f, Widget& w)
{
    switch (f.kind) {
    case FieldKind::RADIO: return dialog_radioset(d, std::get<RadioSet>(w));
    case FieldKind::STRING: return dialog_string(d, std::get<StringField>(w));
    case FieldKind::LIST: return dialog_list(d, std::get<ListBox>(w));
    case FieldKind::OWN: return f.run(d);
    case FieldKind::BUTTON: break;
    }
    Key k = dialog_button(d, std::get<Button>(w));
    return k == key::SPACE ? f.push : k;
}

Area widget_area(const Widget& w)
{
    return std::visit([](const auto& item) { return area_of(item); }, w);
}

// The field a click landed on, or the wheel turned over one that takes it;
// -1 for none.
int clicked_field(const Panel& p, const std::vector<Widget>& widgets, const Key& k)
{
    std::vector<Area> areas;
    for (std::size_t i = 0; i < widgets.size(); ++i) areas.push_back(widget_area(widgets[i]));
    int j = clicked_area(k, areas);
    if (wheel_turn(k))
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const Area& a = areas[i];
            if (p.fields[i].takes_wheel && mouse_in(k, a.row, a.col, a.h, a.w)) j = static_cast<int>(i);
        }
    return j;
}

// F1 and Esc leave every field unchecked; a string field's own key, too,
// since it keeps the field current with its text as typed.
bool passes_unchecked(const Field& f, Key k)
{
    return k == key::F1 || k == key::ESC || (f.kind == FieldKind::STRING && k == f.key);
}

// Runs field i until it is left: a field with a check stays current until
// the check passes or the key is one that passes unchecked. A string field
// that passes takes the text the check gives. A mouse event that lands on
// no other field does not leave it.
Key run_field(const Dialog& d, Panel& p, std::size_t i, std::vector<Widget>& widgets)
{
    Field& f = p.fields[i];
    Widget& w = widgets[i];
    for (;;) {
        Key k = run_widget(d, f, w);
        keep_value(f, w);
        if (k == key::MOUSE) {
            int j = clicked_field(p, widgets, k);
            if (j < 0 || j == static_cast<int>(i)) continue;
        }
        if (!f.check || passes_unchecked(f, k)) return k;
        std::optional<std::string> kept = f.check(p);
        if (!kept) continue;
        if (auto* s = std::get_if<StringField>(&w)) {
            s->text = f.text = *kept;
            put_string(*s, false);
        }
        return k;
    }
}

int step(int i, int delta, int n) { return ((i + delta) % n + n) % n; }

// The next Tab stop that way from cur (among the buttons only, when asked).
int next_stop(const Panel& p, int cur, int delta, bool buttons_only = false)
{
    int n = static_cast<int>(p.fields.size());
    int i = step(cur, delta, n);
    for (int tries = 0; tries < n; ++tries, i = step(i, delta, n)) {
        const Field& f = p.fields[static_cast<std::size_t>(i)];
        if (f.tab_stop && (!buttons_only || f.kind == FieldKind::BUTTON)) return i;
    }
    return cur;
}

// The field an arrow key moves to: the neighbour in Tab order, or the next
// button that way when the arrows move among the buttons only.
int arrow_target(const Panel& p, int cur, int delta) { return next_stop(p, cur, delta, p.arrows_among_buttons); }

// Draws again what the dialog shows of its fields' values, if anything.
void follow_values(const Dialog& d, const Panel& p)
{
    if (p.follow) p.follow(d, p);
}

// Runs a button's action, then lets the dialog show what it changed.
void run_action(const Dialog& d, Panel& p, std::size_t j)
{
    auto action = p.fields[j].action;  // the panel's fields may change under it
    action(p);
    follow_values(d, p);
}

}  // namespace

bool run_fields(Panel& p)
{
    const std::vector<Key> keys = critical_keys(p);
    Dialog d = create_dialog(p.row, p.col, p.h, p.w, p.title, keys);
    for (const Label& l : p.labels) put_dialog(d, l.row, l.col, l.text);
    // From here on each field holds what its widget shows (a string field's
    // text cut to its most characters), for the checks and for the caller.
    std::vector<Widget> widgets;
    for (Field& f : p.fields) {
        widgets.push_back(create_field(d, f));
        keep_value(f, widgets.back());
    }
    // What follows the fields' values is drawn again as a selection moves.
    for (std::size_t j = 0; j < widgets.size(); ++j) {
        if (auto* rs = std::get_if<RadioSet>(&widgets[j]))
            rs->moved = [&p, &d, j](int selection) {
                p.fields[j].selection = selection;
                follow_values(d, p);
            };
        if (auto* l = std::get_if<ListBox>(&widgets[j]))
            l->moved = [&p, &d, j](int first, int selection) {
                p.fields[j].first = first;
                p.fields[j].selection = selection;
                follow_values(d, p);
            };
    }
    follow_values(d, p);
    if (p.opened) p.opened(d);

    std::optional<KeyHint> hint(std::in_place, p.hint);

    int n = static_cast<int>(p.fields.size());
    int cur = 0;
    Key k = key::ESC;
    while (n > 0) {
        auto i = static_cast<std::size_t>(cur);
        d.keys = keys;
        d.keys.insert(d.keys.end(), p.fields[i].own_keys.begin(), p.fields[i].own_keys.end());
        k = run_field(d, p, i, widgets);
        if (auto on_key = p.fields[i].on_key; on_key && on_key(p, k)) continue;
        if (k == key::ENTER || k == key::ESC) break;
        if (k == key::TAB) cur = next_stop(p, cur, 1);
        else if (k == key::SHIFT_TAB) cur = next_stop(p, cur, -1);
        else if (k == key::F1) help_system(p.help);
        else if (is_up(k) || is_left(k)) cur = arrow_target(p, cur, -1);
        else if (is_down(k) || is_right(k)) cur = arrow_target(p, cur, 1);
        else if (k == key::MOUSE) {
            // A click on another field makes it current and is its first key;
            // on an action button it runs the action.
            int j = clicked_field(p, widgets, k);
            if (p.fields[static_cast<std::size_t>(j)].action) {
                run_action(d, p, static_cast<std::size_t>(j));
            } else {
                cur = j;
                replay_key(k);
            }
        } else {
            for (std::size_t j = 0; j < p.fields.size(); ++j) {
                Field& f = p.fields[j];
                if (f.key && k == f.key) {
                    if (f.action) run_action(d, p, j);
                    else cur = static_cast<int>(j);
                }
                for (std::size_t o = 0; o < f.option_keys.size(); ++o)
                    if (auto* rs = std::get_if<RadioSet>(&widgets[j]); rs && k == f.option_keys[o]) {
                        rs->selection = f.selection = static_cast<int>(o) + 1;
                        cur = static_cast<int>(j);
                        follow_values(d, p);
                    }
            }
        }
    }

    hint.reset();
    remove_dialog(d);
    return k == key::ENTER;
}

}  // namespace ui
