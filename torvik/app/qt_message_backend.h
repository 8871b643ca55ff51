// qt_message_backend.h - the Qt back end of the platform layer's window
// messages.
//
// A message posted from any thread (the serial receive thread posts its
// notifications) wakes the GUI thread, which then dispatches the queued
// messages in bounded turns, letting other events run between turns.
// Pumping inside the serial library's waits hands over to Qt, so windows
// keep painting and taking input while the library waits.
#pragma once

#include <QObject>
#include <atomic>

class QtMessageBackend : public QObject {
    Q_OBJECT
  public:
    // Installs the back end for the process; the object must live on the
    // GUI thread and stay until uninstalled (its destructor uninstalls it).
    QtMessageBackend();
    ~QtMessageBackend() override;

  protected:
    bool event(QEvent* event) override;

  private:
    static void wake(void* context, unsigned int window);
    static bool pumpOne(void* context);

    // Set while a dispatch request is on its way, so a burst of posts
    // costs one request.
    std::atomic<bool> requested_{false};
};
