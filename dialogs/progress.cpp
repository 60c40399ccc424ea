/*
 * Draws a progress box with a bar, a percentage and, when asked for, a page line, and can grow it
 * downwards to hold advice. The Progress from create_progress is passed to the later calls; it
 * holds the dialog and, while advice is up, the screen area beneath it. Callers turn a count into
 * a fraction and then draw it. remove_progress ends the sequence and takes down any advice first.
 */
#include "dialogs/progress.h"

#include <algorithm>
#include <cmath>

#include "text/format.h"
#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace dialogs {

namespace {

// Screen coordinates, unlike the dialog-relative texts: they must move together with the box
// created at row 8, column 20.
constexpr int BAR_ROW = 12, BAR_COL = 22, BAR_CELLS = 34;
constexpr std::uint8_t LIGHT_SHADE = 0xB0;

}  // namespace

Progress create_progress(const char* title, bool page_text)
{
    Progress p{ui::create_dialog(8, 20, 6, 38, title), std::nullopt};
    ui::put_dialog(p.panel, 3, 3, "Data Complete");
    if (page_text) ui::put_dialog(p.panel, 1, 3, "     Reading Page 000 ...     ");
    ui::put_dialog(p.panel, 3, 31, "  0%");
    ui::put_area(BAR_ROW, BAR_COL, 1, BAR_CELLS, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_HIGHLIGHT));
    ui::my_setcursor(ui::CURSOR_HIDDEN);
    return p;
}

void put_page(const Progress& p, const char* format, int count)
{
    ui::put_dialog(p.panel, 1, 3, text::format(format, count));
}

float progress_fraction(int done, int last)
{
    // Divides in double and rounds once to float. last must not be 0.
    return static_cast<float>(static_cast<double>(done) / last);
}

void put_fraction(const Progress& p, float percent)
{
    // The fraction is kept in single precision: 7/10 is a little below 0.7,
    // so it shows 69% and 23 cells.
    int cells = static_cast<int>(std::trunc(34.0 * percent));
    // Only characters are written, so the bar keeps its highlight colour. Cells are added and
    // never cleared: a smaller fraction later lowers the percentage but not the bar.
    if (cells > 0) ui::put_area(BAR_ROW, BAR_COL, 1, std::min(cells, BAR_CELLS), ui::AREA_CHARS, LIGHT_SHADE, 0);
    ui::put_dialog(p.panel, 3, 31, text::format("%3d%%", static_cast<int>(std::trunc(percent * 100.0))));
}

void put_advice(Progress& p, std::string_view text)
{
    // Earlier advice goes first, or its text would be saved below as part of the background.
    remove_advice(p);
    const ui::Window& w = p.panel.win;
    std::vector<std::string> lines = text::wrap_text(text, static_cast<std::size_t>(w.w - 4));
    // A blank row under the bar, the lines, then the frame's bottom.
    int first = w.row + w.h - 1, rows = 1 + static_cast<int>(lines.size());
    // The advice starts on the dialog's bottom frame row. With two lines of text, rows is 3: rows
    // 13 to 15 are filled and row 16 is the new bottom. The extra row and two columns saved take
    // in the shadow.
    p.advice = ui::get_screen(first, w.col, rows + 2, w.w + 2);
    std::uint8_t border = ui::role(ui::MENU_BORDER);
    ui::put_area(first, w.col + 1, rows, w.w - 2, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
    for (int r = first; r < first + rows; ++r) {
        ui::put_cell(r, w.col, 0xB3, border);
        ui::put_cell(r, w.col + w.w - 1, 0xBA, border);
    }
    int bottom = first + rows;
    ui::put_cell(bottom, w.col, 0xD4, border);
    ui::put_area(bottom, w.col + 1, 1, w.w - 2, ui::AREA_CHARS | ui::AREA_ATTRS, 0xCD, border);
    ui::put_cell(bottom, w.col + w.w - 1, 0xBC, border);
    ui::put_shadow(w.row, w.col, w.h + rows, w.w);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::put_plain(first + 1 + static_cast<int>(i), w.col + 2, lines[i], ui::role(ui::MENU_TEXT));
}

void remove_advice(Progress& p)
{
    if (p.advice) ui::put_screen(*p.advice);
    // Forgetting the saved area makes a second call harmless.
    p.advice.reset();
}

void remove_progress(Progress& p)
{
    // The saved advice area includes the dialog's bottom frame; restored after the dialog had
    // gone, it would leave that piece on the screen.
    remove_advice(p);
    ui::remove_dialog(p.panel);
}

}  // namespace dialogs
