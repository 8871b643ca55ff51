/*
 * winmsg.h - window handles and window messages for the whole process.
 *
 * A "window" here is any receiver of messages: a handler function with a
 * context pointer, registered once and addressed by a small unsigned handle
 * (0 is never a valid handle). Messages are posted from any thread into the
 * queue of the thread that registered the window, and handled there when
 * that thread pumps; sending calls the handler at once, on the caller's
 * thread.
 *
 * The registry and the queues are process-wide and live in this shared
 * library, so libsarn and the program see the same windows.
 *
 * Back end: a program with its own event loop (the Qt program) installs a
 * MessageBackend. Every post then also calls backend.wake (from the posting
 * thread) so the loop can schedule dispatchPending() on the owner thread, and
 * pumpOne() hands over to backend.pumpOne so that waits inside libsarn keep
 * the program's windows painting and taking input. Without a back end,
 * pumpOne() dispatches from this layer's own queue.
 */
#pragma once

#include <cstdint>

namespace tvk {

using WindowHandle = unsigned int;

// Handles one message for one window; the result is returned by sendMessage
// (and ignored for posted messages).
using MessageHandler = std::intptr_t (*)(void* context, WindowHandle window, unsigned int message,
                                         std::uintptr_t wparam, std::intptr_t lparam);

// Sets a window's text: lparam is a `const char*` to a zero-terminated text,
// valid only during the call, so this message is sent, never posted.
constexpr unsigned int kMsgSetText = 0x000C;

// Registers a receiver owned by the calling thread; returns its handle.
WindowHandle registerWindow(MessageHandler handler, void* context);
// Forgets a window; messages still queued for it are dropped when reached.
void unregisterWindow(WindowHandle window);
bool isWindow(WindowHandle window);

// A thread's queue holds at most this many posted messages, the default
// quota of a Windows message queue: a receiver that falls behind a flood of
// posts loses the newest ones instead of the queue growing without bound.
constexpr unsigned int kMaxPostedMessages = 10000;

// Queues a message for the window's owner thread. Safe from any thread.
// Returns false (and queues nothing) for 0 or an unknown handle, and when
// the owner's queue is full.
bool postMessage(WindowHandle window, unsigned int message, std::uintptr_t wparam,
                 std::intptr_t lparam);
// While a PostBatch lives, posts from the calling thread queue their
// messages at once but wake the receiving threads (and call the back end's
// wake) only at flush() or when the batch ends. A thread that posts a burst
// saves a wake-up per message; it flushes often enough to keep receivers fed.
class PostBatch {
  public:
    PostBatch();
    ~PostBatch();
    PostBatch(const PostBatch&) = delete;
    PostBatch& operator=(const PostBatch&) = delete;
    // Delivers the wake-ups deferred so far.
    void flush();
};

// Calls the window's handler now, on the calling thread, and returns its
// result; 0 for an unknown window. Used from the window's own thread.
std::intptr_t sendMessage(WindowHandle window, unsigned int message, std::uintptr_t wparam,
                          std::intptr_t lparam);

// Handles at most one pending message of the calling thread (through the
// back end when one is installed). Returns whether it handled something.
bool pumpOne();
// Dispatches one message from this layer's queue of the calling thread,
// ignoring any back end; returns whether there was one. Back ends call it.
bool dispatchOne();
// Dispatches every message queued for the calling thread; returns the count.
int dispatchPending();
// Blocks until the calling thread's queue holds a message or timeoutMs
// passes (negative: no limit). Returns whether a message is waiting.
bool waitMessage(int timeoutMs);

struct MessageBackend {
    void* context;
    // Called after every post, from the posting thread: schedule
    // dispatchPending() on the thread that owns `window`.
    void (*wake)(void* context, WindowHandle window);
    // Handles at most one pending event of the calling thread's loop;
    // returns whether it handled something.
    bool (*pumpOne)(void* context);
};

// Installs a back end (copied), or removes it with nullptr.
void installMessageBackend(const MessageBackend* backend);

}  // namespace tvk
