// precise_pause.cpp - deadline pauses: sleep most of the way, then yield.
#include "precise_pause.h"

#include <thread>

namespace precise_pause {

void waitUntil(Clock::time_point deadline) {
    // The sleep's usual overshoot stays inside this margin.
    constexpr auto kSpinMargin = std::chrono::microseconds(600);
    const auto now = Clock::now();
    if (deadline - now > kSpinMargin)
        std::this_thread::sleep_until(deadline - kSpinMargin);
    while (Clock::now() < deadline)
        std::this_thread::yield();
}

}  // namespace precise_pause
