/*
 * receive_thread.cpp - the thread that takes every byte from the port and
 * delivers it to the ring, the staging buffer and the splitter.
 *
 * Its one blocking point is SerialPort::waitForInput(), which a disconnect
 * ends through the port's wake-up; a device that hangs up leaves the thread
 * waiting for that wake-up only, never spinning.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "link.h"
#include "platform/winmsg.h"
#include "receive_path.h"

namespace sarn {
namespace {

// Never destroyed: a joinable std::thread destroyed at exit would abort the
// process; the library's own exit hook disconnects instead (connection.cpp).
std::thread& receiver = *new std::thread;
std::atomic<std::uint64_t> activity{0};
std::atomic<int> activityWaiters{0};
std::mutex activityMutex;
std::condition_variable activityArrived;

struct RawNotice {
    unsigned int window = 0;
    unsigned int message = 0;
};

// Ring lock held. The reader hold keeps the bytes in the ring for a wait, so
// this runs only without it: stage the chunk and run the splitter over the
// staging buffer (one text lock for both), then decide the raw notification,
// or discard the ring when nobody will read it.
RawNotice deliverBeyondRing(const unsigned char* chunk, std::size_t count) {
    {
        BoundedLock text(textLock());
        if (text.owns()) {
            stagingAppendLocked(chunk, count);
            flushStagingLocked();
        }
    }
    RawNotice notice{rawCharWindow(), rawCharMsgId()};
    if (notice.window == 0 || notice.message == 0) {
        ringDiscardLocked();
        notice = {};
    }
    return notice;
}

// A chunk that cannot get the ring lock within the bound is dropped whole.
// The raw notification goes out once the ring lock is released, so the
// woken client does not run into a lock still taken.
void deliverChunk(const unsigned char* chunk, std::size_t count) {
    RawNotice notice;
    {
        BoundedLock ring(ringLock());
        if (!ring.owns())
            return;
        ringAppendLocked(chunk, count);
        if (!readerHold())
            notice = deliverBeyondRing(chunk, count);
    }
    if (notice.window != 0)
        tvk::postMessage(notice.window, notice.message, 0, 0);
    signalReceiveActivity();
}

// Reads until the driver holds nothing more. The notifications of a burst
// (still one per chunk) wake the client once per kChunksPerWake chunks
// instead of once per chunk: a sleeping client costs a futex wake-up and two
// context switches each time, more than the read itself. 64 chunks are 5120
// bytes: more than a terminal's 4096-byte line buffer holds, so a burst
// mostly costs one wake-up, and well inside the ring's 16383. The last
// wake-up goes out as soon as the burst ends, so a lone byte is not delayed.
void readWhileDataHeld() {
    constexpr unsigned int kChunksPerWake = 64;
    tvk::PostBatch batch;
    unsigned char chunk[kChunkSize];
    unsigned int chunks = 0;
    while (std::size_t n = readPort(chunk, sizeof chunk)) {
        deliverChunk(chunk, n);
        if (++chunks % kChunksPerWake == 0)
            batch.flush();
    }
}

void receiveLoop() {
    {
        BoundedLock text(textLock());
        if (text.owns())
            stagingClearLocked();
    }
    while (isConnected()) {
        if (linkPort().waitForInput() == tvk::SerialPort::WaitResult::Data)
            readWhileDataHeld();
    }
}

}  // namespace

std::uint64_t receiveActivity() {
    return activity.load(std::memory_order_acquire);
}

// The waiter count lets a chunk without waiters skip the mutex and the
// notify; both sides use sequentially consistent order on the counter and
// the waiter count, so one of them always sees the other.
void signalReceiveActivity() {
    activity.fetch_add(1);
    if (activityWaiters.load() == 0)
        return;
    { std::lock_guard lock(activityMutex); }
    activityArrived.notify_all();
}

void awaitReceiveActivity(std::uint64_t seen, int maxMs) {
    std::unique_lock lock(activityMutex);
    activityWaiters.fetch_add(1);
    activityArrived.wait_for(lock, std::chrono::milliseconds(maxMs > 0 ? maxMs : 0),
                             [&] { return activity.load() != seen; });
    activityWaiters.fetch_sub(1);
}

bool spinForReceiveActivity(std::uint64_t seen, int maxMicros) {
    auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(maxMicros);
    do {
        if (activity.load(std::memory_order_acquire) != seen)
            return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool startReceiveThread() {
    try {
        receiver = std::thread(receiveLoop);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void stopReceiveThread() {
    linkPort().wake();
    if (receiver.joinable())
        receiver.join();
}

}  // namespace sarn
