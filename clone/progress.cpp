/*
 * Draws a transfer's progress dialog. Creation lays out the panel and an empty bar, later calls
 * overwrite the page line, bar and percentage in place, and removal takes the panel down.
 */
#include "clone/progress.h"

#include <algorithm>
#include <cmath>

#include "ui/colors.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace cloning {

namespace {

// Screen coordinates, unlike the panel-relative texts: moving the dialog means moving the bar too.
constexpr int BAR_ROW = 12, BAR_COL = 22, BAR_CELLS = 34;
constexpr std::uint8_t LIGHT_SHADE = 0xB0;

}  // namespace

Progress create_progress(const char* title, bool page_text)
{
    Progress p{ui::create_dialog(8, 20, 6, 38, title)};
    ui::put_dialog(p.panel, 3, 3, "Data Complete");
    if (page_text) ui::put_dialog(p.panel, 1, 3, "     Reading Page 000 ...     ");
    ui::put_dialog(p.panel, 3, 31, "  0%");
    ui::put_area(BAR_ROW, BAR_COL, 1, BAR_CELLS, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_HIGHLIGHT));
    ui::my_setcursor(ui::CURSOR_HIDDEN);
    return p;
}

void put_page(const Progress& p, const char* format, int count)
{
    ui::put_dialog(p.panel, 1, 3, ui::format(format, count));
}

void put_percent(const Progress& p, int done, int last)
{
    // The fraction is kept in single precision: 7/10 is a little below 0.7,
    // so it shows 69% and 23 cells.
    float percent = static_cast<float>(static_cast<double>(done) / last);
    // Truncated, so the bar fills only at the end: 3 of 8 gives 12 cells and 37%. last must not be
    // 0.
    int cells = static_cast<int>(std::trunc(34.0 * percent));
    // Writes characters only, keeping the colours laid at creation. Cells are never cleared, so a
    // smaller fraction does not shorten the bar.
    if (cells > 0) ui::put_area(BAR_ROW, BAR_COL, 1, std::min(cells, BAR_CELLS), ui::AREA_CHARS, LIGHT_SHADE, 0);
    ui::put_dialog(p.panel, 3, 31, ui::format("%3d%%", static_cast<int>(std::trunc(percent * 100.0))));
}

void remove_progress(Progress& p) { ui::remove_dialog(p.panel); }

}  // namespace cloning
