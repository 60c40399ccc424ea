// The screen of record: 25 x 80 cells of a CP437 character and a PC
// attribute byte, exactly as in PC text memory. Everything draws here; the
// terminal backends only show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

constexpr int ROWS = 25;
constexpr int COLS = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

using Screen = std::array<std::array<Cell, COLS>, ROWS>;

// Cursor position and shape; shape CURSOR_HIDDEN hides it.
constexpr std::uint16_t CURSOR_NORMAL = 0x0607;
constexpr std::uint16_t CURSOR_HIDDEN = 0x2000;
struct Cursor {
    int row = 0;
    int col = 0;
    std::uint16_t shape = CURSOR_NORMAL;
    bool operator==(const Cursor&) const = default;
};

extern Screen screen;
extern Cursor cursor;

// Clears the screen of record and puts the cursor back to its start.
void reset_screen();

// Bits of put_area's what argument.
constexpr int AREA_CHARS = 1;
constexpr int AREA_ATTRS = 2;

// Writes one cell, clipped to the screen.
void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr);

// Fills a rectangle with a character and/or an attribute.
void put_area(int row, int col, int h, int w, int what, std::uint8_t ch, std::uint8_t attr);

// Writes marked text: each '|' toggles between the normal and the highlight
// attribute and is not drawn. Returns the number of cells written.
int put_text(int row, int col, std::string_view text, std::uint8_t normal, std::uint8_t highlight);

// Writes every character of text as it is, '|' included (file names,
// records, messages). Returns the number of cells written.
int put_plain(int row, int col, std::string_view text, std::uint8_t attr);

// Cells a marked text covers (its '|' markers not counted).
int text_length(std::string_view text);

// The text without its '|' markers.
std::string plain_text(std::string_view text);

// Writes plain text centred over columns col..col+w-1 of row.
void center_text(int row, int col, int w, std::string_view text, std::uint8_t attr);

// Frame styles: 1 single, 2 double, 3 single top and left with double right
// and bottom (dialogs).
void put_box(int row, int col, int h, int w, int style, std::uint8_t attr);

// A saved rectangle of the screen.
struct SavedArea {
    int row = 0, col = 0, h = 0, w = 0;
    std::vector<Cell> cells;
};
SavedArea get_screen(int row, int col, int h, int w);
void put_screen(const SavedArea& area);

// The characters of one row as a string of CP437 bytes, for tests and the
// help search.
std::string row_text(int row, int col = 0, int w = COLS);

// Cursor shape and position.
std::uint16_t my_getcursor();
void my_setcursor(std::uint16_t shape);
void move_cursor(int row, int col);

}  // namespace ui
