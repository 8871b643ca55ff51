/*
 * locks.cpp - the ring lock and the text lock, with waits bounded at 100 ms.
 */
#include <chrono>

#include "link.h"

namespace sarn {

// Both locks live until the process ends (never destroyed), so a receive
// thread still running while the process exits always finds them.
std::timed_mutex& ringLock() {
    static std::timed_mutex& lock = *new std::timed_mutex;
    return lock;
}

std::timed_mutex& textLock() {
    static std::timed_mutex& lock = *new std::timed_mutex;
    return lock;
}

BoundedLock::BoundedLock(std::timed_mutex& mutex) : mutex_(mutex), owns_(mutex.try_lock()) {
    // The deadline is on the system clock on purpose: that form maps onto
    // pthread_mutex_timedlock, which ThreadSanitizer understands; the steady
    // clock form (pthread_mutex_clocklock) is invisible to it and would make
    // every unlock look like an error. A clock step can only shorten or
    // stretch one bounded wait.
    if (!owns_)
        owns_ = mutex.try_lock_until(std::chrono::system_clock::now() +
                                     std::chrono::milliseconds(kLockWaitMs));
}

BoundedLock::~BoundedLock() {
    if (owns_)
        mutex_.unlock();
}

}  // namespace sarn
