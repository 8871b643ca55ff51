// edit_file_system.cpp - the system calls under reading and saving files.
#include "edit_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

namespace edit_fs {
namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The names of a file's extended attributes from a list call (listxattr or
// flistxattr); a file system without them has none. False when they cannot
// be read.
template <typename List>
bool AttributeNames(List list, std::vector<std::string>& names) {
    ssize_t size = list(nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP;
    }
    std::string buffer(static_cast<size_t>(size), '\0');
    size = list(buffer.data(), buffer.size());
    if (size < 0) {
        return false;
    }
    for (size_t at = 0; at < static_cast<size_t>(size);) {
        names.emplace_back(buffer.c_str() + at);
        at += names.back().size() + 1;
    }
    return true;
}

// Makes the extended attributes of fd those of the file at original: those
// the new file got by itself (a folder's default ACL) and the original lacks
// go, the original's are copied.
bool CopyAttributes(int fd, const std::string& original) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    const char* path = original.c_str();
    if (!AttributeNames([&](char* out, size_t n) { return listxattr(path, out, n); }, wanted) ||
        !AttributeNames([&](char* out, size_t n) { return flistxattr(fd, out, n); }, present)) {
        return false;
    }
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            fremovexattr(fd, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : wanted) {
        ssize_t size = getxattr(path, name.c_str(), nullptr, 0);
        std::string value(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        if (size < 0 || (size = getxattr(path, name.c_str(), value.data(), value.size())) < 0 ||
            fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(size), 0) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The open does not wait: a named pipe without a writer (or a terminal
// waiting for its carrier) would hold a blocking open forever. The type is
// taken from the descriptor, so a path swapped after a check cannot slip
// through. O_NONBLOCK changes nothing for the regular files let through.
int OpenForReading(const char* path, struct stat& st) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int error = fstat(fd, &st) != 0   ? errno
                      : S_ISDIR(st.st_mode) ? EISDIR
                      : !S_ISREG(st.st_mode) ? ENXIO
                                            : 0;
    if (error) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int ReadBlock(int fd, char* block, int size) {
    int total = 0;
    while (total < size) {
        ssize_t got = read(fd, block + total, size - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<int>(got);
    }
    return total;
}

bool AtEndOfFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && lseek(fd, 0, SEEK_CUR) >= st.st_size;
}

bool HasReadOnlyAttribute(const char* path, const struct stat& st) {
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) {
        return true;
    }
    return access(path, W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string SaveTarget(const char* path) {
    char resolved[PATH_MAX];
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) {
        return resolved;
    }
    return path;
}

bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM;
}

int CreateBeside(const std::string& target, const char* kind, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string directory = DirectoryOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory + "/." + base + "." + kind + "-" + std::to_string(getpid()) + "-" +
               std::to_string(counter++);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Not blocking on a named pipe's open (a save over one replaces it).
int CheckNotLockedByOthers(const std::string& target) {
    int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return 0;  // nothing there to be locked
    }
    int result = flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    close(fd);  // also drops our probe lock
    return result;
}

void SyncDirectory(const std::string& target) {
    int fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The owner first (a change of owner clears set-id bits), then the
// attributes (an ACL sets the group bits), then the permissions, which
// agree with the ACL copied.
bool CarryAttributes(int fd, const std::string& original, const struct stat& st) {
    struct stat now;
    if (fstat(fd, &now) != 0) {
        return false;
    }
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) &&
        fchown(fd, st.st_uid, st.st_gid) != 0) {
        return false;
    }
    return CopyAttributes(fd, original) && fchmod(fd, st.st_mode & 07777) == 0;
}

int SyncAndClose(int fd, int result) {
    if (!result && fsync(fd) != 0) {
        result = errno;
    }
    if (close(fd) != 0 && !result) {
        result = errno;
    }
    return result;
}

int TruncateAtOffset(int fd) {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ftruncate(fd, end) == 0 ? 0 : errno;
}

int ReadWholeFile(const std::string& path, std::string& text) {
    struct stat st;
    int fd = OpenForReading(path.c_str(), st);
    if (fd < 0) {
        return errno;
    }
    if (st.st_size > INT_MAX) {
        close(fd);
        return EFBIG;
    }
    text.assign(static_cast<size_t>(st.st_size), '\0');
    const int got = ReadBlock(fd, text.data(), static_cast<int>(text.size()));
    const int result = got < 0 ? errno : 0;
    close(fd);
    text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return result;
}

int WriteWholeFile(int fd, const std::string& text) {
    if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, text.data(), text.size())) {
        return errno;
    }
    return TruncateAtOffset(fd);
}

int WriteBackupBeside(const std::string& target, const std::string& text, std::string& name) {
    int fd = CreateBeside(target, "backup", 0600, name);
    if (fd < 0) {
        const int error = errno;
        name.clear();
        return FolderRefuses(error) ? 0 : error;
    }
    const int result = SyncAndClose(fd, WriteAll(fd, text.data(), text.size()) ? 0 : errno);
    if (result) {
        unlink(name.c_str());
        name.clear();
        return result;
    }
    SyncDirectory(target);
    return 0;
}

}  // namespace edit_fs
