// device_watch_test.cpp - device identities through by-id style links, the
// watch over a folder that appears only later, and the permission check.
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/device_watch.h"

namespace {

struct Pty {
    Pty() {
        char name[128];
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/device-watch-XXXXXX";
        path_ = ::mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

bool readableWithin(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

TEST(DeviceIdentity, IsTheByIdNameWhicheverPathLeadsToTheDevice) {
    Pty adapter;
    Pty other;
    ASSERT_FALSE(adapter.path.empty());
    TempFolder root;
    ASSERT_EQ(::mkdir((root / "dev").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root / "by-id").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(adapter.path.c_str(), (root / "dev/ttyUSB0").c_str()), 0);
    ASSERT_EQ(::symlink("../dev/ttyUSB0", (root / "by-id/usb-Maker_Adapter_A1-if00").c_str()), 0);
    ASSERT_EQ(::symlink(other.path.c_str(), (root / "dev/ttyUSB1").c_str()), 0);
    struct Case {
        std::string device;
        std::string identity;
    };
    const Case cases[] = {
        {root / "by-id/usb-Maker_Adapter_A1-if00", "usb-Maker_Adapter_A1-if00"},
        {root / "dev/ttyUSB0", "usb-Maker_Adapter_A1-if00"},  // the node's name
        {adapter.path, "usb-Maker_Adapter_A1-if00"},
        {root / "dev/ttyUSB1", ""},  // no by-id link leads there
        {root / "dev/ttyUSB9", ""},  // no such device
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvk::serialIdentity(c.device, root / "by-id"), c.identity) << c.device;
    EXPECT_EQ(tvk::deviceNode(root / "by-id/usb-Maker_Adapter_A1-if00"), adapter.path);
}

TEST(DeviceWatch, SeesLinksComeAndGoAlsoInAFolderThatAppearsLater) {
    TempFolder root;
    const std::string byId = root / "by-id";
    tvk::DeviceWatch watch;
    ASSERT_GE(watch.fd(), 0);
    watch.watch({byId});  // not there yet: its parent is watched
    EXPECT_FALSE(watch.takeChanges());

    ASSERT_EQ(::mkdir(byId.c_str(), 0755), 0);
    ASSERT_TRUE(readableWithin(watch.fd(), 5000));
    EXPECT_TRUE(watch.takeChanges());  // and the new folder is watched now
    EXPECT_FALSE(watch.takeChanges());

    const std::string link = byId + "/usb-board";
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    ASSERT_TRUE(readableWithin(watch.fd(), 5000));
    EXPECT_TRUE(watch.takeChanges());
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_TRUE(readableWithin(watch.fd(), 5000));
    EXPECT_TRUE(watch.takeChanges());
}

// What accessDenied() says of a device its owner has closed to everyone:
// 0 when it names the device and its group, and nothing of a missing one.
int checkClosedDevice() {
    Pty device;
    if (device.path.empty() || tvk::accessDenied(device.path).has_value())
        return 1;
    struct stat status {};
    if (::chmod(device.path.c_str(), 0) != 0 || ::stat(device.path.c_str(), &status) != 0)
        return 2;
    const auto denied = tvk::accessDenied(device.path);
    const group* owner = ::getgrgid(status.st_gid);
    const std::string group = owner ? owner->gr_name : std::to_string(status.st_gid);
    if (!denied || denied->node != device.path || denied->group != group)
        return 3;
    return tvk::accessDenied("/nonexistent/ttyUSB0").has_value() ? 4 : 0;
}

// Root opens every device: as root the check runs in a child process that
// has become the unprivileged user "nobody".
TEST(DeviceAccess, NamesTheGroupOfADeviceThisUserMayNotOpen) {
    if (::geteuid() != 0) {
        EXPECT_EQ(checkClosedDevice(), 0);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped ? checkClosedDevice() : 10);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: allowed at first? 2: chmod, 3: wrong answer, "
                                         "4: a missing device, 10: could not become nobody";
}

}  // namespace
