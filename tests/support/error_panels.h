// The texts of the ERROR panels a headless run waited on, read back from
// the kept screens: each panel's lines, trimmed, in order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/format.h"
#include "ui/headless_terminal.h"

namespace test {

inline std::string trimmed(const std::string& s)
{
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The lines of the ERROR panel on a screen; empty when it shows none.
inline std::vector<std::string> error_panel_lines(const ui::Screen& s)
{
    const std::string press = "<Press ANY key to continue>";
    for (int p = 0; p < ui::ROWS; ++p) {
        std::string row = ui::screen_row(s, p);
        std::size_t at = row.find(press);
        if (at == std::string::npos) continue;
        // The box's sides are the first marks either side of the prompt.
        int left = static_cast<int>(row.find_last_not_of(' ', at - 1));
        int right = static_cast<int>(row.find_first_not_of(' ', at + press.size()));
        auto side = [&](int r) { return s[static_cast<std::size_t>(r)][static_cast<std::size_t>(left)].ch; };
        int top = p;
        while (top > 0 && side(top - 1) == side(p)) --top;
        --top;  // the top border, with the title
        std::vector<std::string> lines;
        for (int r = top + 2; r <= p - 3; ++r) lines.push_back(trimmed(ui::screen_row(s, r, left + 1, right - left - 1)));
        return lines;
    }
    return {};
}

// The lines of every ERROR panel the program waited on.
inline std::vector<std::vector<std::string>> error_panels(const ui::HeadlessTerminal& term)
{
    std::vector<std::vector<std::string>> panels;
    for (const ui::Screen& s : term.waits)
        if (std::vector<std::string> lines = error_panel_lines(s); !lines.empty()) panels.push_back(lines);
    return panels;
}

// A message as an ERROR panel shows it: its lines 70 columns wide at most.
inline std::vector<std::string> panel_of(const std::string& message) { return text::wrap_text(message, 70); }

}  // namespace test
