// link_fixture.cpp - the shared fixture of the serial library's tests.
#include "link_fixture.h"

#include "platform/clock.h"
#include "platform/serial.h"

namespace sarntest {

int RecordingWindow::count(unsigned int message) const {
    int n = 0;
    // The bool comparison adds 1 for each matching message.
    for (const Received& r : messages_)
        n += r.message == message;
    return n;
}

std::intptr_t RecordingWindow::handle(void* context, tvk::WindowHandle, unsigned int message,
                                      std::uintptr_t wparam, std::intptr_t) {
    auto* self = static_cast<RecordingWindow*>(context);
    // The message is stored before the callback runs, so onMessage gets the recorded entry itself
    // through back().
    self->messages_.push_back({message, wparam});
    if (self->onMessage)
        self->onMessage(self->messages_.back());
    return 0;
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // The deadline is fixed once. done() is checked before the clock, so a condition that already
    // holds returns true even with a zero timeout; each round waits at most 10 ms for a message
    // and then handles all that are queued.
    std::uint64_t end = tvk::tickMs() + timeout.count();
    while (!done()) {
        if (tvk::tickMs() > end)
            return false;
        if (tvk::waitMessage(10))
            tvk::dispatchPending();
    }
    return true;
}

void pumpPending() {
    tvk::dispatchPending();
}

std::string takeText() {
    std::string text;
    char buffer[512];
    // The loop reads up to 512 bytes per call and stops at the first call that returns 0.
    while (int n = SarnGetCharBlock(buffer, sizeof buffer))
        text.append(buffer, n);
    return text;
}

std::string takeRaw() {
    std::string raw;
    unsigned char buffer[512];
    while (int n = SarnGetRawCharBlock(buffer, sizeof buffer))
        raw.append(reinterpret_cast<char*>(buffer), n);
    return raw;
}

// Disconnects first, then drops every window registration and restores the default message ids,
// port and baud rate. It then clears the error and the hex queue, drains the text block, and
// handles messages already queued.
void resetLibrary() {
    SarnDisconnect();
    SarnRegisterRawCharNotifyWindow(0);
    SarnRegisterCharNotifyWindow(0);
    SarnRegisterHexMsgNotifyWindow(0);
    SarnSetRawCharNotifyMsg(SARN_DEFAULT_RAW_CHAR_MSG);
    SarnSetCharNotifyMsg(SARN_DEFAULT_CHAR_MSG);
    SarnSetHexMsgNotifyMsg(SARN_DEFAULT_HEX_MSG);
    SarnSetPort(2);
    SarnSetBaudRate(2);
    SarnClearCommError();
    SarnFlushHexMsgs();
    takeText();
    pumpPending();
}

void LinkTest::SetUp() {
    resetLibrary();
    board.start();
    // The board is started before its device is mapped to the port and before the port is chosen;
    // TearDown resets the library before it stops the board and unmaps the port.
    tvk::setComPortDevice(kPort, board.device_path());
    SarnSetPort(kPort);
}

void LinkTest::TearDown() {
    resetLibrary();
    board.stop();
    tvk::setComPortDevice(kPort, "");
}

void LinkTest::connect() {
    // Because ASSERT is used inside a helper, a failure returns only from connect, not from the
    // calling test.
    ASSERT_EQ(SarnConnect(), 1);
}

namespace {
// Takes with `take` until `expected` bytes came (or 5 s passed).
std::string collect(std::string (*take)(), std::size_t expected) {
    std::string got;
    // take() runs on every round before the size check; on a time-out, collect returns whatever
    // came, which can be less than expected.
    pumpUntil([&] {
        got += take();
        return got.size() >= expected;
    });
    return got;
}
}  // namespace

std::string LinkTest::collectRaw(std::size_t expected) {
    return collect(takeRaw, expected);
}

std::string LinkTest::collectText(std::size_t expected) {
    return collect(takeText, expected);
}

}  // namespace sarntest
