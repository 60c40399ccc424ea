/*
 * Gives monotonic milliseconds: only the difference between two readings means anything.
 */
#include "clone/clock.h"

#include <chrono>

namespace cloning {

long steady_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace cloning
