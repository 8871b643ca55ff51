/*
 * clock.h - time for the serial library's waits and pacing.
 */
#pragma once

#include <cstdint>

namespace tvk {

// Milliseconds on a monotonic clock (since an arbitrary start; never jumps).
std::uint64_t tickMs();
// Sleeps the calling thread for ms milliseconds (0 yields).
void sleepMs(unsigned int ms);

}  // namespace tvk
