// monitor.cpp - the simulated board's boot loader and monitor: uploads of the
// script and the monitor image, monitor commands and hex record decoding.
#include "monitor.h"

#include <cctype>

namespace boardsim {

namespace {

// The four bytes after a record's marker and before its data. With the checksum byte at the end, a
// record with data length n is n + 5 bytes long.
constexpr std::size_t kRecordHeader = 4;  // length, address high, low, type
// A 'B' command keeps at most this many hex digits, and one more digit ends the command.
constexpr std::size_t kMaxBaudDigits = 8;

// Either marker opens a record, and the marker of each record is kept in record_markers_.
bool is_marker(std::uint8_t byte) {
    return byte == '=' || byte == ':';
}

}  // namespace

// Returns the bytes the board sends on reset. The memory image, the record and checksum counters
// and rate_code_ all survive a reset; only the agreement on the rate is forgotten. With the
// no_handshake fault the board stays in its loader and sends nothing.
std::string Monitor::reset(const Faults& faults) {
    command_ = Command::Idle;
    download_mode_ = false;
    base_ = 0;
    rate_agreed_ = false;
    if (faults.no_handshake) {
        mode_ = Mode::BootLoader;
        return {};
    }
    mode_ = Mode::LoadingScript;
    script_.clear();
    return std::string(1, static_cast<char>(options_.handshake));
}

// An upload with a known size ends by itself when that size is reached. So only an upload of size
// 0 that has taken at least one byte waits for the line to go quiet.
bool Monitor::waiting_for_quiet() const {
    if (mode_ == Mode::LoadingScript)
        return options_.script_size == 0 && !script_.empty();
    if (mode_ == Mode::LoadingMonitor)
        return options_.monitor_size == 0 && !monitor_image_.empty();
    return taking_data();  // a record or a 'G' the host gave up on
}

// Tells a 0x00 that belongs to an upload, a record or the two bytes after 'G' apart from a 0x00
// that resets the board.
bool Monitor::taking_data() const {
    return mode_ == Mode::LoadingScript || mode_ == Mode::LoadingMonitor ||
           (mode_ == Mode::Monitor &&
            (command_ == Command::Record || command_ == Command::GoAddress));
}

// Reading clears the request, so each 'g' is reported once.
bool Monitor::take_start_request() {
    bool requested = start_requested_;
    start_requested_ = false;
    return requested;
}

std::string Monitor::feed(std::uint8_t byte, const Faults& faults) {
    switch (mode_) {
        case Mode::LoadingScript:
        case Mode::LoadingMonitor:
            return take_upload_byte(byte, faults);
        case Mode::Monitor:
            return feed_command(byte, faults);
        default:
            return {};  // the loader waits for 0x00
    }
}

// Both uploads share this path; the mode picks the buffer and the expected size. With a size of 0
// the upload ends only through on_quiet. Otherwise it ends on the byte that reaches the size.
std::string Monitor::take_upload_byte(std::uint8_t byte, const Faults& faults) {
    bool script = mode_ == Mode::LoadingScript;
    std::string& image = script ? script_ : monitor_image_;
    image.push_back(static_cast<char>(byte));
    std::size_t size = script ? options_.script_size : options_.monitor_size;
    return size != 0 && image.size() >= size ? finish_upload(faults) : std::string();
}

// In Monitor mode, quiet drops the unfinished command and gives no answer. During an upload it
// completes the stage as if the size had been reached.
std::string Monitor::on_quiet(const Faults& faults) {
    if (!waiting_for_quiet())
        return {};
    if (mode_ == Mode::Monitor) {
        command_ = Command::Idle;  // the unfinished command is dropped
        return {};
    }
    return finish_upload(faults);
}

// The script upload leads to the monitor upload, which leads to Monitor mode. The faults only
// suppress the '#' or '>' acknowledgement; the stage advances either way.
std::string Monitor::finish_upload(const Faults& faults) {
    if (mode_ == Mode::LoadingScript) {
        mode_ = Mode::LoadingMonitor;
        monitor_image_.clear();
        return faults.no_script_ack ? std::string() : std::string("#");
    }
    mode_ = Mode::Monitor;
    command_ = Command::Idle;
    return faults.no_monitor_ack ? std::string() : std::string(">");
}

std::string Monitor::feed_command(std::uint8_t byte, const Faults& faults) {
    switch (command_) {
        case Command::Idle:
            return start_command(byte, faults);
        // 'D' counts only when the very next byte is a carriage return. Any other byte starts a
        // command of its own, so "DG" starts a 'G'.
        case Command::AfterD:
            command_ = Command::Idle;
            if (byte == '\r') {
                download_mode_ = true;
                // Entering download mode resets the base, so the records that follow are placed at
                // their own addresses until a base record arrives.
                base_ = 0;
                return {};
            }
            return start_command(byte, faults);
        case Command::GoAddress:
            // The two bytes after 'G' are taken without being looked at. The reply comes after the
            // second one: go_bytes_ goes 1 and then 2.
            if (++go_bytes_ < 2)
                return {};
            command_ = Command::Idle;
            return "16";
        case Command::Baud:
            return take_baud_byte(byte, faults);
        case Command::Record:
            return take_record_byte(byte, faults);
    }
    return {};
}

std::string Monitor::start_command(std::uint8_t byte, const Faults& faults) {
    // Markers are checked before anything else, so a record can start whether or not download mode
    // is on.
    if (is_marker(byte)) {
        command_ = Command::Record;
        record_.clear();
        marker_ = static_cast<char>(byte);
        return {};
    }
    switch (byte) {
        case '\r':
            // In download mode the first carriage return only leaves that mode, with no banner.
            if (download_mode_) {
                download_mode_ = false;
                return {};
            }
            return "\r\nvantle\r\n";
        case 'D':
            command_ = Command::AfterD;
            return {};
        case 'G':
            command_ = Command::GoAddress;
            go_bytes_ = 0;
            return {};
        case 'B':
            command_ = Command::Baud;
            baud_digits_.clear();
            return {};
        case 'g':
            // The request waits here until take_start_request reads it. Download mode ends as
            // well.
            start_requested_ = true;
            download_mode_ = false;
            return {};
        default:
            return {};  // the monitor ignores what it doesn't know
    }
}

// For example, "B1C\r" keeps "1C" and sets rate_code_ to 0x1C = 28. A ninth digit or any other
// non-digit abandons the command and is handled as the start of a new one. A bare "B\r" leaves the
// rate as it was.
std::string Monitor::take_baud_byte(std::uint8_t byte, const Faults& faults) {
    if (std::isxdigit(byte) && baud_digits_.size() < kMaxBaudDigits) {
        baud_digits_.push_back(static_cast<char>(byte));
        return {};
    }
    command_ = Command::Idle;
    if (byte != '\r')
        return start_command(byte, faults);  // the command is abandoned
    if (!baud_digits_.empty()) {
        rate_code_ = static_cast<unsigned>(std::stoul(baud_digits_, nullptr, 16));
        rate_agreed_ = true;
    }
    return {};
}

// The first header byte is the data length, so the full size is known once the fifth byte arrives.
// Length 0 completes at 5 bytes; length 2 completes at 4 + 2 + 1 = 7.
std::string Monitor::take_record_byte(std::uint8_t byte, const Faults& faults) {
    record_.push_back(static_cast<char>(byte));
    if (record_.size() <= kRecordHeader)
        return {};
    std::size_t length = static_cast<std::uint8_t>(record_[0]);
    return record_.size() == kRecordHeader + length + 1 ? finish_record(faults) : std::string();
}

// All bytes after the marker, checksum included, must sum to 0 mod 256. Example: length 1, address
// 0x0010, type 0 and data 0xAB sum to 0xBC, so a checksum of 0x44 brings the total to 0x100. A
// failed record is counted but not applied, and it is still acknowledged.
std::string Monitor::finish_record(const Faults& faults) {
    command_ = Command::Idle;
    ++records_received_;
    record_markers_.push_back(marker_);
    unsigned sum = 0;
    for (char c : record_)
        sum += static_cast<std::uint8_t>(c);
    if (sum % 256 == 0) {
        apply_record();
    } else {
        ++checksum_failures_;
    }
    // With no_record_ack_from = 3, records 1 and 2 get '.', and every record from the third on
    // gets nothing. A value of 0 acknowledges every record.
    bool acknowledged =
        faults.no_record_ack_from == 0 || records_received_ < faults.no_record_ack_from;
    return acknowledged ? "." : "";
}

void Monitor::apply_record() {
    // Data bytes go to base_ + address + i. value is the first two data bytes, high byte first,
    // and is read only when there are at least two.
    auto byte_at = [this](std::size_t i) { return static_cast<std::uint8_t>(record_[i]); };
    std::size_t length = byte_at(0);
    std::uint32_t address = (byte_at(1) << 8) | byte_at(2);
    std::uint32_t value = length >= 2 ? (byte_at(4) << 8) | byte_at(5) : 0;
    switch (byte_at(3)) {
        case 0x00:
            for (std::size_t i = 0; i < length; ++i) {
                memory_[base_ + address + static_cast<std::uint32_t>(i)] = byte_at(4 + i);
            }
            break;
        case 0x02:
            // Example: a value of 0x1234 gives a base of 0x12340.
            base_ = value << 4;
            break;
        case 0x04:
            // Example: a value of 0x0001 gives a base of 0x10000.
            base_ = value << 16;
            break;
        default:
            break;  // end of file and start addresses change nothing here
    }
}

}  // namespace boardsim
