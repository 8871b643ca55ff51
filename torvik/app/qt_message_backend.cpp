// qt_message_backend.cpp - window messages through the Qt event loop.
#include "qt_message_backend.h"

#include <platform/winmsg.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type kDispatchRequest = static_cast<QEvent::Type>(QEvent::registerEventType());
constexpr int kMessagesPerTurn = 256;

}  // namespace

QtMessageBackend::QtMessageBackend() {
    const tvk::MessageBackend backend{this, &QtMessageBackend::wake, &QtMessageBackend::pumpOne};
    tvk::installMessageBackend(&backend);
}

QtMessageBackend::~QtMessageBackend() {
    tvk::installMessageBackend(nullptr);
}

void QtMessageBackend::wake(void* context, unsigned int) {
    auto* self = static_cast<QtMessageBackend*>(context);
    if (!self->requested_.exchange(true))
        QCoreApplication::postEvent(self, new QEvent(kDispatchRequest));
}

bool QtMessageBackend::event(QEvent* event) {
    if (event->type() != kDispatchRequest)
        return QObject::event(event);
    // Cleared first: a post that arrives during the dispatch asks again.
    requested_ = false;
    // A bounded turn: under a flood from the line the queue refills as fast
    // as it drains, so input, timers and painting get their turn in between.
    for (int handled = 0; handled < kMessagesPerTurn; ++handled) {
        if (!tvk::dispatchOne())
            return true;
    }
    wake(this, 0);  // more are waiting: come back after the other events
    return true;
}

bool QtMessageBackend::pumpOne(void*) {
    if (tvk::dispatchOne())
        return true;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
}
