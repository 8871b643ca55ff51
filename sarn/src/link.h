/*
 * link.h - the serial library's internal interface.
 *
 * The library is one process-wide connection: a port, a receive thread and a
 * set of fixed buffers between that thread and the caller's thread. This
 * header is what the protocol code (hex message channel, report sink,
 * downloads, bootstraps) builds on. The exports of sarn.h may also be called
 * from inside the library (SarnConnect, SarnDisconnect, SarnSetBaudRate...).
 *
 * Locks: the ring lock guards the receive ring; the text lock guards the
 * staging buffer, the text block, the frame state and the hex message queue.
 * When both are needed the ring lock is taken first. Every lock wait is
 * bounded at 100 ms (BoundedLock); code that does not get its lock in time
 * leaves the guarded data alone.
 *
 * Switches and registrations are single words read without a lock.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/clock.h"
#include "sarn.h"

namespace sarn {

constexpr std::size_t kRingSize = 16384;  // holds at most kRingSize - 1 bytes
constexpr std::size_t kStagingSize = 16384;
constexpr std::size_t kTextBlockSize = 16383;
constexpr std::size_t kFrameSize = 16383;
constexpr int kHexQueueCapacity = 256;
constexpr int kLockWaitMs = 100;
constexpr std::size_t kChunkSize = 80;        // the receive thread reads at most this much at once
constexpr unsigned int kWaitByteMsg = SARN_WAIT_BYTE_MSG;

// ---- Locks ---------------------------------------------------------------

std::timed_mutex& ringLock();
std::timed_mutex& textLock();

// Takes a lock for at most 100 ms; owns() says whether it got it.
class BoundedLock {
  public:
    explicit BoundedLock(std::timed_mutex& mutex);
    ~BoundedLock();
    BoundedLock(const BoundedLock&) = delete;
    BoundedLock& operator=(const BoundedLock&) = delete;
    bool owns() const { return owns_; }

  private:
    std::timed_mutex& mutex_;
    bool owns_;
};

// ---- Connection ----------------------------------------------------------

bool isConnected();
// The write primitive: every byte or failure (not connected, broken line).
bool writeBytes(const unsigned char* bytes, std::size_t count);
// Writes the text up to its terminating zero; null writes nothing.
bool writeText(const char* text);
// The read primitive: at most size bytes of what the driver holds now.
std::size_t readPort(unsigned char* buffer, std::size_t size);

// ---- Receive ring --------------------------------------------------------

bool ringEmpty();
std::size_t ringLevel();
// Takes up to size bytes (ring lock inside); returns the count.
std::size_t ringTake(unsigned char* buffer, std::size_t size);
// Both indexes to 0 (ring lock inside).
void ringClear();

// ---- Staging buffer, text block, splitter --------------------------------

// Moves everything in the ring into the staging buffer, in blocks of up to
// 1000 bytes; a block that does not fit whole is dropped.
void drainRingToStaging();
// If the reader hold is off, staging holds bytes and a text or hex-message
// window is registered: runs the splitter over staging and empties it.
void flushStaging();
// Empties ring, staging buffer and text block and forgets a half frame; the
// protocols call it when they end.
void resetReceiveBuffers();

// ---- Switches ------------------------------------------------------------

bool postingSwitch();
void setPostingSwitch(bool on);
bool readerHold();
void setReaderHold(bool on);
bool hexNotifySwitch();
void setHexNotifySwitch(bool on);

// Sets the reader hold on for its lifetime and puts the old value back.
class ReaderHoldScope {
  public:
    ReaderHoldScope() : saved_(readerHold()) { setReaderHold(true); }
    ~ReaderHoldScope() { setReaderHold(saved_); }
    ReaderHoldScope(const ReaderHoldScope&) = delete;
    ReaderHoldScope& operator=(const ReaderHoldScope&) = delete;

  private:
    bool saved_;
};

// ---- Waits ---------------------------------------------------------------

// A time limit counted from its creation: passed() once more than limitMs
// milliseconds have gone by (a negative limit has passed at once).
class Deadline {
  public:
    explicit Deadline(std::int64_t limitMs) : start_(tvk::tickMs()), limitMs_(limitMs) {}
    bool passed() const { return static_cast<std::int64_t>(tvk::tickMs() - start_) > limitMs_; }

  private:
    std::uint64_t start_;
    std::int64_t limitMs_;
};

// Handles the calling thread's window messages, one at a time, until
// ready() holds (true) or the deadline has passed (false). ready() is asked
// before the first message is handled and after each one, so what is ready
// already is taken before any handler can run; with nothing to handle, the
// thread sleeps until the receive thread delivers a chunk.
bool pumpUntil(const Deadline& deadline, const std::function<bool()>& ready);
// Waits for the byte value (0 seen, 1 time-out), pumping the caller's
// messages; each byte taken is sent to window (0: none) as kWaitByteMsg.
// Once the time-out has passed, only the bytes already received are still
// examined.
int waitForByte(char value, unsigned int window, int timeoutMs);
// Waits for each character of text in turn (timeoutMsPerChar each), then
// drains the ring into staging. 0 when all were seen, 1 otherwise.
int waitForString(const char* text, unsigned int window, int timeoutMsPerChar);
// A counter the receive thread advances after every chunk it delivered.
std::uint64_t receiveActivity();
// Blocks until receiveActivity() differs from seen or maxMs passed.
// pumpUntil calls it when there was nothing to pump, so it does not spin.
void awaitReceiveActivity(std::uint64_t seen, int maxMs);
// Like awaitReceiveActivity, but polls the counter for at most maxMicros
// instead of sleeping. True when it moved. It does not yield in between:
// on a machine with every core busy, yielding made replies slower.
bool spinForReceiveActivity(std::uint64_t seen, int maxMicros);

// ---- Hex message queue storage -------------------------------------------
// All of these must be called with the text lock held.

// Appends a copy of a frame; a full queue loses its oldest message first.
// A null frame or a failed allocation appends nothing.
void hexQueueAppend(const char* frame);
int hexQueueCount();
// The message at index i (0 = oldest), or null beyond the count.
const char* hexQueueAt(int i);
// Removes message i; an index at or beyond the count does nothing.
void hexQueueRemove(int i);
// Removes every message; returns how many there were.
int hexQueueClear();

// ---- Notification registry -------------------------------------------------

unsigned int rawCharWindow();
unsigned int textWindow();
unsigned int hexMsgWindow();

}  // namespace sarn
