/*
 * clock.cpp - monotonic milliseconds and sleeping.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace tvk {

// Counts from the steady clock's own epoch, so only the difference between two calls carries
// meaning.
std::uint64_t tickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepMs(unsigned int ms) {
    // Zero only yields the time slice.
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tvk
