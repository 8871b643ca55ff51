// interpreter.h - the BASIC interpreter side of the simulated board: echo,
// line editing, the prompt, the stored numbered program lines, and RUN.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "basic_runner.h"

namespace boardsim {

class Interpreter {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit Interpreter(char prompt) : prompt_(prompt) {}

    // The board's answer to one received byte (0x00 never reaches here).
    // With silent set the answer is computed but not returned.
    std::string feed(std::uint8_t byte, bool silent);
    // What the interpreter prints when it starts.
    std::string greeting() const { return std::string("\r\n") + prompt_; }

    // Runs the program started by RUN for one slice if it is due: its
    // output, with the prompt once it has ended.
    std::string run_slice(TimePoint now, bool silent);
    // When run_slice next has work; nothing while no program runs or it
    // waits for a typed line.
    std::optional<TimePoint> run_due() const;
    // The board resets: a running program is gone (its lines stay).
    void stop_program();

    const std::map<int, std::string>& program() const { return program_; }

  private:
    std::string end_line();
    std::string edit_line(std::uint8_t byte);
    std::string run_command(const std::string& line);
    void store_numbered_line(const std::string& line);
    std::string listing() const;
    std::string break_program();
    std::string program_output();

    char prompt_;
    std::string line_;                    // the line being typed
    std::map<int, std::string> program_;  // line number -> whole line
    std::unique_ptr<basic::Runner> runner_;  // the program RUN started, until it ends
    TimePoint resume_at_{};                  // when the running program may go on
};

}  // namespace boardsim
