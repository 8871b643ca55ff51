/*
 * locks.cpp - the ring lock and the text lock, with waits bounded at 100 ms.
 */
#include <chrono>

#include "link.h"

namespace sarn {

std::timed_mutex& ringLock() {
    static std::timed_mutex lock;
    return lock;
}

std::timed_mutex& textLock() {
    static std::timed_mutex lock;
    return lock;
}

BoundedLock::BoundedLock(std::timed_mutex& mutex)
    : mutex_(mutex), owns_(mutex.try_lock_for(std::chrono::milliseconds(kLockWaitMs))) {}

BoundedLock::~BoundedLock() {
    if (owns_)
        mutex_.unlock();
}

}  // namespace sarn
