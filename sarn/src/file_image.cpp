/*
 * file_image.cpp - loading a board file whole, with the failure reports.
 */
#include "file_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "report_sink.h"

namespace sarn {
namespace {

// Owns a file descriptor for the duration of a load.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

LoadResult failed(std::string text) {
    report(text, Beep::Exclamation);
    return {std::nullopt, std::move(text)};
}

// Reads exactly image.size() bytes; false on an error or a short file.
bool readWhole(int fd, FileImage& image) {
    std::size_t done = 0;
    while (done < image.size()) {
        ssize_t n = ::read(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoadResult loadFileImage(const char* path) {
    std::string name = path ? path : "";
    FileDescriptor file(path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1);
    struct stat status {};
    // A directory or a device is no file to send: it cannot be opened as one.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return failed("Cannot open file " + name);

    FileImage image;
    try {
        image.resize(static_cast<std::size_t>(status.st_size));
    } catch (const std::exception&) {  // bad_alloc, or a size beyond any vector
        return failed("Cannot allocate memory for file download");
    }
    if (!readWhole(file.get(), image))
        return failed("Cannot read file!");
    return {std::move(image), {}};
}

}  // namespace sarn
