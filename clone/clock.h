// The clock by which a transfer's front end tells how long the radio has
// been silent.
#pragma once

#include <functional>

namespace cloning {

// A clock in milliseconds: the steady clock, or one a test turns. Each
// front end is handed the one it reads.
using Clock = std::function<long()>;

// The steady clock, in milliseconds.
long steady_ms();

// How long the radio may be silent before the dialog gives advice.
constexpr long NO_ANSWER_MS = 5000;

}  // namespace cloning
