// background_load.cpp - the worker thread and the waiting event loop.
#include "background_load.h"

#include "edit_buffer.h"

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QEventLoop>
#include <thread>

namespace {

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

int loadInBackground(SECEditBuffer& buffer, const QByteArray& path) {
    WaitCursor waitCursor;
    QEventLoop waiting;
    int result = 0;
    // The quit is queued to the loop, so it also ends a loop that had not
    // started yet when the worker finished.
    std::thread worker([&] {
        result = buffer.LoadFile(path.constData());
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}
