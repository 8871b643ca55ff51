// host_line.h - the host's end of a simulated board's line in the tests: the
// slave device opened raw, with writes and reads bounded by generous waits.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "board_sim.h"

namespace boardsim::testing {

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
    // Reads until the line has been quiet for the given time.
    std::string read_quiet(std::chrono::milliseconds quiet = 300ms);
    // Waits for the line to report a hang-up; true when it does.
    bool wait_hang_up(std::chrono::milliseconds wait = 5s);

  private:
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

}  // namespace boardsim::testing
