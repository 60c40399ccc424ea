/*
 * Draws the modal boxes of the toolkit, each of which sizes itself or is placed on the screen,
 * then blocks until a key decides. The error and question panels wrap their text first and derive
 * the box from the widest line, then take the box away before returning. The fatal panel never
 * returns: it gives the terminal back and ends the process.
 */
#include "ui/panels.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/format.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/key_hint.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace ui {

namespace {

constexpr std::string_view PRESS_ANY_KEY = "<Press ANY key to continue>";

}  // namespace

void error_panel(std::string_view text)
{
    std::vector<std::string> lines = text::wrap_text(text, 70);
    // The box fits on the screen: a text longer than that (a very long path)
    // loses its middle lines on screen only.
    constexpr std::size_t LINES_MAX = ROWS - 8;
    if (lines.size() > LINES_MAX) {
        // Keeps the first and last lines and leaves one place for the dots. With LINES_MAX 17, the
        // first 8 and the last 8 stay, and "..." makes 17.
        lines.erase(lines.begin() + LINES_MAX / 2, lines.end() - (LINES_MAX - LINES_MAX / 2 - 1));
        lines.insert(lines.begin() + LINES_MAX / 2, "...");
    }
    // Starting from the prompt's length keeps the box wide enough for it when the text is short.
    int widest = static_cast<int>(PRESS_ANY_KEY.size());
    for (const auto& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
    int w = widest + 6;
    int h = static_cast<int>(lines.size()) + 6;
    // A tall box would centre above the screen's second row; it starts there at the highest.
    int row = std::max(1, (ROWS - h) / 2 - 1);
    int col = (COLS - w) / 2;
    // Remembered because the cursor is hidden while the box waits, and put back once the box is
    // gone.
    std::uint16_t shape = my_getcursor();
    KeyHint hint(ERROR_HINT);
    Window win = create_window(row, col, h, w, 2, role(ERROR_BORDER), role(ERROR_TEXT), "ERROR", true, true);
    for (std::size_t i = 0; i < lines.size(); ++i)
        center_text(row + 2 + static_cast<int>(i), col + 1, w - 2, lines[i], role(ERROR_TEXT));
    center_text(row + h - 2, col + 1, w - 2, PRESS_ANY_KEY, role(ERROR_TEXT));
    my_setcursor(CURSOR_HIDDEN);
    beep(100, 250);
    get_key();
    remove_window(win);
    my_setcursor(shape);
}

bool confirmation_panel(int row, std::string_view text, std::string_view help)
{
    std::vector<std::string> lines = text::wrap_text(text, 64);
    // The least width, so that both buttons fit under a short question: w is then at least 30,
    // with the buttons starting at columns 6 and 18.
    int widest = 24;
    for (const auto& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
    int w = widest + 6;
    int h = static_cast<int>(lines.size()) + 6;
    int col = (COLS - w) / 2;
    KeyHint hint(QUESTION_HINT);
    Dialog d = create_dialog(row, col, h, w, "", {key::ENTER, key::ESC, key::F1, key::TAB, key::SHIFT_TAB,
                                                   alt_key('y'), alt_key('n')});
    for (std::size_t i = 0; i < lines.size(); ++i)
        center_text(row + 2 + static_cast<int>(i), col + 1, w - 2, lines[i], role(MENU_TEXT));
    int brow = h - 2;
    Button yes = create_button(d, brow, w / 2 - 9, " |Y|es ");
    Button no = create_button(d, brow, w / 2 + 3, " |N|o ");
    // Yes has the focus at first, so Enter or Space pressed straight away answers yes.
    bool on_yes = true;
    bool answer = false;
    for (;;) {
        Key k = dialog_button(d, on_yes ? yes : no);
        if (k == key::MOUSE) {
            // A click on the other button pushes it; elsewhere it does nothing.
            int i = clicked_area(k, {area_of(yes), area_of(no)});
            if (i < 0) continue;
            // The index follows the order of the areas given above: 0 is Yes, 1 is No.
            answer = i == 0;
            break;
        }
        if (k == key::SPACE || k == key::ENTER) { answer = on_yes; break; }
        if (k == alt_key('y')) { answer = true; break; }
        if (k == alt_key('n') || k == key::ESC) { answer = false; break; }
        if (k == key::F1) {
            help_system(help.empty() ? "CONFIRM%" + std::string(text) : std::string(help));
            continue;
        }
        on_yes = !on_yes;  // Tab, Shift-Tab and the arrows move between the two
    }
    remove_dialog(d);
    return answer;
}

void tcua_assertfail(const char* library, const char* source, int line)
{
    std::string where = text::format("%s: %s line %d", library, source, line);
    // An exception from drawing or waiting is dropped here, so that the terminal is still restored
    // and the error still printed.
    try {
        Window win = create_window(9, 14, 7, 52, 2, role(ERROR_BORDER), role(ERROR_TEXT),
                                   "Unrecoverable Error", true, false);
        center_text(11, 15, 50, where, role(ERROR_TEXT));
        center_text(13, 15, 50, PRESS_ANY_KEY, role(ERROR_TEXT));
        get_key();
    } catch (...) {
    }
    // Comes before the print, so that the message lands on the user's ordinary screen and not on
    // the one the program was drawing.
    terminal().restore();
    std::fprintf(stderr, "Unrecoverable Error (%s)\n", where.c_str());
    std::exit(3);
}

}  // namespace ui
