/*
 * Formats through a stack buffer with an exact-size second pass for long results, and wraps text
 * greedily, line feeds first, then blanks.
 */
#include "text/format.h"

#include <cstdarg>
#include <cstdio>

namespace text {

std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char buf[512];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    // The first pass returned the full length, so this one has room for everything; the extra byte
    // takes the terminating NUL and is cut off below. The arguments must be started afresh, being
    // used up.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    va_start(ap, fmt);
    std::vsnprintf(s.data(), s.size(), fmt, ap);
    va_end(ap);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    if (std::size_t lf = text.find('\n'); lf != std::string_view::npos) {
        lines = wrap_text(text.substr(0, lf), width);
        for (std::string& l : wrap_text(text.substr(lf + 1), width)) lines.push_back(std::move(l));
        return lines;
    }
    while (text.size() > width) {
        // A blank just past the line still counts: "abc def" at width 3 cuts at 3 and drops the
        // blank, giving "abc" and "def".
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
    }
    lines.emplace_back(text);
    return lines;
}

}  // namespace text
