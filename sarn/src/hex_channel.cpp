/*
 * hex_channel.cpp - reading the hex message queue: counts, get and peek
 * (any message or one type, with an optional wait), flush, and the two
 * exchanges that swallow the board's echo of what they send.
 *
 * A message's type is the number written by its 6th and 7th characters
 * ("<0002" "1F" "..>" is type 0x1F); -1 when they are not hex digits. The
 * queue is only touched under the text lock; a caller that does not get the
 * lock within its bound sees an empty queue.
 */
#include <cstdint>
#include <cstring>
#include <optional>

#include "hex_records.h"
#include "link.h"
#include "sarn.h"

namespace sarn {
namespace {

// The type a message must have; none: any message qualifies.
using TypeFilter = std::optional<int>;
constexpr TypeFilter kAnyType = std::nullopt;
constexpr int kEchoTimeoutMsPerChar = 10;

int messageType(const char* message) {
    if (strnlen(message, 7) < 7)
        return -1;
    int high = hexDigitValue(static_cast<unsigned char>(message[5]));
    int low = hexDigitValue(static_cast<unsigned char>(message[6]));
    return (high < 0 || low < 0) ? -1 : high * 16 + low;
}

bool qualifies(const char* message, TypeFilter type) {
    return !type || messageType(message) == *type;
}

// Index of the oldest message of the type; -1 if none. Text lock held.
int findLocked(TypeFilter type) {
    for (int i = 0; i < hexQueueCount(); ++i) {
        if (qualifies(hexQueueAt(i), type))
            return i;
    }
    return -1;
}

bool anyQualifies(TypeFilter type) {
    BoundedLock lock(textLock());
    return lock.owns() && findLocked(type) >= 0;
}

// Handles the caller's messages until a message of the type is queued
// (true) or timeoutMs passed (false).
bool awaitQualifying(TypeFilter type, unsigned int timeoutMs) {
    return pumpUntil(Deadline(timeoutMs), [type] { return anyQualifies(type); });
}

// Copies the oldest message of the type into buffer (if it fits with its
// terminating zero) and, for a get, removes it, also when it did not fit.
bool copyOldest(TypeFilter type, char* buffer, unsigned int size, bool remove) {
    BoundedLock lock(textLock());
    if (!lock.owns())
        return false;
    int i = findLocked(type);
    if (i < 0)
        return false;
    const char* message = hexQueueAt(i);
    std::size_t length = std::strlen(message);
    bool fits = length < size;
    if (fits)
        std::memcpy(buffer, message, length + 1);
    if (remove)
        hexQueueRemove(i);
    return fits;
}

// Keeps the hex-message notification quiet while the caller itself waits
// for a message.
class HexNotifyOffScope {
  public:
    HexNotifyOffScope() : saved_(hexNotifySwitch()) { setHexNotifySwitch(false); }
    ~HexNotifyOffScope() { setHexNotifySwitch(saved_); }
    HexNotifyOffScope(const HexNotifyOffScope&) = delete;
    HexNotifyOffScope& operator=(const HexNotifyOffScope&) = delete;

  private:
    bool saved_;
};

int takeMessage(TypeFilter type, char* buffer, unsigned int size, unsigned int timeoutMs,
                bool remove) {
    if (!buffer)
        return 0;
    HexNotifyOffScope quiet;
    if (timeoutMs != 0 && !anyQualifies(type) && !awaitQualifying(type, timeoutMs))
        return 0;
    return copyOldest(type, buffer, size, remove) ? 1 : 0;
}

// Sends text and swallows the board's echo of it, with notifications off;
// what followed the echo is left in the staging buffer. Returns the saved
// posting switch for the caller to put back.
bool sendSwallowingEcho(const char* text) {
    bool savedPosting = postingSwitch();
    setPostingSwitch(false);
    ReaderHoldScope hold;
    writeText(text);
    waitForString(text, 0, kEchoTimeoutMsPerChar);
    return savedPosting;
}

}  // namespace
}  // namespace sarn

using sarn::BoundedLock;
using sarn::kAnyType;
using sarn::textLock;

extern "C" SARN_API int SarnGetHexMsgCount(void) {
    BoundedLock lock(textLock());
    return lock.owns() ? sarn::hexQueueCount() : 0;
}

extern "C" SARN_API int SarnGetHexMsgCountOfType(int type) {
    BoundedLock lock(textLock());
    if (!lock.owns())
        return 0;
    int count = 0;
    for (int i = 0; i < sarn::hexQueueCount(); ++i)
        count += sarn::messageType(sarn::hexQueueAt(i)) == type;
    return count;
}

extern "C" SARN_API int SarnFlushHexMsgs(void) {
    BoundedLock lock(textLock());
    return lock.owns() ? sarn::hexQueueClear() : 0;
}

extern "C" SARN_API int SarnGetNextHexMsg(char* buffer, unsigned int size, unsigned int timeoutMs) {
    return sarn::takeMessage(kAnyType, buffer, size, timeoutMs, true);
}

extern "C" SARN_API int SarnPeekNextHexMsg(char* buffer, unsigned int size,
                                           unsigned int timeoutMs) {
    return sarn::takeMessage(kAnyType, buffer, size, timeoutMs, false);
}

extern "C" SARN_API int SarnGetNextHexMsgOfType(int type, char* buffer, unsigned int size,
                                                unsigned int timeoutMs) {
    return sarn::takeMessage(type, buffer, size, timeoutMs, true);
}

extern "C" SARN_API int SarnPeekNextHexMsgOfType(int type, char* buffer, unsigned int size,
                                                 unsigned int timeoutMs) {
    return sarn::takeMessage(type, buffer, size, timeoutMs, false);
}

extern "C" SARN_API void SarnSendStrNoEcho(char* text) {
    bool savedPosting = sarn::sendSwallowingEcho(text);
    if (savedPosting)
        sarn::setPostingSwitch(true);
    sarn::flushStaging();
}

// A message queued before the command is returned in place of the reply:
// the queue is not flushed first.
extern "C" SARN_API int SarnHexMsgAndResponse(char* command, char* buffer, unsigned int size,
                                              unsigned int timeoutMs) {
    bool savedPosting = sarn::sendSwallowingEcho(command);
    // Frames that came after the echo are queued now, without notifications.
    sarn::flushStaging();
    int result = sarn::takeMessage(kAnyType, buffer, size, timeoutMs, true);
    if (savedPosting)
        sarn::setPostingSwitch(true);
    return result;
}
