/*
 * staging.cpp - the staging buffer: received bytes waiting for the splitter,
 * and the drain and flush steps the protocol waits use.
 */
#include <cstring>

#include "link.h"
#include "receive_path.h"

namespace sarn {
namespace {

constexpr std::size_t kDrainBlock = 1000;

unsigned char staging[kStagingSize];
std::size_t stagingCount = 0;  // invariant: stagingCount <= kStagingSize

}  // namespace

// Bytes beyond the free room are dropped: with 10 bytes free and 25 given, only the first 10 are
// kept.
void stagingAppendLocked(const unsigned char* bytes, std::size_t count) {
    std::size_t room = kStagingSize - stagingCount;
    std::size_t n = count < room ? count : room;
    std::memcpy(staging + stagingCount, bytes, n);
    stagingCount += n;
}

void stagingClearLocked() {
    stagingCount = 0;
}

// Without a text or hex window, the staged bytes stay where they are for a later flush. After a
// split, all of them count as consumed.
void flushStagingLocked() {
    if (stagingCount == 0 || (textWindow() == 0 && hexMsgWindow() == 0))
        return;
    splitLocked(staging, stagingCount);
    stagingCount = 0;
}

void flushStaging() {
    if (readerHold())
        return;
    BoundedLock lock(textLock());
    if (lock.owns())
        flushStagingLocked();
}

// A block is appended only whole, and only while the text lock is held. Otherwise it is dropped,
// but the loop keeps going until ringTake finds nothing.
void drainRingToStaging() {
    unsigned char block[kDrainBlock];
    while (std::size_t n = ringTake(block, sizeof block)) {
        BoundedLock lock(textLock());
        if (lock.owns() && stagingCount + n <= kStagingSize)
            stagingAppendLocked(block, n);
    }
}

void resetReceiveBuffers() {
    ringClear();
    BoundedLock lock(textLock());
    if (!lock.owns())
        return;
    stagingCount = 0;
    resetSplitterLocked();
}

}  // namespace sarn
