// interpreter.h - the BASIC interpreter side of the simulated board: echo,
// line editing, the prompt, and the stored numbered program lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace boardsim {

class Interpreter {
  public:
    explicit Interpreter(char prompt) : prompt_(prompt) {}

    // The board's answer to one received byte (0x00 never reaches here).
    // With silent set the answer is computed but not returned.
    std::string feed(std::uint8_t byte, bool silent);
    // What the interpreter prints when it starts.
    std::string greeting() const { return std::string("\r\n") + prompt_; }

    const std::map<int, std::string>& program() const { return program_; }

  private:
    std::string end_line();
    std::string run_command(const std::string& line);
    void store_numbered_line(const std::string& line);
    std::string listing() const;

    char prompt_;
    std::string line_;                    // the line being typed
    std::map<int, std::string> program_;  // line number -> whole line
};

}  // namespace boardsim
