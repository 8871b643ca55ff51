/*
 * serial_port.cpp - opening, reading, writing and waiting on a serial port.
 *
 * The device is opened non-blocking. A waiting reader polls the device and an
 * eventfd together, so wake() (from a disconnecting thread) ends the wait at
 * once; this is the one blocking point of a receive loop.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/line_settings.h"
#include "platform/serial.h"

namespace tvk {
namespace {

void closeQuietly(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Exclusive on two levels: TIOCEXCL keeps other non-root opens away and the
// advisory lock makes cooperating programs (root included) refuse the port.
bool takeExclusive(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    ::ioctl(fd, TIOCEXCL);
    return true;
}

bool waitWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
        int n = ::poll(&p, 1, -1);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP | POLLNVAL));
    }
}

}  // namespace

int hangUpNoticeFd() {
    static const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

bool takeHangUps() {
    std::uint64_t count = 0;
    return hangUpNoticeFd() >= 0 && ::read(hangUpNoticeFd(), &count, sizeof count) > 0;
}

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const std::string& name) {
    close();
    std::string path = resolvePortName(name);
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!::isatty(fd) || !takeExclusive(fd)) {
        ::close(fd);
        return false;
    }
    int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    wakeFd_ = wakeFd;
    hungUp_ = false;
    return true;
}

// DTR and RTS go on as part of the line settings (best effort: a
// pseudo-terminal has no modem lines).
bool SerialPort::configure(int bitsPerSecond) {
    if (!isOpen() || !applyLineSettings(fd_, bitsPerSecond))
        return false;
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIS, &lines);
    return true;
}

int SerialPort::lineRate() const {
    return isOpen() ? readLineRate(fd_) : 0;
}

void SerialPort::close() {
    if (fd_ >= 0)
        ::ioctl(fd_, TIOCNXCL);
    closeQuietly(fd_);
    closeQuietly(wakeFd_);
    hungUp_ = false;
}

std::size_t SerialPort::pendingInput() const {
    int count = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<std::size_t>(count);
}

std::size_t SerialPort::readAvailable(unsigned char* buffer, std::size_t size) {
    if (fd_ < 0 || !buffer || size == 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(fd_, buffer, size);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        return 0;  // nothing held (EAGAIN), end of line or a broken device
    }
}

bool SerialPort::writeAll(const unsigned char* bytes, std::size_t count) {
    if (fd_ < 0)
        return false;
    while (count > 0) {
        ssize_t n = ::write(fd_, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitWritable(fd_))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

SerialPort::WaitResult SerialPort::waitForInput() {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
    // Once the device has hung up it reports POLLHUP forever; watching it
    // would turn this wait into a busy loop, so only the wake-up counts then.
    nfds_t count = hungUp_ ? 1 : 2;
    for (;;) {
        int n = ::poll(fds, count, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return WaitResult::Woken;
        if (fds[0].revents & POLLIN) {
            std::uint64_t value;
            [[maybe_unused]] ssize_t ignored = ::read(wakeFd_, &value, sizeof value);
            return WaitResult::Woken;
        }
        // A hung-up device may also report POLLIN (its read fails at once);
        // only bytes still held count as data then.
        bool broken = fds[1].revents & (POLLHUP | POLLERR | POLLNVAL);
        if (broken && pendingInput() == 0) {
            hungUp_ = true;
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t ignored = ::write(hangUpNoticeFd(), &one, sizeof one);
            return WaitResult::HungUp;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
            return WaitResult::Data;
    }
}

void SerialPort::wake() {
    if (wakeFd_ < 0)
        return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
}

void SerialPort::purge() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

void SerialPort::setDtr(bool on) {
    if (fd_ < 0)
        return;
    int lines = TIOCM_DTR;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &lines);
}

}  // namespace tvk
