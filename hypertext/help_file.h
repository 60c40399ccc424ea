// The help file reader: contexts and link targets, chapters, the line codes
// of the text, links, globals and the search. Pure functions over strings
// and streams, so that the viewer, the tests and a fuzzer drive the same code.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen.h"

namespace hypertext {

// Limits of the help file format.
constexpr std::size_t HELP_NAME_MAX = 21;    // chapter names
constexpr std::size_t HELP_TITLE_MAX = 80;   // chapter titles
constexpr std::size_t HELP_SEARCH_MAX = 80;  // search texts
constexpr std::size_t HELP_LINE_MAX = 254;   // characters of a line
constexpr int HELP_WIDTH = 78;               // cells of a text row (viewer columns 1-78)
constexpr int HELP_PAGE = 21;                // text rows of the viewer

// A context or link target taken apart: file path, chapter and search text.
struct HelpTarget {
    std::string file;
    std::string chapter;
    std::string search;  // empty: no search
};

// Splits "[file^][chapter][%search]". A file part without directory takes the
// directory of help_path, without name or extension those of help_path.
// Without a file part current_file is used, without a chapter
// default_chapter ("*" at the first level, the current chapter deeper).
HelpTarget split_help_target(std::string_view context, std::string_view help_path,
                             std::string_view current_file, std::string_view default_chapter);

// The lines of a help file as the reader sees them: a CR before the line
// end dropped, a line longer than HELP_LINE_MAX read in pieces.
std::vector<std::string> read_help_lines(std::istream& in);

// The lines of the help file at path, read without ever waiting on it: a
// FIFO, a device or a directory is refused, as is a file past
// HELP_FILE_MAX bytes. False with reason set when it cannot be read.
constexpr std::size_t HELP_FILE_MAX = 16 * 1024 * 1024;
bool read_help_file(const std::string& path, std::vector<std::string>& lines, std::string& reason);

// True when line is the chapter line of name: form feed in the first column,
// the name exactly (case counted), then a blank or the line end.
bool is_chapter_line(std::string_view line, std::string_view name);

struct HelpChapter {
    std::string name;
    std::string title;               // empty when the chapter line has none
    std::vector<std::string> lines;  // up to the next form feed line
};

// The first chapter of that name in the file, or none.
std::optional<HelpChapter> find_chapter(const std::vector<std::string>& file, std::string_view name);

// Global texts by name (HELP.GLB).
using HelpGlobals = std::map<std::string, std::string, std::less<>>;

// Reads "name,type,value" lines; the last line of a name wins; a line
// without two commas is skipped.
HelpGlobals parse_help_globals(std::istream& in);
// HELP.GLB from the current directory; none when it is missing.
HelpGlobals read_help_globals();

// A link on a rendered row.
struct HelpLink {
    int col = 0;        // first cell, 0-based within the row
    int width = 0;      // cells it covers (at least 1)
    std::string target;
    char quick = 0;     // quick letter, upper case; 0 for none
};

// A rendered text row: HELP_WIDTH cells, blank after the text in the help
// text colour, and the links it shows.
struct HelpRow {
    std::array<ui::Cell, HELP_WIDTH> cells{};
    std::vector<HelpLink> links;
    bool cut = false;  // the text ran past the last cell
};

// A range of source characters to show in the search colour.
struct HelpMark {
    std::size_t begin = 0, end = 0;  // [begin, end) of the line's characters
};

// Renders one line. attr is the colour in force at its start and is left as
// the colour in force at its end.
HelpRow render_help_line(std::string_view line, std::uint8_t& attr, const HelpGlobals& globals,
                         std::optional<HelpMark> mark = std::nullopt);

// Where text occurs on a line (case ignored, link targets and caret codes
// skipped, never starting at a caret), as a range of its characters.
std::optional<HelpMark> find_in_help_line(std::string_view line, std::string_view text);

// The first line of a chapter that holds text, counting from 0.
struct HelpFound {
    int line = 0;
    HelpMark mark;
};
std::optional<HelpFound> search_help_lines(const std::vector<std::string>& lines, std::string_view text);

// The first line to show when a search found line s of a chapter of count
// lines.
int first_shown_line(int s, int count);

}  // namespace hypertext
