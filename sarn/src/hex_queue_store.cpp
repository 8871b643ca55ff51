/*
 * hex_queue_store.cpp - storage of the hex message queue: at most 256 frame
 * copies, oldest first. Every function here runs under the text lock.
 */
#include <cstring>
#include <memory>
#include <new>

#include "link.h"

namespace sarn {
namespace {

std::unique_ptr<char[]> messages[kHexQueueCapacity];
int messageCount = 0;  // invariant: messages[0..messageCount) are non-null, the rest null

}  // namespace

int hexQueueCount() {
    return messageCount;
}

const char* hexQueueAt(int i) {
    return (i >= 0 && i < messageCount) ? messages[i].get() : nullptr;
}

void hexQueueRemove(int i) {
    if (i < 0 || i >= messageCount)
        return;
    for (int k = i; k + 1 < messageCount; ++k)
        messages[k] = std::move(messages[k + 1]);
    messages[--messageCount].reset();
}

void hexQueueAppend(const char* frame) {
    if (!frame)
        return;
    while (messageCount >= kHexQueueCapacity)
        hexQueueRemove(0);
    std::size_t size = std::strlen(frame) + 1;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
    if (!copy)
        return;
    std::memcpy(copy.get(), frame, size);
    messages[messageCount++] = std::move(copy);
}

int hexQueueClear() {
    int count = messageCount;
    while (messageCount > 0)
        messages[--messageCount].reset();
    return count;
}

}  // namespace sarn
