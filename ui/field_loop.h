// The field loop that every dialog of fields runs: radio sets, string
// fields, lists and the OK, Cancel and Help buttons, visited with Tab and
// Shift-Tab, the arrow keys and the fields' own keys. A dialog is its table
// of fields plus its few rules; the fields hold the copies it edits, and the
// dialog stores them only when the loop ends with Enter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/widgets.h"

namespace ui {

// OWN: a field the dialog keeps and runs itself (its run and area below).
// The hint of row 24 while a dialog of fields is open.
inline constexpr std::string_view FIELD_HINT = " |F1| Help  |Tab| Next Field  |Shift-Tab| Previous Field";

enum class FieldKind { RADIO, STRING, LIST, BUTTON, OWN };

struct Panel;

// Run as a field is left, with every field's current value in the panel:
// the text the field keeps (a string field's normalised text), or nothing
// when the check fails, its error panel shown, and the field stays current.
// A radio set keeps its selection whatever text the check gives.
using Check = std::function<std::optional<std::string>(const Panel& p)>;

struct Field {
    FieldKind kind = FieldKind::RADIO;
    int row = 0, col = 0, h = 0, w = 0;  // dialog position; a string field's w is the columns shown
    std::vector<RadioOption> options;    // radio set
    int selection = 1;                   // radio set, list: the copy being edited
    int first = 1;                       // list: the first entry shown
    std::function<std::string_view(int)> item;  // list: text of entry i (0-based)
    int count = 0;                       // list: how many entries
    std::size_t max = 0;                 // string field: most characters
    std::string text;                    // string field: the copy; button: its marked text
    Key key = 0;                         // field key: makes the field current
    std::vector<Key> option_keys;        // option i+1's key: chooses it and makes the set current
    Key push = 0;                        // button: the key that pushing it stands for
    // Runs when the field ends on any key but F1 and Esc, and for a string
    // field but its own field key, which keep the text as typed.
    Check check;
    // False for a field that Tab, Shift-Tab and the arrows pass by.
    bool tab_stop = true;
    // A button that does something and leaves the dialog open: its field
    // key or a click on it runs this, and the current field stays current.
    std::function<void(Panel& p)> action = {};
    // Keys that end this field, beside the dialog's critical keys, while it
    // is current (a name field's Up and Down that go through a history).
    std::vector<Key> own_keys = {};
    // Runs on the key that ended the field (a button's push as the key it
    // stands for), before the loop acts on it: true when the dialog has
    // dealt with it and the field stays current.
    std::function<bool(Panel& p, Key k)> on_key = {};
    // The wheel turned over the field makes it current, as a click does.
    bool takes_wheel = false;
    // An OWN field: runs it until a key ends it, and tells where it lies.
    std::function<Key(const Dialog& d)> run = {};
    std::function<Area()> area = {};
};

// A text drawn in the dialog (marked text, dialog position).
struct Label {
    int row = 0, col = 0;
    std::string_view text;
};

struct Panel {
    int row = 0, col = 0, h = 0, w = 0;
    std::string title;
    std::vector<Label> labels;
    std::vector<Field> fields;  // in Tab order
    std::string_view help;      // help context of F1 and the Help button
    // The arrow keys move among the buttons only (else among all fields).
    bool arrows_among_buttons = false;
    // Draws what the dialog shows of its fields' values beside the fields
    // themselves: once the fields are drawn, and after every change of a
    // radio set's or a list's selection and every action.
    std::function<void(const Dialog& d, const Panel& p)> follow = {};
    // Runs once the dialog, its labels and its fields are drawn, before the
    // first field runs: a dialog with OWN fields sets them up here.
    std::function<void(const Dialog& d)> opened = {};
    // The hint of row 24 while the dialog is open; empty leaves row 24 as
    // it is.
    std::string_view hint = FIELD_HINT;
};

// A radio set whose options stand in rows 1, 2, ... of column 1.
Field radio_field(int row, int col, int h, int w, std::vector<std::string_view> options, int selection,
                  Key key = 0);
Field string_field(int row, int col, int width, std::size_t max, std::string text, Key key, Check check = {});
// A list of count entries, h rows shown from entry first.
Field list_field(int row, int col, int h, int w, std::function<std::string_view(int)> item, int count,
                 int first, int selection, Key key);
// "OK|<ENTER>|", "Cancel|<ESC>|" and "Help|<F1>|": their push stands for
// Enter, Esc and F1.
Field ok_button(int row, int col);
Field cancel_button(int row, int col);
Field help_button(int row, int col);
// A button with marked text whose push stands for the key push.
Field push_button(int row, int col, std::string_view text, Key push);
// A field the dialog keeps itself: run runs it, area tells where it lies.
Field own_field(std::function<Key(const Dialog& d)> run, std::function<Area()> area);
// A button with marked text whose key or click runs action; not a Tab stop.
Field action_button(int row, int col, std::string_view text, Key key, std::function<void(Panel& p)> action);

// Enter, Esc, F1, Tab and Shift-Tab, then the field and option keys in
// field order.
std::vector<Key> critical_keys(const Panel& p);


// Draws the dialog, runs its fields from the first until Enter or Esc, and
// removes it again, row 24 put back. True when it ended with Enter.
bool run_fields(Panel& p);

}  // namespace ui
