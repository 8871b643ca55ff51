// board_machine.h - the simulated board's behaviour without any I/O: which
// personality (interpreter or loader/monitor) takes each received byte, and
// what the board answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board_sim.h"
#include "interpreter.h"
#include "monitor.h"

namespace boardsim {

class BoardMachine {
  public:
    explicit BoardMachine(const Options& options)
        : options_(options), interpreter_(options_.prompt), monitor_(options_) {}
    BoardMachine(const BoardMachine&) = delete;
    BoardMachine& operator=(const BoardMachine&) = delete;

    // The board's answer to one received byte that came at line_rate bits
    // per second (0: unknown). Once a 'B' has set the board's rate, a byte
    // at another rate is garbage to it: not understood, only counted. 0x00
    // resets the board at any rate (it stands for the reset a user gives a
    // real board before a bootstrap), and the board then takes any rate
    // again until the next 'B'.
    std::string feed(std::uint8_t byte, const Faults& faults, int line_rate);
    // The line has been quiet for the stage gap.
    std::string on_quiet(const Faults& faults) { return monitor_.on_quiet(faults); }
    bool waiting_for_quiet() const { return !interpreting_ && monitor_.waiting_for_quiet(); }
    // The running BASIC program's next slice, and when it is due (see Interpreter).
    std::string run_slice(Interpreter::TimePoint now, const Faults& faults) {
        return interpreting_ ? interpreter_.run_slice(now, faults.no_echo) : std::string();
    }
    std::optional<Interpreter::TimePoint> run_due() const {
        return interpreting_ ? interpreter_.run_due() : std::nullopt;
    }
    // Sizes of the script and monitor uploads (0: the quiet line ends them).
    void set_upload_sizes(std::size_t script, std::size_t monitor) {
        options_.script_size = script;
        options_.monitor_size = monitor;
    }

    Mode mode() const { return interpreting_ ? Mode::Interpreter : monitor_.mode(); }
    const Options& options() const { return options_; }
    const Interpreter& interpreter() const { return interpreter_; }
    const Monitor& monitor() const { return monitor_; }
    std::size_t rate_mismatches() const { return rate_mismatches_; }

  private:
    Options options_;
    Interpreter interpreter_;
    Monitor monitor_;
    bool interpreting_ = true;
    std::size_t rate_mismatches_ = 0;
};

}  // namespace boardsim
