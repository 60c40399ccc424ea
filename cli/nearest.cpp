/*
 * Finds the name a mistyped word was meant to be, by unique prefix first and by edit distance
 * after that. nearest_option drops the leading dashes on both sides, lets nearest_name choose
 * among the bare names, then maps its choice back to the full option.
 */
#include "cli/nearest.h"

#include <algorithm>

namespace cli {

namespace {

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b)
{
    // d[i][j] is the distance between the first i characters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string_view without_dashes(std::string_view w)
{
    // A word of dashes alone gives npos, which min cuts to the length, leaving an empty view.
    w.remove_prefix(std::min(w.find_first_not_of('-'), w.size()));
    return w;
}

}  // namespace

std::string nearest_name(std::string_view word, const std::vector<std::string_view>& names)
{
    std::string best;
    int starting = 0;  // names that begin with the word
    for (std::string_view n : names)
        if (word.size() >= 2 && n.starts_with(word) && ++starting == 1) best = n;
    if (starting == 1) return best;
    // After two or more prefix matches best still holds the first of them.
    best.clear();
    std::size_t best_d = 3;  // at most two edits away
    for (std::string_view n : names) {
        std::size_t d = edit_distance(word, n);
        // A tie keeps the earlier name. A name that would be wholly retyped is refused: "x"
        // against "a" has distance 1, not below length 1.
        if (d < best_d && d < n.size()) {
            best_d = d;
            best = n;
        }
    }
    return best;
}

std::string nearest_option(std::string_view word, const std::vector<std::string_view>& options)
{
    std::vector<std::string_view> bare;
    for (std::string_view o : options) bare.push_back(without_dashes(o));
    std::string near = nearest_name(without_dashes(word), bare);
    if (near.empty()) return "";
    for (std::string_view o : options)
        if (without_dashes(o) == near) return std::string(o);
    return "";
}

}  // namespace cli
