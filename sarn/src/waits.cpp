/*
 * waits.cpp - waiting for an expected byte or string while the caller's
 * windows keep handling their messages.
 *
 * A wait sets the reader hold, so the receive thread leaves every byte in the
 * ring for it; each byte the wait takes is lost to the other channels. When
 * there is neither a byte nor a message, the wait sleeps until the receive
 * thread delivers the next chunk (at most kIdleSliceMs, so that messages
 * posted meanwhile are still handled promptly) instead of spinning.
 */
#include <cstdint>

#include "link.h"
#include "platform/clock.h"
#include "platform/winmsg.h"
#include "sarn.h"

namespace sarn {
namespace {

constexpr int kIdleSliceMs = 2;

bool timedOut(std::uint64_t start, int timeoutMs) {
    return static_cast<std::int64_t>(tvk::tickMs() - start) > timeoutMs;
}

// Waits until the ring holds a byte (true) or the time-out passed (false).
bool awaitRingByte(std::uint64_t start, int timeoutMs) {
    for (;;) {
        std::uint64_t seen = receiveActivity();
        bool pumped = pumpOneMessage();
        if (!ringEmpty())
            return true;
        if (timedOut(start, timeoutMs))
            return false;
        if (!pumped)
            awaitReceiveActivity(seen, kIdleSliceMs);
    }
}

void reportByte(unsigned int window, unsigned char byte) {
    if (window == 0)
        return;
    // The byte travels sign-extended, as a char widened to a message word.
    auto wparam =
        static_cast<std::uintptr_t>(static_cast<std::intptr_t>(static_cast<signed char>(byte)));
    tvk::sendMessage(window, kWaitByteMsg, wparam, 0);
}

}  // namespace

bool pumpOneMessage() {
    return tvk::pumpOne();
}

// The time-out counts from the start of the whole wait and is also checked
// between unexpected bytes, so a board that keeps talking cannot hold the
// caller beyond it.
int waitForByte(char value, unsigned int window, int timeoutMs) {
    ReaderHoldScope hold;
    std::uint64_t start = tvk::tickMs();
    for (;;) {
        if (!awaitRingByte(start, timeoutMs))
            return 1;
        unsigned char byte;
        if (ringTake(&byte, 1) == 1) {
            reportByte(window, byte);
            if (byte == static_cast<unsigned char>(value))
                return 0;
        }
        if (timedOut(start, timeoutMs))
            return 1;
    }
}

int waitForString(const char* text, unsigned int window, int timeoutMsPerChar) {
    ReaderHoldScope hold;
    int result = 0;
    for (const char* c = text; c && *c; ++c) {
        if (waitForByte(*c, window, timeoutMsPerChar) != 0) {
            result = 1;
            break;
        }
    }
    drainRingToStaging();
    return result;
}

}  // namespace sarn

extern "C" SARN_API int SarnWaitFor(char value, SarnWindow window, int timeoutMs) {
    return sarn::waitForByte(value, window, timeoutMs);
}
