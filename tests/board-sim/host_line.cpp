// host_line.cpp - raw access to a simulated board's slave device for tests.
#include "host_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

namespace boardsim::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Converts the time left before the deadline into a poll timeout in whole milliseconds. A deadline
// already passed gives 0, so poll returns at once; a negative timeout would make poll wait without
// limit.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

// Without raw mode the terminal layer could echo, translate CR and LF, or hold bytes until a line
// ends. Raw mode lets the tests see the board's bytes exactly as sent.
HostLine::HostLine(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + device);
    termios settings{};
    ::tcgetattr(fd_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(fd_, TCSANOW, &settings);
}

HostLine::~HostLine() {
    ::close(fd_);
}

// write may take only part of the buffer, so each pass drops the bytes written and retries. A
// write interrupted by a signal is retried; any other failure throws.
void HostLine::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw std::runtime_error("write to the board failed");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string HostLine::read_until(std::string_view expected, std::chrono::milliseconds wait) {
    std::string text;
    // The deadline is fixed once, so wait bounds the whole call rather than each read.
    auto deadline = Clock::now() + wait;
    // The check runs on all text gathered so far, so the expected bytes may arrive split over
    // several reads. Bytes after them in the same read stay in the result. With an empty expected
    // the loop never runs and the result is empty.
    while (!text.ends_with(expected)) {
        pollfd fd{fd_, POLLIN, 0};
        // Ends on timeout, on a poll error, or when the line is ready without data, such as on a
        // hang-up.
        if (::poll(&fd, 1, remaining_ms(deadline)) <= 0 || !(fd.revents & POLLIN))
            break;
        char buffer[4096];
        ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

std::string HostLine::read_quiet(std::chrono::milliseconds quiet) {
    std::string text;
    for (;;) {
        pollfd fd{fd_, POLLIN, 0};
        // Each poll waits the full quiet time again, so a board that keeps sending keeps this
        // reading.
        if (::poll(&fd, 1, static_cast<int>(quiet.count())) <= 0 || !(fd.revents & POLLIN)) {
            return text;
        }
        char buffer[4096];
        ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Data that arrives is read and thrown away, so the loop goes on waiting for a hang-up. A read
// failing with EIO also counts as one.
bool HostLine::wait_hang_up(std::chrono::milliseconds wait) {
    auto deadline = Clock::now() + wait;
    for (;;) {
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, remaining_ms(deadline)) <= 0)
            return false;
        if (fd.revents & (POLLHUP | POLLERR))
            return true;
        char buffer[256];
        if (::read(fd_, buffer, sizeof buffer) < 0 && errno == EIO)
            return true;
    }
}

std::string talk(HostLine& line, std::string_view bytes) {
    line.write(bytes);
    return line.read_quiet();
}

}  // namespace boardsim::testing
