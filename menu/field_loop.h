// The field loop that every settings dialog runs: radio sets, string fields
// and the OK, Cancel and Help buttons, visited with Tab and Shift-Tab. A
// dialog is its table of fields plus its few rules; the fields hold the
// copies it edits, and the dialog stores them only when the loop ends with
// Enter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/widgets.h"

namespace menu {

enum class FieldKind { RADIO, STRING, BUTTON };

struct Field {
    FieldKind kind = FieldKind::RADIO;
    int row = 0, col = 0, h = 0, w = 0;  // dialog position; a string field's w is the columns shown
    std::vector<ui::RadioOption> options;  // radio set
    int selection = 1;                     // radio set: the copy being edited
    std::size_t max = 0;                   // string field: most characters
    std::string text;                      // string field: the copy; button: its marked text
    ui::Key key = 0;                       // field key: makes the field current
    std::vector<ui::Key> option_keys;      // option i+1's key: chooses it and makes the set current
    ui::Key push = 0;                      // button: the key that pushing it stands for
    // String field: run when the field ends on any key but F1, Esc and its
    // own field key; false keeps the field current.
    std::function<bool(const std::string&)> check;
};

// A text drawn in the dialog (marked text, dialog position).
struct Label {
    int row = 0, col = 0;
    std::string_view text;
};

struct Panel {
    int row = 0, col = 0, h = 0, w = 0;
    std::string_view title;
    std::vector<Label> labels;
    std::vector<Field> fields;  // in Tab order
    std::string_view help;      // help context of F1 and the Help button
    // The arrow keys move among the buttons only (else among all fields).
    bool arrows_among_buttons = false;
};

// A radio set whose options stand in rows 1, 2, ... of column 1.
Field radio_field(int row, int col, int h, int w, std::vector<std::string_view> options, int selection,
                  ui::Key key = 0);
Field string_field(int row, int col, int width, std::size_t max, std::string text, ui::Key key,
                   std::function<bool(const std::string&)> check);
// "OK|<ENTER>|", "Cancel|<ESC>|" and "Help|<F1>|": their push stands for
// Enter, Esc and F1.
Field ok_button(int row, int col);
Field cancel_button(int row, int col);
Field help_button(int row, int col);

// Enter, Esc, F1, Tab, Shift-Tab, then the field and option keys in field
// order.
std::vector<ui::Key> critical_keys(const Panel& p);

// The hint of row 24 while a settings dialog is open.
inline constexpr std::string_view FIELD_HINT = " |F1| Help  |Tab| Next Field  |Shift-Tab| Previous Field";

// Draws the dialog, runs its fields from the first until Enter or Esc, and
// removes it again, row 24 put back. True when it ended with Enter.
bool run_fields(Panel& p);

}  // namespace menu
