/*
 * receive_thread.cpp - the thread that takes every byte from the port and
 * delivers it to the ring, the staging buffer and the splitter.
 *
 * Its one blocking point is SerialPort::waitForInput(), which a disconnect
 * ends through the port's wake-up; a device that hangs up leaves the thread
 * waiting for that wake-up only, never spinning.
 */
#include <atomic>
#include <condition_variable>
#include <thread>

#include "link.h"
#include "platform/winmsg.h"
#include "receive_path.h"

namespace sarn {
namespace {

std::thread receiver;
std::atomic<std::uint64_t> activity{0};
std::mutex activityMutex;
std::condition_variable activityArrived;

// The reader hold keeps the bytes in the ring for a wait: no staging, no
// raw notification, no discard.
void deliverBeyondRing(const unsigned char* chunk, std::size_t count) {
    {
        BoundedLock text(textLock());
        if (text.owns())
            stagingAppendLocked(chunk, count);
    }
    unsigned int window = rawCharWindow();
    unsigned int message = rawCharMsgId();
    if (window != 0 && message != 0)
        tvk::postMessage(window, message, 0, 0);
    else
        ringDiscardLocked();  // nobody will read the ring
    BoundedLock text(textLock());
    if (text.owns())
        flushStagingLocked();
}

// A chunk that cannot get the ring lock within the bound is dropped whole.
void deliverChunk(const unsigned char* chunk, std::size_t count) {
    {
        BoundedLock ring(ringLock());
        if (!ring.owns())
            return;
        ringAppendLocked(chunk, count);
        if (!readerHold())
            deliverBeyondRing(chunk, count);
    }
    signalReceiveActivity();
}

void readWhileDataHeld() {
    unsigned char chunk[kChunkSize];
    while (std::size_t n = readPort(chunk, sizeof chunk))
        deliverChunk(chunk, n);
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

void signalReceiveActivity() {
    {
        std::lock_guard lock(activityMutex);
        activity.fetch_add(1, std::memory_order_acq_rel);
    }
    activityArrived.notify_all();
}

void awaitReceiveActivity(std::uint64_t seen, int maxMs) {
    std::unique_lock lock(activityMutex);
    activityArrived.wait_for(lock, std::chrono::milliseconds(maxMs > 0 ? maxMs : 0),
                             [&] { return receiveActivity() != seen; });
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
