// interpreter.cpp - echo, line editing and the numbered program store of the
// simulated board's BASIC interpreter.
#include "interpreter.h"

#include <algorithm>
#include <cctype>

#include "board_sim.h"

namespace boardsim {

namespace {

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
    if (byte == '\r') {
        answer = end_line();
    } else {
        answer.assign(1, static_cast<char>(byte));
        if (is_backspace(byte)) {
            if (!line_.empty())
                line_.pop_back();
        } else if (byte != '\n' && line_.size() < kMaxLineLength) {
            line_.push_back(static_cast<char>(byte));
        }
    }
    return silent ? std::string() : answer;
}

std::string Interpreter::end_line() {
    std::string line;
    line.swap(line_);
    return "\r\n" + run_command(line) + prompt_;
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
