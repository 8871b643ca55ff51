/*
 * winmsg.cpp - the process-wide window registry and per-thread message queues.
 *
 * One mutex guards the registry, the queues and the back end; handlers are
 * always called with it released, so a handler may post, send or register.
 */
#include "platform/winmsg.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tvk {
namespace {

struct Window {
    MessageHandler handler;
    void* context;
    std::thread::id owner;
};

struct Message {
    WindowHandle window;
    unsigned int message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

struct ThreadQueue {
    std::deque<Message> messages;
    std::condition_variable arrived;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, Window> windows;
    std::map<std::thread::id, ThreadQueue> queues;
    WindowHandle nextHandle = 1;  // invariant: never 0, never a live handle
    std::optional<MessageBackend> backend;
};

// Never destroyed: threads of other libraries may post until the very end
// of the process.
Registry& registry() {
    static Registry& instance = *new Registry;
    return instance;
}

std::optional<Window> findWindow(Registry& r, WindowHandle window) {
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return std::nullopt;
    return it->second;
}

struct Delivery {
    Message message;
    std::optional<Window> window;  // empty when the window went away meanwhile
};

// Takes this thread's next message and looks up its window under one hold
// of the mutex: the receive thread posts under the same mutex, so every
// extra hold here is a chance to make it wait.
std::optional<Delivery> takeMessage(Registry& r) {
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(std::this_thread::get_id());
    if (it == r.queues.end() || it->second.messages.empty())
        return std::nullopt;
    Delivery d{it->second.messages.front(), std::nullopt};
    it->second.messages.pop_front();
    auto w = r.windows.find(d.message.window);
    if (w != r.windows.end())
        d.window = w->second;
    return d;
}

// Posts inside a PostBatch of this thread: the windows whose wake-up waits
// for the batch's flush. invariant: empty whenever batchDepth is 0.
thread_local int batchDepth = 0;
thread_local std::vector<WindowHandle> deferredWakes;

void deferWake(WindowHandle window) {
    if (std::find(deferredWakes.begin(), deferredWakes.end(), window) == deferredWakes.end())
        deferredWakes.push_back(window);
}

// Wakes whoever waits for the window's owner queue, and the back end.
void wake(WindowHandle window) {
    Registry& r = registry();
    std::optional<MessageBackend> backend;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.windows.find(window);
        if (it == r.windows.end())
            return;
        r.queues[it->second.owner].arrived.notify_all();
        backend = r.backend;
    }
    if (backend)
        backend->wake(backend->context, window);
}

}  // namespace

WindowHandle registerWindow(MessageHandler handler, void* context) {
    if (!handler)
        return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    while (r.nextHandle == 0 || r.windows.count(r.nextHandle))
        ++r.nextHandle;
    WindowHandle handle = r.nextHandle++;
    r.windows[handle] = Window{handler, context, std::this_thread::get_id()};
    return handle;
}

void unregisterWindow(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.windows.erase(window);
}

bool isWindow(WindowHandle window) {
    return findWindow(registry(), window).has_value();
}

bool postMessage(WindowHandle window, unsigned int message, std::uintptr_t wparam,
                 std::intptr_t lparam) {
    Registry& r = registry();
    bool deferred = batchDepth > 0;
    std::optional<MessageBackend> backend;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.windows.find(window);
        if (it == r.windows.end())
            return false;
        ThreadQueue& queue = r.queues[it->second.owner];
        if (queue.messages.size() >= kMaxPostedMessages)
            return false;
        bool wasEmpty = queue.messages.empty();
        queue.messages.push_back(Message{window, message, wparam, lparam});
        // Waiters wait for a non-empty queue: only the first message wakes them.
        if (!deferred && wasEmpty)
            queue.arrived.notify_all();
        backend = r.backend;
    }
    if (deferred)
        deferWake(window);
    else if (backend)
        backend->wake(backend->context, window);
    return true;
}

PostBatch::PostBatch() {
    ++batchDepth;
}

PostBatch::~PostBatch() {
    if (--batchDepth == 0)
        flush();
}

void PostBatch::flush() {
    std::vector<WindowHandle> windows;
    windows.swap(deferredWakes);
    for (WindowHandle window : windows)
        wake(window);
}

std::intptr_t sendMessage(WindowHandle window, unsigned int message, std::uintptr_t wparam,
                          std::intptr_t lparam) {
    std::optional<Window> w = findWindow(registry(), window);
    if (!w)
        return 0;
    return w->handler(w->context, window, message, wparam, lparam);
}

bool dispatchOne() {
    Registry& r = registry();
    std::optional<Delivery> d = takeMessage(r);
    if (!d)
        return false;
    // A window that went away in the meantime loses its message.
    if (d->window) {
        const Message& m = d->message;
        d->window->handler(d->window->context, m.window, m.message, m.wparam, m.lparam);
    }
    return true;
}

int dispatchPending() {
    int count = 0;
    while (dispatchOne())
        ++count;
    return count;
}

bool pumpOne() {
    std::optional<MessageBackend> backend;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        backend = r.backend;
    }
    if (backend)
        return backend->pumpOne(backend->context);
    return dispatchOne();
}

bool waitMessage(int timeoutMs) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    ThreadQueue& queue = r.queues[std::this_thread::get_id()];
    auto ready = [&] { return !queue.messages.empty(); };
    if (timeoutMs < 0) {
        queue.arrived.wait(lock, ready);
        return true;
    }
    return queue.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

void installMessageBackend(const MessageBackend* backend) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (backend)
        r.backend = *backend;
    else
        r.backend.reset();
}

}  // namespace tvk
