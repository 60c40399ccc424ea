#include "clone/clock.h"

#include <chrono>

namespace cloning {

namespace {

long steady_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::function<long()> transfer_clock = steady_ms;

void reset_transfer_clock() { transfer_clock = steady_ms; }

}  // namespace cloning
