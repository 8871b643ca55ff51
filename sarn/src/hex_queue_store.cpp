/*
 * hex_queue_store.cpp - storage of the hex message queue: at most 256 frame
 * copies, oldest first. Every function here runs under the text lock.
 */
#include <cstring>
#include <new>

#include "link.h"

namespace sarn {
namespace {

// Plain pointers on purpose: the queue needs no destructor at process exit,
// when a receive thread may still be appending.
char* messages[kHexQueueCapacity];
int messageCount = 0;  // invariant: messages[0..messageCount) are non-null

}  // namespace

int hexQueueCount() {
    return messageCount;
}

const char* hexQueueAt(int i) {
    return (i >= 0 && i < messageCount) ? messages[i] : nullptr;
}

void hexQueueRemove(int i) {
    if (i < 0 || i >= messageCount)
        return;
    delete[] messages[i];
    for (int k = i; k + 1 < messageCount; ++k)
        messages[k] = messages[k + 1];
    messages[--messageCount] = nullptr;
}

void hexQueueAppend(const char* frame) {
    if (!frame)
        return;
    while (messageCount >= kHexQueueCapacity)
        hexQueueRemove(0);
    std::size_t size = std::strlen(frame) + 1;
    char* copy = new (std::nothrow) char[size];
    if (!copy)
        return;
    std::memcpy(copy, frame, size);
    messages[messageCount++] = copy;
}

int hexQueueClear() {
    int count = messageCount;
    while (messageCount > 0) {
        delete[] messages[--messageCount];
        messages[messageCount] = nullptr;
    }
    return count;
}

}  // namespace sarn
