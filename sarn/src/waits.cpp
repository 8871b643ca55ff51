/*
 * waits.cpp - waiting for an expected byte or string while the caller's
 * windows keep handling their messages, and the pumping loop every wait of
 * the library (these and the hex message channel's) is built on.
 *
 * A wait sets the reader hold, so the receive thread leaves every byte in the
 * ring for it; each byte the wait takes is lost to the other channels. When
 * there is neither what the wait is for nor a message, the wait sleeps until
 * the receive thread delivers the next chunk (at most kIdleSliceMs, so that
 * messages posted meanwhile are still handled promptly); only its first idle
 * pass may poll briefly for a quick reply.
 */
#include <algorithm>
#include <cstdint>
#include <functional>

#include <sys/resource.h>

#include "link.h"
#include "platform/winmsg.h"
#include "sarn.h"

namespace sarn {
namespace {

constexpr int kIdleSliceMs = 2;
// A board on a fast link answers a request within some tens of
// microseconds. Sleeping on the receive thread's signal costs a wake-up of
// the sleeping thread that takes about as long again, so the first idle
// pass of a wait polls for a short while before it sleeps; later passes
// sleep at once, so a long wait for a quiet line costs no CPU.
constexpr int kReplySpinMicros = 50;

// Polling only pays while replies come that fast and a core is spare: on a
// machine whose cores are all busy the polling thread takes CPU from the
// very threads that carry the reply. A poll that saw nothing, or during
// which the scheduler had to switch this thread out for someone else, makes
// the next 1, 3, 7 ... 63 waits sleep at once; a clean poll that catches a
// reply restores it.
class ReplySpinner {
  public:
    void awaitFirst(std::uint64_t seen) {
        if (skips_ > 0) {
            --skips_;
            awaitReceiveActivity(seen, kIdleSliceMs);
            return;
        }
        long switchesBefore = involuntarySwitches();
        bool caught = spinForReceiveActivity(seen, kReplySpinMicros);
        if (caught && involuntarySwitches() == switchesBefore) {
            misses_ = 0;
        } else {
            misses_ = std::min(misses_ + 1, kMaxMisses);
            skips_ = (1 << misses_) - 1;
        }
    }

  private:
    static constexpr int kMaxMisses = 6;

    static long involuntarySwitches() {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nivcsw;
    }

    int misses_ = 0;
    int skips_ = 0;
};

thread_local ReplySpinner replySpinner;

bool ringHoldsByte() {
    return !ringEmpty();
}

// Takes one byte from the ring and reports it to window (0: none). True
// when it is the awaited value.
bool takeAndCheck(char value, unsigned int window) {
    unsigned char byte;
    if (ringTake(&byte, 1) != 1)
        return false;
    if (window != 0) {
        // The byte travels sign-extended, as a char widened to a message word.
        auto wparam = static_cast<std::uintptr_t>(
            static_cast<std::intptr_t>(static_cast<signed char>(byte)));
        tvk::sendMessage(window, kWaitByteMsg, wparam, 0);
    }
    return byte == static_cast<unsigned char>(value);
}

// The time-out has passed while bytes kept coming. The bytes already in the
// ring arrived in time and are examined; those arriving later are not, so a
// board that never stops talking holds the caller for at most a ring's worth.
bool examineArrived(char value, unsigned int window) {
    for (std::size_t left = ringLevel(); left > 0; --left) {
        if (takeAndCheck(value, window))
            return true;
    }
    return false;
}

}  // namespace

bool pumpUntil(const Deadline& deadline, const std::function<bool()>& ready) {
    for (bool spun = false;;) {
        // Taken before ready() is asked: a delivery after that is not missed.
        std::uint64_t seen = receiveActivity();
        if (ready())
            return true;
        bool pumped = tvk::pumpOne();
        if (ready())
            return true;
        if (deadline.passed())
            return false;
        if (pumped)
            continue;
        if (!spun) {
            spun = true;
            replySpinner.awaitFirst(seen);
        } else {
            awaitReceiveActivity(seen, kIdleSliceMs);
        }
    }
}

// The ring is looked at before any message is handled: a handler (the
// terminal's raw notification) would otherwise take the bytes this wait is
// for.
int waitForByte(char value, unsigned int window, int timeoutMs) {
    ReaderHoldScope hold;
    Deadline deadline(timeoutMs);
    for (;;) {
        if (!pumpUntil(deadline, ringHoldsByte))
            return 1;
        if (takeAndCheck(value, window))
            return 0;
        if (deadline.passed())
            return examineArrived(value, window) ? 0 : 1;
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
