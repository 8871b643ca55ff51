// wait_test.cpp - waiting for an expected byte: success, time-out, the bytes
// it consumes and the reader hold it keeps.
#include <ctime>
#include <string>
#include <thread>

#include "link_fixture.h"
#include "platform/clock.h"

namespace sarntest {
namespace {

using namespace std::chrono_literals;

TEST_F(LinkTest, WaitForSeesTheByteAndConsumesWhatCameBefore) {
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.send("ok>rest");
    EXPECT_EQ(SarnWaitFor('>', 0, 5000), 0);
    // o, k and '>' are gone; what followed is still in the ring.
    EXPECT_EQ(collectRaw(4), "rest");
}

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The wait on a quiet line sleeps: it may poll briefly for a quick reply,
// but not for the whole time-out.
TEST_F(LinkTest, WaitForTimesOutWhenTheByteNeverComes) {
    connect();
    std::uint64_t start = tvk::tickMs();
    double cpuBefore = threadCpuMs();
    EXPECT_EQ(SarnWaitFor('>', 0, 200), 1);
    EXPECT_GE(tvk::tickMs() - start, 200u);
    EXPECT_LT(threadCpuMs() - cpuBefore, 50.0);
}

// Waits, without handling any message, until the ring holds count bytes.
bool ringHolds(int count) {
    std::uint64_t end = tvk::tickMs() + 5000;
    while (SarnInBufferLevel() < count) {
        if (tvk::tickMs() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The awaited byte is in the ring and its raw notification is pending for a
// window that reads the ring, as the terminal does. The wait must take the
// byte before it handles the notification.
TEST_F(LinkTest, WaitForTakesItsByteBeforeAPendingNotification) {
    RecordingWindow terminal;
    terminal.onMessage = [](const Received&) { takeRaw(); };
    SarnRegisterRawCharNotifyWindow(terminal.id());
    connect();
    board.send("a");
    ASSERT_TRUE(ringHolds(1));
    ASSERT_TRUE(tvk::waitMessage(5000)) << "the raw notification is pending";
    EXPECT_EQ(SarnWaitFor('a', 0, 500), 0);
}

// A short time-out does not give up on a byte that had already arrived
// behind many others.
TEST_F(LinkTest, WaitForExaminesEveryByteThatHadArrived) {
    RecordingWindow raw;  // keeps the bytes in the ring
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    for (int timeoutMs : {0, 1}) {
        SCOPED_TRACE(timeoutMs);
        board.send(std::string(16000, 'x') + ">");
        ASSERT_TRUE(ringHolds(16001));
        EXPECT_EQ(SarnWaitFor('>', 0, timeoutMs), 0);
        EXPECT_EQ(SarnInBufferLevel(), 0);
    }
}

TEST(LinkWithoutBoard, WaitForTimesOutWhenDisconnected) {
    resetLibrary();
    EXPECT_EQ(SarnWaitFor('>', 0, 20), 1);
}

// A board that keeps talking must not keep the caller beyond the time-out.
TEST_F(LinkTest, WaitForTimesOutDuringAStreamOfOtherBytes) {
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.send_flood(1 << 20);
    EXPECT_EQ(SarnWaitFor('#', 0, 300), 1);
}

// Each byte taken is sent to the window as 0x402 with the byte sign-extended.
TEST_F(LinkTest, WaitForReportsEachByteToItsWindow) {
    RecordingWindow raw;  // keeps bytes that come before the wait in the ring
    RecordingWindow watcher;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.send(std::string("a\xC5>", 3));
    EXPECT_EQ(SarnWaitFor('>', watcher.id(), 5000), 0);
    ASSERT_EQ(watcher.messages().size(), 3u);
    EXPECT_EQ(watcher.messages()[0].message, 0x402u);
    EXPECT_EQ(watcher.messages()[0].wparam, std::uintptr_t('a'));
    EXPECT_EQ(watcher.messages()[1].wparam,
              static_cast<std::uintptr_t>(static_cast<std::intptr_t>(-59)));
    EXPECT_EQ(watcher.messages()[2].wparam, std::uintptr_t('>'));
}

// While a wait holds the reader, bytes stay in the ring for it: no raw
// notification, nothing staged for the text channel.
TEST_F(LinkTest, WaitHoldsTheReaderAndKeepsWindowsResponsive) {
    RecordingWindow raw;
    RecordingWindow text;
    RecordingWindow other;
    SarnRegisterRawCharNotifyWindow(raw.id());
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    boardsim::Faults slow;
    slow.echo_delay = 150ms;
    board.set_faults(slow);
    SarnSendStr(const_cast<char*>("xy>"));
    tvk::postMessage(other.id(), 0x1234, 7, 0);
    EXPECT_EQ(SarnWaitFor('>', 0, 5000), 0);
    // The wait pumped the message posted before it.
    EXPECT_EQ(other.count(0x1234), 1);
    pumpPending();
    EXPECT_EQ(raw.count(SARN_DEFAULT_RAW_CHAR_MSG), 0);
    EXPECT_EQ(text.count(SARN_DEFAULT_CHAR_MSG), 0);
    // After the wait, delivery resumes on every channel.
    board.send("z");
    EXPECT_EQ(collectRaw(1), "z");
    EXPECT_EQ(collectText(1), "z");
}

}  // namespace
}  // namespace sarntest
