// device_return.h - DeviceReturn follows the device the TTY window is
// connected to: it tells when the device is gone (unplugged: its node or its
// by-id link vanished, or now leads elsewhere) and when a device with the
// same identity is there again (platform/device_watch.h says what the
// identity is). A device without an identity is followed until it goes, and
// never taken back: nothing tells it apart from another one under its name.
//
// Driven by the inotify watch of the by-id folder, the folder of the node
// and that of the path given, and by the serial layer's hang-up notice (a
// read that finds the device gone); no polling. Each change re-checks the
// state, so a device that went and came back between two looks is still
// seen, also when it came back under the same node name.
#pragma once

#include <platform/device_watch.h>
#include <QObject>
#include <QString>

class QSocketNotifier;

class DeviceReturn : public QObject {
    Q_OBJECT
  public:
    explicit DeviceReturn(QObject* parent = nullptr);

    // Follows the device at this path, connected just now.
    void follow(const QString& device);
    // Stops following (disconnected on purpose, or connected elsewhere).
    void forget();
    // The identity of the device followed; empty when it has none.
    QString identity() const { return QString::fromStdString(identity_); }

  signals:
    // The device followed went away; emitted once.
    void lost();
    // After lost(): a device with the same identity is there, at `device`.
    // Emitted at each change until follow() or forget() is called.
    void back(const QString& device);

  private:
    enum class State { Idle, Following, Lost };

    void check(bool hungUp);

    tvk::DeviceWatch watch_;
    QSocketNotifier* notifier_ = nullptr;
    QSocketNotifier* hangUps_ = nullptr;
    State state_ = State::Idle;
    std::string device_;
    std::string node_;
    std::string byIdFolder_;
    std::string identity_;
};
