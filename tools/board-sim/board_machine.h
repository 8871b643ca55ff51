// board_machine.h - the simulated board's behaviour without any I/O: which
// personality (interpreter or loader/monitor) takes each received byte, and
// what the board answers.
#pragma once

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

    // The board's answer to one received byte.
    std::string feed(std::uint8_t byte, const Faults& faults);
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

    Mode mode() const { return interpreting_ ? Mode::Interpreter : monitor_.mode(); }
    const Options& options() const { return options_; }
    const Interpreter& interpreter() const { return interpreter_; }
    const Monitor& monitor() const { return monitor_; }

  private:
    Options options_;
    Interpreter interpreter_;
    Monitor monitor_;
    bool interpreting_ = true;
};

}  // namespace boardsim
