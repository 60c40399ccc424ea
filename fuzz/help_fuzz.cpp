// A hostile help file: the first line is the context, the rest the file
// (and the globals). Nothing may crash, links stay inside their row, and a
// search mark lies inside its line.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hypertext/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t nl = input.find('\n');
    std::string context = nl == std::string::npos ? input : input.substr(0, nl);
    // Input "a\nb" gives context "a" and file "b"; without a newline everything is context and the
    // help file is empty.
    std::istringstream file(nl == std::string::npos ? std::string() : input.substr(nl + 1));
    std::vector<std::string> lines = hypertext::read_help_lines(file);
    // The globals are parsed from the whole input, context line included, so the same bytes
    // exercise both parsers.
    std::istringstream glb(input);
    hypertext::HelpGlobals globals = hypertext::parse_help_globals(glb);

    hypertext::HelpTarget t = hypertext::split_help_target(context, "/h/TALVIR.R70", "/c/CUR.R70", "*");
    std::optional<hypertext::HelpChapter> ch = hypertext::find_chapter(lines, t.chapter);
    // When no chapter matches, the whole file is searched. found->line is an index into text,
    // which is not the same as one into lines once a chapter was found.
    const std::vector<std::string>& text = ch ? ch->lines : lines;
    std::optional<hypertext::HelpFound> found = hypertext::search_help_lines(text, t.search);
    if (found) {
        const std::string& line = text[static_cast<std::size_t>(found->line)];
        // The mark is half open and never empty: begin 3 with end 3 aborts, while an end equal to
        // the line's size is still inside.
        if (found->mark.begin >= found->mark.end || found->mark.end > line.size()) std::abort();
        int first = hypertext::first_shown_line(found->line, static_cast<int>(text.size()));
        // A first line past the found one would scroll the match off the top of the window.
        if (first < 0 || first > found->line) std::abort();
    }
    std::uint8_t attr = 0x17;
    for (const std::string& line : text) {
        if (line.size() > hypertext::HELP_LINE_MAX) std::abort();
        hypertext::HelpRow row = hypertext::render_help_line(line, attr, globals, found ? std::optional(found->mark) : std::nullopt);
        // A link may end exactly at the right edge: one of width 1 can start at HELP_WIDTH - 1,
        // but no further.
        for (const hypertext::HelpLink& k : row.links)
            if (k.col < 0 || k.width < 1 || k.col + k.width > hypertext::HELP_WIDTH) std::abort();
    }
    return 0;
}
