// winmsg_test.cpp - window handles, posting across threads, sending,
// pumping and the installable back end.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/winmsg.h"

namespace {

struct Log {
    std::vector<unsigned int> messages;
    std::vector<std::intptr_t> lparams;
};

// Appends each message and its lparam to the Log passed as context. It returns twice the wparam,
// so a send with wparam 21 returns 42.
std::intptr_t record(void* context, tvk::WindowHandle, unsigned int message, std::uintptr_t wparam,
                     std::intptr_t lparam) {
    auto* log = static_cast<Log*>(context);
    log->messages.push_back(message);
    log->lparams.push_back(lparam);
    return static_cast<std::intptr_t>(wparam) * 2;
}

// Registers record with this object's own log and unregisters it on destruction. Each test
// therefore has a fresh window that is gone when the test ends.
class Window {
  public:
    Window() : handle(tvk::registerWindow(record, &log)) {}
    ~Window() { tvk::unregisterWindow(handle); }
    Log log;
    tvk::WindowHandle handle;
};

// Registering without a handler yields 0, the same value isWindow rejects.
TEST(WindowMessages, HandlesAreDistinctAndNeverZero) {
    Window a, b;
    EXPECT_NE(a.handle, 0u);
    EXPECT_NE(a.handle, b.handle);
    EXPECT_TRUE(tvk::isWindow(a.handle));
    EXPECT_FALSE(tvk::isWindow(0));
    EXPECT_EQ(tvk::registerWindow(nullptr, nullptr), 0u);
}

// All 100 posts are finished before the thread that owns the window pumps. pumpOne returns true
// once per handled message and false when the queue is empty, which gives exactly 100 iterations,
// in posting order.
TEST(WindowMessages, PostsFromOtherThreadsArriveInOrderWhenPumped) {
    Window w;
    std::thread poster([&] {
        for (unsigned int m = 1; m <= 100; ++m)
            tvk::postMessage(w.handle, m, 0, 0);
    });
    poster.join();
    EXPECT_TRUE(w.log.messages.empty());  // nothing runs until this thread pumps
    int handled = 0;
    while (tvk::pumpOne())
        ++handled;
    EXPECT_EQ(handled, 100);
    ASSERT_EQ(w.log.messages.size(), 100u);
    for (unsigned int m = 1; m <= 100; ++m)
        EXPECT_EQ(w.log.messages[m - 1], m);
}

// A full queue refuses further posts until its thread pumps, so a flood of
// posts nobody handles cannot grow the process without bound.
TEST(WindowMessages, AFullQueueRefusesPostsUntilPumped) {
    // The queue that fills belongs to the thread that registered the window, not to the posting
    // thread. That is why the poster can fill it and then be refused.
    Window w;
    std::thread poster([&] {
        for (unsigned int m = 1; m <= tvk::kMaxPostedMessages; ++m)
            ASSERT_TRUE(tvk::postMessage(w.handle, m, 0, 0));
        EXPECT_FALSE(tvk::postMessage(w.handle, 0, 0, 0));
    });
    poster.join();
    // Pumping one message frees exactly one slot. A new post fits, and the next one is refused
    // again. With N = kMaxPostedMessages, dispatchPending then handles N-1 old messages plus the
    // new one, which makes N. The log reads 1, 2, …, N, 1.
    ASSERT_TRUE(tvk::pumpOne());
    EXPECT_TRUE(tvk::postMessage(w.handle, 1, 0, 0));
    EXPECT_FALSE(tvk::postMessage(w.handle, 2, 0, 0));
    EXPECT_EQ(tvk::dispatchPending(), static_cast<int>(tvk::kMaxPostedMessages));
    ASSERT_EQ(w.log.messages.size(), tvk::kMaxPostedMessages + 1);
    EXPECT_EQ(w.log.messages[1], 2u);
    EXPECT_EQ(w.log.messages.back(), 1u);
}

// The other thread has its own empty queue, so its pumpOne finds nothing. The message stays for
// the owner thread, whose dispatchPending handles it.
TEST(WindowMessages, MessagesGoToTheOwnerThreadOnly) {
    Window w;
    tvk::postMessage(w.handle, 7, 0, 0);
    bool otherPumped = true;
    std::thread other([&] { otherPumped = tvk::pumpOne(); });
    other.join();
    EXPECT_FALSE(otherPumped);
    EXPECT_EQ(tvk::dispatchPending(), 1);
}

// sendMessage runs the handler at once and returns its result, 21 × 2 = 42. The lparam arrives as
// the same pointer that was passed.
TEST(WindowMessages, SendCallsTheHandlerAtOnceAndReturnsItsResult) {
    Window w;
    const char* text = "report";
    EXPECT_EQ(
        tvk::sendMessage(w.handle, tvk::kMsgSetText, 21, reinterpret_cast<std::intptr_t>(text)),
        42);
    ASSERT_EQ(w.log.messages.size(), 1u);
    EXPECT_EQ(reinterpret_cast<const char*>(w.log.lparams[0]), text);
}

// Once its window is unregistered, a handle is refused like handle 0, and a send to it returns 0.
// A message queued before that stays in the queue until a pump takes it.
TEST(WindowMessages, UnknownWindowsRefusePostsAndSends) {
    tvk::WindowHandle gone;
    {
        Window w;
        gone = w.handle;
        tvk::postMessage(gone, 1, 0, 0);  // queued, then its window goes away
    }
    EXPECT_FALSE(tvk::postMessage(gone, 2, 0, 0));
    EXPECT_FALSE(tvk::postMessage(0, 2, 0, 0));
    EXPECT_EQ(tvk::sendMessage(gone, 2, 1, 0), 0);
    // The stale message is taken from the queue and dropped.
    EXPECT_TRUE(tvk::pumpOne());
    EXPECT_FALSE(tvk::pumpOne());
}

// With an empty queue, a zero timeout returns false at once. A long timeout returns true when the
// post from the other thread arrives. The message is still queued afterwards, so dispatchPending
// handles it.
TEST(WindowMessages, WaitMessageWakesOnAPostFromAnotherThread) {
    Window w;
    EXPECT_FALSE(tvk::waitMessage(0));
    std::thread poster([&] { tvk::postMessage(w.handle, 9, 0, 0); });
    EXPECT_TRUE(tvk::waitMessage(10000));
    poster.join();
    EXPECT_EQ(tvk::dispatchPending(), 1);
}

// wakes is atomic because the wake callback runs on the posting thread. pumps is only touched by
// the thread that pumps.
struct FakeLoop {
    std::atomic<int> wakes{0};
    int pumps = 0;
};

// The installed back end is told of each post through its wake callback and takes over pumpOne,
// which calls its pump callback. After installMessageBackend(nullptr), posts and pumps no longer
// reach it, so both counts stay at 1.
TEST(WindowMessages, BackEndIsWokenByPostsAndRunsThePump) {
    FakeLoop loop;
    tvk::MessageBackend backend{
        &loop,
        [](void* c, tvk::WindowHandle) { ++static_cast<FakeLoop*>(c)->wakes; },
        [](void* c) {
            ++static_cast<FakeLoop*>(c)->pumps;
            return tvk::dispatchOne();
        },
    };
    tvk::installMessageBackend(&backend);
    Window w;
    std::thread poster([&] { tvk::postMessage(w.handle, 5, 0, 0); });
    poster.join();
    EXPECT_EQ(loop.wakes.load(), 1);
    EXPECT_TRUE(tvk::pumpOne());
    EXPECT_EQ(loop.pumps, 1);
    EXPECT_EQ(w.log.messages.size(), 1u);
    tvk::installMessageBackend(nullptr);
    tvk::postMessage(w.handle, 6, 0, 0);
    EXPECT_TRUE(tvk::pumpOne());
    EXPECT_EQ(loop.pumps, 1);
    EXPECT_EQ(loop.wakes.load(), 1);
}

// A batch queues its posts at once but wakes the receiver once, at flush or
// at its end; later posts of the batch wake again at the next flush.
TEST(WindowMessages, PostBatchDefersAndMergesWakeUps) {
    // Wakes are counted the same way as in the test above. Here the batch decides when they
    // happen.
    FakeLoop loop;
    tvk::MessageBackend backend{
        &loop,
        [](void* c, tvk::WindowHandle) { ++static_cast<FakeLoop*>(c)->wakes; },
        [](void*) { return tvk::dispatchOne(); },
    };
    tvk::installMessageBackend(&backend);
    Window w;
    {
        tvk::PostBatch batch;
        for (unsigned int m = 1; m <= 3; ++m)
            tvk::postMessage(w.handle, m, 0, 0);
        EXPECT_EQ(loop.wakes.load(), 0);
        batch.flush();
        EXPECT_EQ(loop.wakes.load(), 1);
        tvk::postMessage(w.handle, 4, 0, 0);
        EXPECT_EQ(loop.wakes.load(), 1);
    }
    EXPECT_EQ(loop.wakes.load(), 2);
    tvk::installMessageBackend(nullptr);
    // With the back end removed, all four batched posts are still in the queue and are handled in
    // the order they were posted.
    EXPECT_EQ(tvk::dispatchPending(), 4);
    EXPECT_EQ(w.log.messages, (std::vector<unsigned int>{1, 2, 3, 4}));
}

}  // namespace
