// interpreter.cpp - echo, line editing, the numbered program store of the
// simulated board's BASIC interpreter, and the program RUN starts.
//
// While a program runs the board takes no commands: Ctrl+C breaks it, and
// other bytes are ignored unless it waits for INPUT, which reads an edited,
// echoed line as the command line does.
#include "interpreter.h"

#include <algorithm>
#include <cctype>

#include "board_sim.h"

namespace boardsim {

namespace {

constexpr std::uint8_t kBreak = 0x03;  // Ctrl+C
// Statements run per slice: small enough that the board answers its line
// between slices, large enough that the slices cost little.
constexpr std::size_t kSliceStatements = 1000;

bool is_backspace(std::uint8_t byte) {
    return byte == 0x08 || byte == 0x7F;
}

std::string trimmed_upper(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t");
    std::string word = text.substr(first, last - first + 1);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

}  // namespace

std::string Interpreter::feed(std::uint8_t byte, bool silent) {
    std::string answer;
    if (runner_ && byte == kBreak) {
        answer = break_program();
    } else if (runner_ && runner_->state() != basic::RunState::Input) {
        // a running program takes no typing
    } else if (byte == '\r') {
        answer = end_line();
    } else {
        answer = edit_line(byte);
    }
    return silent ? std::string() : answer;
}

std::string Interpreter::edit_line(std::uint8_t byte) {
    if (is_backspace(byte)) {
        if (!line_.empty())
            line_.pop_back();
    } else if (byte != '\n' && line_.size() < kMaxLineLength) {
        line_.push_back(static_cast<char>(byte));
    }
    return std::string(1, static_cast<char>(byte));
}

std::string Interpreter::end_line() {
    std::string line;
    line.swap(line_);
    if (runner_) {
        runner_->give_input(line);
        return "\r\n" + program_output();
    }
    std::string answer = "\r\n" + run_command(line);
    return runner_ ? answer : answer + prompt_;
}

std::string Interpreter::run_slice(TimePoint now, bool silent) {
    if (!runner_ || runner_->state() == basic::RunState::Input || now < resume_at_)
        return {};
    basic::RunState state = runner_->run(kSliceStatements);
    resume_at_ = state == basic::RunState::Delay ? now + runner_->delay() : now;
    std::string output = program_output();
    return silent ? std::string() : output;
}

std::optional<Interpreter::TimePoint> Interpreter::run_due() const {
    if (!runner_ || runner_->state() == basic::RunState::Input)
        return std::nullopt;
    return resume_at_;
}

void Interpreter::stop_program() {
    runner_.reset();
    line_.clear();
}

std::string Interpreter::break_program() {
    runner_->interrupt();
    line_.clear();
    return program_output();
}

// The program's output so far; once it has ended, the prompt follows.
std::string Interpreter::program_output() {
    std::string output = runner_->take_output();
    if (runner_->state() == basic::RunState::Ended) {
        runner_.reset();
        output += prompt_;
    }
    return output;
}

std::string Interpreter::run_command(const std::string& line) {
    auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
        store_numbered_line(line.substr(first));
        return {};
    }
    std::string command = trimmed_upper(line);
    if (command == "LIST")
        return listing();
    if (command == "NEW")
        program_.clear();
    if (command == "RUN") {
        runner_ = std::make_unique<basic::Runner>(program_);
        resume_at_ = {};
    }
    return {};
}

void Interpreter::store_numbered_line(const std::string& line) {
    std::size_t digits = 0;
    long number = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
        number = std::min(number * 10 + (line[digits] - '0'), 1000000000L);
        ++digits;
    }
    bool bare = line.find_first_not_of(" \t", digits) == std::string::npos;
    if (bare) {
        program_.erase(static_cast<int>(number));
    } else {
        program_[static_cast<int>(number)] = line;
    }
}

std::string Interpreter::listing() const {
    std::string text;
    for (const auto& [number, line] : program_)
        text += line + "\r\n";
    return text;
}

}  // namespace boardsim
