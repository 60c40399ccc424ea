#include "dialogs/changes_panel.h"

#include <optional>

#include "text/format.h"
#include "ui/colors.h"
#include "ui/field_loop.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace dialogs {

namespace {

// The dialog over the channel list: the list of differences, the question
// under it, the buttons at the bottom.
constexpr int PANEL_ROW = 1, PANEL_COL = 2, PANEL_H = 22, PANEL_W = 76;
constexpr int LIST_ROW = 3, LIST_H = 15, LIST_W = 72;
constexpr int QUESTION_ROW = 19, BUTTON_ROW = 20;

}  // namespace

std::string changes_question(int pages)
{
    return "Write " + text::counted(static_cast<std::size_t>(pages), "changed page", "changed pages") + "?";
}

bool changes_panel(const std::vector<std::string>& lines, int pages)
{
    std::string question = changes_question(pages);
    ui::Field yes = ui::push_button(BUTTON_ROW, 18, " |Y|es ", ui::key::ENTER);
    yes.key = ui::alt_key('y');
    ui::Field no = ui::push_button(BUTTON_ROW, 32, " |N|o ", ui::key::ESC);
    no.key = ui::alt_key('n');
    ui::Panel p{PANEL_ROW, PANEL_COL, PANEL_H, PANEL_W, "WRITE CHANGES",
                {{LIST_ROW - 1, 2, "How the radio differs from the table:"}},
                {ui::list_field(LIST_ROW, 2, LIST_H, LIST_W,
                                [&lines](int i) { return std::string_view(lines[static_cast<std::size_t>(i)]); },
                                static_cast<int>(lines.size()), 1, 1, 0),
                 yes, no, ui::help_button(BUTTON_ROW, 46)},
                "WRITE_CHANGES", true};
    // Y and N answer from any field, as in the questions' panels (the list
    // would take them to find a line): the answer is kept and the dialog
    // left.
    std::optional<bool> typed;
    p.fields[0].own_keys = {ui::char_key('y'), ui::char_key('Y'), ui::char_key('n'), ui::char_key('N')};
    for (ui::Field& f : p.fields)
        f.on_key = [&typed](ui::Panel&, ui::Key k) {
            bool y = k == ui::alt_key('y') || k == ui::char_key('y') || k == ui::char_key('Y');
            bool n = k == ui::alt_key('n') || k == ui::char_key('n') || k == ui::char_key('N');
            if (!y && !n) return false;
            typed = y;
            ui::replay_key(ui::key::ESC);
            return true;
        };
    p.opened = [&question](const ui::Dialog& d) {
        ui::center_text(d.win.row + QUESTION_ROW, d.win.col + 1, PANEL_W - 2, question, ui::role(ui::MENU_TEXT));
    };
    bool entered = ui::run_fields(p);
    return typed.value_or(entered);
}

}  // namespace dialogs
