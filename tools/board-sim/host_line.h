// host_line.h - the host's end of a simulated board's line, for the tests
// and benchmarks: the slave device opened raw, with writes and reads bounded
// by generous waits, and the binary records a host puts on the line.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board_sim.h"

namespace boardsim::host {

using namespace std::chrono_literals;

class HostLine {
  public:
    explicit HostLine(const std::string& device);
    ~HostLine();
    HostLine(const HostLine&) = delete;
    HostLine& operator=(const HostLine&) = delete;

    void write(std::string_view bytes);
    // Reads until the bytes read end with expected or the wait runs out;
    // returns everything read.
    std::string read_until(std::string_view expected, std::chrono::milliseconds wait = 5s);
    // Reads until count bytes came or the wait runs out; returns how many.
    std::size_t read_count(std::size_t count, std::chrono::milliseconds wait = 5s);
    // Reads until the line has been quiet for the given time.
    std::string read_quiet(std::chrono::milliseconds quiet = 300ms);
    // Waits for the line to report a hang-up; true when it does.
    bool wait_hang_up(std::chrono::milliseconds wait = 5s);
    // Sets the line's rate (any rate), as a host changing its baud rate.
    void set_rate(int bits_per_second);

  private:
    // Waits until the line has bytes to read (true) or the deadline passed.
    bool readable(std::chrono::steady_clock::time_point deadline) const;
    // Appends what the line holds now; false when the line has ended.
    bool append_available(std::string& text);

    int fd_ = -1;
};

// A started board with the host's end of its line open.
struct OpenBoard {
    explicit OpenBoard(const Options& options = {}) : board(options) {
        board.start();
        line = std::make_unique<HostLine>(board.device_path());
    }
    BoardSim board;
    std::unique_ptr<HostLine> line;
};

// Writes bytes, then returns what the board answered within a quiet time.
std::string talk(HostLine& line, std::string_view bytes);

// A hex record as the host puts it on the line: marker, length, address
// high, address low, type, data, checksum. With corrupt set the checksum is
// off by one.
std::string wire_record(char marker, std::uint8_t type, std::uint16_t address,
                        const std::vector<std::uint8_t>& data, bool corrupt = false);

}  // namespace boardsim::host
