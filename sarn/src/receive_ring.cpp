/*
 * receive_ring.cpp - the receive ring: every received byte, in order, until
 * the client takes it (SarnGetRawCharBlock) or a wait consumes it.
 *
 * One slot always stays free, so equal indexes mean empty. The receive thread
 * writes under the ring lock; the level and pending checks read the indexes
 * without it and may be a byte out of date.
 */
#include <algorithm>
#include <atomic>
#include <cstring>

#include "link.h"
#include "receive_path.h"
#include "sarn.h"

namespace sarn {
namespace {

unsigned char ring[kRingSize];
// invariant: both indexes < kRingSize; read == write means empty
std::atomic<std::size_t> readIndex{0};
std::atomic<std::size_t> writeIndex{0};

std::size_t unread(std::size_t read, std::size_t write) {
    return (write + kRingSize - read) % kRingSize;
}

// Takes bytes; the ring lock must be held.
std::size_t takeLocked(unsigned char* buffer, std::size_t size) {
    std::size_t read = readIndex.load(std::memory_order_relaxed);
    std::size_t write = writeIndex.load(std::memory_order_acquire);
    std::size_t count = std::min(size, unread(read, write));
    std::size_t first = std::min(count, kRingSize - read);
    std::memcpy(buffer, ring + read, first);
    std::memcpy(buffer + first, ring, count - first);
    readIndex.store((read + count) % kRingSize, std::memory_order_release);
    return count;
}

}  // namespace

bool ringEmpty() {
    return readIndex.load(std::memory_order_acquire) == writeIndex.load(std::memory_order_acquire);
}

std::size_t ringLevel() {
    return unread(readIndex.load(std::memory_order_acquire),
                  writeIndex.load(std::memory_order_acquire));
}

std::size_t ringTake(unsigned char* buffer, std::size_t size) {
    // A client drains until it gets 0, so most calls find the ring empty:
    // they answer without the lock the receive thread writes under.
    if (!buffer || size == 0 || ringEmpty())
        return 0;
    BoundedLock lock(ringLock());
    return lock.owns() ? takeLocked(buffer, size) : 0;
}

void ringClear() {
    BoundedLock lock(ringLock());
    if (!lock.owns())
        return;
    readIndex.store(0, std::memory_order_release);
    writeIndex.store(0, std::memory_order_release);
}

void ringAppendLocked(const unsigned char* bytes, std::size_t count) {
    std::size_t write = writeIndex.load(std::memory_order_relaxed);
    std::size_t read = readIndex.load(std::memory_order_acquire);
    std::size_t room = (read + kRingSize - write - 1) % kRingSize;
    std::size_t n = std::min(count, room);  // the bytes beyond the room are dropped
    std::size_t first = std::min(n, kRingSize - write);
    std::memcpy(ring + write, bytes, first);
    std::memcpy(ring, bytes + first, n - first);
    writeIndex.store((write + n) % kRingSize, std::memory_order_release);
}

void ringDiscardLocked() {
    writeIndex.store(readIndex.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace sarn

extern "C" {

SARN_API int SarnGetRawCharBlock(unsigned char* buffer, unsigned int size) {
    return static_cast<int>(sarn::ringTake(buffer, size));
}

SARN_API int SarnInCharPending(void) {
    return sarn::ringEmpty() ? 0 : 1;
}

SARN_API int SarnInBufferLevel(void) {
    return static_cast<int>(sarn::ringLevel());
}

}  // extern "C"
