/*
 * Keeps the picture of the screen and the cursor in two globals and draws by changing them; a
 * terminal sees nothing until they are presented. Text and frames are built from put_cell and
 * put_area, which clip, so callers may pass places partly or wholly off the screen. A rectangle
 * can be read out and later written back, which is how something drawn on top is taken away again.
 */
#include "ui/screen.h"

#include <algorithm>

namespace ui {

Screen screen;
Cursor cursor;

void reset_screen()
{
    for (auto& row : screen) row.fill(Cell{});
    cursor = Cursor{};
}

void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr)
{
    if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return;
    screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = Cell{ch, attr};
}

void put_area(int row, int col, int h, int w, int what, std::uint8_t ch, std::uint8_t attr)
{
    // Clipping the bounds first avoids a test for each cell: row -1 with h 3 fills rows 0 and 1.
    for (int r = std::max(row, 0); r < std::min(row + h, ROWS); ++r)
        for (int c = std::max(col, 0); c < std::min(col + w, COLS); ++c) {
            Cell& cell = screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // The two bits work alone as well: AREA_ATTRS by itself recolours cells and leaves
            // their characters.
            if (what & AREA_CHARS) cell.ch = ch;
            if (what & AREA_ATTRS) cell.attr = attr;
        }
}

int put_text(int row, int col, std::string_view text, std::uint8_t normal, std::uint8_t highlight)
{
    bool marked = false;
    int n = 0;
    for (char c : text) {
        if (c == '|') {
            // A single '|' without a partner leaves the rest of the text highlighted; "|Y|es"
            // marks only the Y and covers 3 cells.
            marked = !marked;
            continue;
        }
        put_cell(row, col + n, static_cast<std::uint8_t>(c), marked ? highlight : normal);
        ++n;
    }
    // Characters that put_cell clipped are counted too, so this is the width of the text, not what
    // fitted.
    return n;
}

int put_plain(int row, int col, std::string_view text, std::uint8_t attr)
{
    int n = 0;
    for (char c : text) put_cell(row, col + n++, static_cast<std::uint8_t>(c), attr);
    return n;
}

int text_length(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != '|'; }));
}

std::string plain_text(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != '|') s += c;
    return s;
}

void center_text(int row, int col, int w, std::string_view text, std::uint8_t attr)
{
    int len = static_cast<int>(text.size());
    // An odd spare cell goes to the right: 3 characters in 10 columns get 3 cells before and 4
    // after. Text wider than w sticks out on both sides.
    put_plain(row, col + (w - len) / 2, text, attr);
}

void put_box(int row, int col, int h, int w, int style, std::uint8_t attr)
{
    // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
    static constexpr std::uint8_t frames[3][8] = {
        {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
        {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
        {0xDA, 0xC4, 0xB7, 0xB3, 0xBA, 0xD4, 0xCD, 0xBC},
    };
    if (h < 2 || w < 2) return;
    // A style outside 1 to 3 takes the nearest one, so the table is never read past its ends.
    const auto& f = frames[std::clamp(style, 1, 3) - 1];
    int bottom = row + h - 1, right = col + w - 1;
    put_cell(row, col, f[0], attr);
    put_cell(row, right, f[2], attr);
    put_cell(bottom, col, f[5], attr);
    put_cell(bottom, right, f[7], attr);
    // The edges leave out the corners drawn above; with w or h of 2 their length is 0 and nothing
    // is filled.
    put_area(row, col + 1, 1, w - 2, AREA_CHARS | AREA_ATTRS, f[1], attr);
    put_area(bottom, col + 1, 1, w - 2, AREA_CHARS | AREA_ATTRS, f[6], attr);
    put_area(row + 1, col, h - 2, 1, AREA_CHARS | AREA_ATTRS, f[3], attr);
    put_area(row + 1, right, h - 2, 1, AREA_CHARS | AREA_ATTRS, f[4], attr);
}

SavedArea get_screen(int row, int col, int h, int w)
{
    SavedArea a{row, col, h, w, {}};
    a.cells.reserve(static_cast<std::size_t>(std::max(h, 0) * std::max(w, 0)));
    // Cells off the screen are stored as blanks, so that the list keeps h * w entries, row by row,
    // as put_screen expects.
    for (int r = row; r < row + h; ++r)
        for (int c = col; c < col + w; ++c)
            a.cells.push_back((r >= 0 && r < ROWS && c >= 0 && c < COLS)
                                  ? screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                                  : Cell{});
    return a;
}

void put_screen(const SavedArea& a)
{
    std::size_t i = 0;
    // i moves on for clipped cells too, or the rest of the area would come back shifted.
    for (int r = a.row; r < a.row + a.h; ++r)
        for (int c = a.col; c < a.col + a.w; ++c, ++i)
            if (i < a.cells.size()) put_cell(r, c, a.cells[i].ch, a.cells[i].attr);
}

std::string row_text(int row, int col, int w)
{
    std::string s;
    if (row < 0 || row >= ROWS) return s;
    // Only columns on the screen are read, so the string can be shorter than w.
    for (int c = std::max(col, 0); c < std::min(col + w, COLS); ++c)
        s += static_cast<char>(screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].ch);
    return s;
}

std::uint16_t my_getcursor() { return cursor.shape; }

void my_setcursor(std::uint16_t shape) { cursor.shape = shape; }

void move_cursor(int row, int col)
{
    cursor.row = row;
    cursor.col = col;
}

}  // namespace ui
