// The Sort dialog: which channels to sort and by what.
#pragma once

#include <optional>

#include "channel/organise.h"

namespace dialogs {

struct SortChoice {
    channel::Range range;
    channel::SortKey key = channel::SortKey::FREQUENCY;
};

// Offers the channels in use (in_use, their first to their last) and, when
// there is a mark, the marked channels, which it then proposes; the order
// is by frequency unless the user chooses another. The choice when the
// dialog ended with OK, else nothing.
std::optional<SortChoice> sort_panel(channel::Range in_use, std::optional<channel::Range> marked);

}  // namespace dialogs
