// The Sort dialog: which channels to sort and by what.
#pragma once

#include <optional>

#include "channel/organise.h"

namespace channel {

struct SortChoice {
    Range range;
    SortKey key = SortKey::FREQUENCY;
};

// Offers the channels in use (in_use, their first to their last) and, when
// there is a mark, the marked channels, which it then proposes; the order
// is by frequency unless the user chooses another. The choice when the
// dialog ended with OK, else nothing.
std::optional<SortChoice> sort_panel(Range in_use, std::optional<Range> marked);

}  // namespace channel
