/*
 * device_watch.h - serial devices coming and going, and which device is
 * which.
 *
 * A USB serial adapter's /dev/ttyUSBn name goes to whichever adapter the
 * kernel meets first, so the name alone says nothing about the device behind
 * it. udev also gives each adapter a link in /dev/serial/by-id named after
 * its vendor, model and serial number: the name of that link is the
 * device's identity here. The folder can be replaced with the environment
 * variable TORVIK_SERIAL_BY_ID (tests and the demo give a simulated board a
 * link of that kind).
 *
 * DeviceWatch reports changes in folders (entries made, removed, renamed, or
 * changed in their permissions, which udev sets just after it makes a node)
 * through inotify: one descriptor the caller's event loop waits on, no
 * polling. udev removes /dev/serial/by-id when the last adapter goes, so a
 * folder that is missing is watched through its nearest existing parent and
 * taken up again once it is back.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tvk {

// $TORVIK_SERIAL_BY_ID when set and not empty, else "/dev/serial/by-id".
std::string serialByIdFolder();

// The folder a path names its file in: "/" for a file at the root, "." for
// a bare name.
std::string parentFolder(const std::string& path);

// The device node a path leads to, links followed; empty when there is none.
std::string deviceNode(const std::string& path);

// The identity of a device: its own name when the path is in byIdFolder,
// else the name of the entry there that leads to the same node (the first in
// name order); empty when the device has none.
std::string serialIdentity(const std::string& device, const std::string& byIdFolder);

// Why an existing device can't be opened for reading and writing by this
// process: permission is denied, and the device belongs to `group` (its
// name, or its number when it has none). Nothing when access is allowed or
// the device is missing.
struct AccessDenied {
    std::string node;
    std::string group;
};
std::optional<AccessDenied> accessDenied(const std::string& device);

class DeviceWatch {
  public:
    DeviceWatch();
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Watches these folders from now on (replacing those watched before).
    void watch(std::vector<std::string> folders);
    // Readable when something changed; -1 when inotify is not available.
    int fd() const { return fd_; }
    // Takes what changed without blocking and takes up folders that have
    // appeared. True when something had changed.
    bool takeChanges();

  private:
    void renewWatches();
    int addNearestWatch(const std::string& folder) const;
    void removeWatches();

    int fd_ = -1;
    std::vector<std::string> folders_;
    std::vector<int> watches_;
};

}  // namespace tvk
