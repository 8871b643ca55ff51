// qt_message_pump.cpp - the Qt back end of window messages used by the tests.
#include "qt_message_pump.h"

#include <platform/winmsg.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>

namespace board_test {
namespace {

// True from the moment a wake queues a dispatch until that dispatch starts, so a run of wakes from
// the receive thread queues one call only.
std::atomic<bool> dispatchScheduled{false};

void dispatchOnGuiThread() {
    // Cleared before dispatching, so a post made while the pending messages run queues a fresh
    // dispatch instead of waiting unseen.
    dispatchScheduled = false;
    tvk::dispatchPending();
}

void wake(void*, tvk::WindowHandle) {
    if (dispatchScheduled.exchange(true))
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &dispatchOnGuiThread,
                              Qt::QueuedConnection);
}

bool pumpOne(void*) {
    // One platform message first, then one pass of Qt events so the widgets keep working during a
    // wait; the result reports only the platform message.
    const bool dispatched = tvk::dispatchOne();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return dispatched;
}

}  // namespace

void installQtMessagePump() {
    const tvk::MessageBackend backend{nullptr, &wake, &pumpOne};
    tvk::installMessageBackend(&backend);
}

void removeQtMessagePump() {
    tvk::installMessageBackend(nullptr);
}

}  // namespace board_test
