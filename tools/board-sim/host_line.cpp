// host_line.cpp - raw access to a simulated board's slave device.
#include "host_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "platform/line_settings.h"

namespace boardsim::host {

namespace {

using Clock = std::chrono::steady_clock;

// Clamps at zero because poll treats a negative timeout as a wait without end; a deadline already
// passed must make poll return at once instead.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

HostLine::HostLine(const std::string& device) {
    // O_NOCTTY keeps the device from becoming the controlling terminal of the process that opens
    // it.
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

void HostLine::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the loop sends the rest and retries after a
        // signal.
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw std::runtime_error("write to the board failed");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool HostLine::readable(Clock::time_point deadline) const {
    pollfd fd{fd_, POLLIN, 0};
    // A hang-up with no data pending gives false here, which ends every read loop.
    return ::poll(&fd, 1, remaining_ms(deadline)) > 0 && (fd.revents & POLLIN);
}

bool HostLine::append_available(std::string& text) {
    char buffer[4096];
    ssize_t count = ::read(fd_, buffer, sizeof buffer);
    // Zero or a failed read (EIO once the master closes) ends the line.
    if (count <= 0)
        return false;
    text.append(buffer, static_cast<std::size_t>(count));
    return true;
}

std::string HostLine::read_until(std::string_view expected, std::chrono::milliseconds wait) {
    std::string text;
    auto deadline = Clock::now() + wait;
    // The match is checked only against the end of all text read so far.
    while (!text.ends_with(expected) && readable(deadline) && append_available(text)) {
    }
    return text;
}

std::size_t HostLine::read_count(std::size_t count, std::chrono::milliseconds wait) {
    std::size_t total = 0;
    auto deadline = Clock::now() + wait;
    while (total < count && readable(deadline)) {
        char buffer[65536];
        // Asks for no more than the bytes still wanted, so later bytes stay on the line.
        ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, count - total));
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::string HostLine::read_quiet(std::chrono::milliseconds quiet) {
    std::string text;
    // The deadline is renewed for each chunk. Example: chunks 50 ms apart keep the loop going, and
    // it returns 300 ms after the last one.
    while (readable(Clock::now() + quiet) && append_available(text)) {
    }
    return text;
}

bool HostLine::wait_hang_up(std::chrono::milliseconds wait) {
    auto deadline = Clock::now() + wait;
    for (;;) {
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, remaining_ms(deadline)) <= 0)
            return false;
        if (fd.revents & (POLLHUP | POLLERR))
            return true;
        char buffer[256];
        // Pending data is read and discarded; a read failing with EIO means the master side is
        // gone.
        if (::read(fd_, buffer, sizeof buffer) < 0 && errno == EIO)
            return true;
    }
}

void HostLine::set_rate(int bits_per_second) {
    if (!tvk::applyLineSettings(fd_, bits_per_second))
        throw std::runtime_error("the line refuses the rate " + std::to_string(bits_per_second));
}

std::string talk(HostLine& line, std::string_view bytes) {
    line.write(bytes);
    return line.read_quiet();
}

std::string wire_record(char marker, std::uint8_t type, std::uint16_t address,
                        const std::vector<std::uint8_t>& data, bool corrupt) {
    std::string record(1, marker);
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(data.size()),
                                      static_cast<std::uint8_t>(address >> 8),
                                      static_cast<std::uint8_t>(address & 0xFF), type};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t byte : body)
        sum += byte;
    // The checksum is the two's complement of the byte sum. Example: length 1, address 0x0010,
    // type 0, data 0x05 sum to 0x16, and 0x100 - 0x16 = 0xEA brings the total to 0x100, which is 0
    // modulo 256.
    body.push_back(static_cast<std::uint8_t>(0x100 - sum % 0x100 + (corrupt ? 1 : 0)));
    record.append(body.begin(), body.end());
    return record;
}

}  // namespace boardsim::host
