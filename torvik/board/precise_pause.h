// precise_pause.h - pauses that end on a deadline of the monotonic clock.
//
// A plain sleep of 1 ms overshoots by a few tenths of a millisecond, which
// makes a download paced by 1 ms per character a quarter slower than asked.
// waitUntil() sleeps to just before the deadline and then yields until it.
#pragma once

#include <chrono>

namespace precise_pause {

using Clock = std::chrono::steady_clock;

void waitUntil(Clock::time_point deadline);

inline void waitFrom(Clock::time_point start, int delayMs) {
    if (delayMs > 0)
        waitUntil(start + std::chrono::milliseconds(delayMs));
}

}  // namespace precise_pause
