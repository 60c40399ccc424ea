// The clock by which a transfer's front end tells how long the radio has
// been silent.
#pragma once

#include <functional>

namespace cloning {

// The clock, in milliseconds, by which a transfer dialog tells that the
// radio has been silent for long; tests set one of their own.
extern std::function<long()> transfer_clock;
// Puts the transfer clock back to the steady clock.
void reset_transfer_clock();

// How long the radio may be silent before the dialog gives advice.
constexpr long NO_ANSWER_MS = 5000;

}  // namespace cloning
