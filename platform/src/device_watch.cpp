/*
 * device_watch.cpp - inotify on the device folders, device identities and
 * the permission check of a device.
 */
#include <dirent.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/device_watch.h"

namespace tvk {
namespace {

constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string groupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

}  // namespace

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a closing '/', so that a name joins it with one.
std::string serialByIdFolder() {
    const char* given = std::getenv("TORVIK_SERIAL_BY_ID");
    std::string folder = given && *given ? given : "/dev/serial/by-id";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string deviceNode(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string serialIdentity(const std::string& device, const std::string& byIdFolder) {
    const std::string node = deviceNode(device);
    const std::string folder = deviceNode(byIdFolder);
    if (node.empty() || folder.empty())
        return {};
    // The device named by its by-id link: the link's folder, not the node's.
    if (deviceNode(parentFolder(device)) == folder)
        return nameOf(device);
    for (const std::string& name : entriesOf(folder)) {
        if (deviceNode(folder + "/" + name) == node)
            return name;
    }
    return {};
}

std::optional<AccessDenied> accessDenied(const std::string& device) {
    const std::string node = deviceNode(device);
    if (node.empty() || ::access(node.c_str(), R_OK | W_OK) == 0 || errno != EACCES)
        return std::nullopt;
    struct stat status {};
    if (::stat(node.c_str(), &status) != 0)
        return std::nullopt;
    return AccessDenied{node, groupName(status.st_gid)};
}

DeviceWatch::DeviceWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DeviceWatch::~DeviceWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

void DeviceWatch::watch(std::vector<std::string> folders) {
    removeWatches();
    folders_ = std::move(folders);
    renewWatches();
}

void DeviceWatch::removeWatches() {
    for (int wd : watches_)
        ::inotify_rm_watch(fd_, wd);
    watches_.clear();
}

// Adding a watch on a folder watched already gives its old number back, so
// renewing costs nothing for folders that stayed.
void DeviceWatch::renewWatches() {
    if (fd_ < 0)
        return;
    for (const std::string& folder : folders_) {
        const int wd = addNearestWatch(folder);
        if (wd >= 0 && std::find(watches_.begin(), watches_.end(), wd) == watches_.end())
            watches_.push_back(wd);
    }
}

// A folder that is not there yet is watched through the nearest folder
// above it that is; -1 when none can be watched.
int DeviceWatch::addNearestWatch(const std::string& folder) const {
    for (std::string at = folder;;) {
        const int wd = ::inotify_add_watch(fd_, at.c_str(), kWatchMask);
        const std::string up = parentFolder(at);
        if (wd >= 0 || up == at)
            return wd;
        at = up;
    }
}

bool DeviceWatch::takeChanges() {
    if (fd_ < 0)
        return false;
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count > 0) {
            changed = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN: nothing more
    }
    if (changed)
        renewWatches();
    return changed;
}

}  // namespace tvk
