// device_return.cpp - following the connected device across an unplug.
#include "device_return.h"

#include <platform/serial.h>
#include <QSocketNotifier>

// When either the folder watch or the hang-up notice has no descriptor, no notifier is made,
// check() never runs, and neither lost() nor back() is ever emitted.
DeviceReturn::DeviceReturn(QObject* parent) : QObject(parent) {
    if (watch_.fd() < 0 || tvk::hangUpNoticeFd() < 0)
        return;  // the device is simply not followed
    notifier_ = new QSocketNotifier(watch_.fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (watch_.takeChanges())
            check(false);
    });
    hangUps_ = new QSocketNotifier(tvk::hangUpNoticeFd(), QSocketNotifier::Read, this);
    connect(hangUps_, &QSocketNotifier::activated, this, [this] {
        if (tvk::takeHangUps())
            check(true);
    });
}

void DeviceReturn::follow(const QString& device) {
    // A hang-up noticed before is one of the line closed before this one.
    tvk::takeHangUps();
    device_ = device.toStdString();
    node_ = tvk::deviceNode(device_);
    byIdFolder_ = tvk::serialByIdFolder();
    identity_ = tvk::serialIdentity(device_, byIdFolder_);
    // A path that leads to no node leaves the state Idle, so check() emits nothing for this
    // device.
    state_ = node_.empty() ? State::Idle : State::Following;
    // A change in any of these three folders re-checks: the by-id link, the node's own folder and
    // the folder of the path as given.
    watch_.watch({byIdFolder_, tvk::parentFolder(node_), tvk::parentFolder(device_)});
}

void DeviceReturn::forget() {
    state_ = State::Idle;
    watch_.watch({});
}

// Following turns into Lost only once, so lost() comes once; after that, every further change or
// hang-up looks for byIdFolder/identity again and emits back() each time it leads to a node.
void DeviceReturn::check(bool hungUp) {
    if (state_ == State::Following && (hungUp || tvk::deviceNode(device_) != node_)) {
        state_ = State::Lost;
        emit lost();
    }
    // A lost device with an empty identity stays Lost without ever emitting back().
    if (state_ != State::Lost || identity_.empty())
        return;
    const std::string candidate = byIdFolder_ + "/" + identity_;
    if (!tvk::deviceNode(candidate).empty())
        emit back(QString::fromStdString(candidate));
}
