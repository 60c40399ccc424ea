// The name a mistyped word was meant to be, for "did you mean" hints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The name of names nearest to word: the only one that begins with it (a
// word of two letters or more), else the first one at most two edits away
// (an insertion, a deletion, a replacement, or a swap of neighbours) and
// nearer than its own length; "" when none is near.
std::string nearest_name(std::string_view word, const std::vector<std::string_view>& names);

// The option of options nearest to a mistyped one ("--verfy": "--verify"),
// the dashes left out of the comparison; "" when none is near.
std::string nearest_option(std::string_view word, const std::vector<std::string_view>& options);

}  // namespace cli
