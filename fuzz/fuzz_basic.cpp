// fuzz_basic.cpp - any text as a program for the simulated board's BASIC:
// lines that start with a number are the program, the other lines are what
// is typed for INPUT. Each run has a budget of statements (a program may
// loop forever; the board's Ctrl+C is what ends those), delays count as
// over, and an INPUT with nothing left to type is broken with Ctrl+C. The
// runner must not crash, must hand its output over in bounded slices, must
// end every program on a fresh line, and must stay ended.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "basic_runner.h"

namespace {

using boardsim::basic::RunState;
using boardsim::basic::Runner;

constexpr std::size_t kStatementBudget = 20'000;
constexpr std::size_t kSlice = 100;

struct Script {
    std::map<int, std::string> program;
    std::deque<std::string> typed;
};

// The board's own rule: the leading digits are the line number, capped.
int line_number(std::string_view line) {
    long number = 0;
    for (std::size_t i = 0; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        number = std::min(number * 10 + (line[i] - '0'), 1'000'000'000L);
    return static_cast<int>(number);
}

Script script_of(std::string_view text) {
    Script script;
    while (!text.empty()) {
        std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            script.program[line_number(line)] = std::string(line);
        } else {
            script.typed.emplace_back(line);
        }
    }
    return script;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script = script_of(std::string_view(reinterpret_cast<const char*>(data), size));
    Runner runner(script.program);
    std::string output;
    for (std::size_t spent = 0; spent < kStatementBudget && runner.state() != RunState::Ended; spent += kSlice) {
        RunState state = runner.run(kSlice);
        std::string slice = runner.take_output();
        // A slice stops once kOutputSlice bytes wait; one statement prints
        // at most a line's worth of strings on top.
        check(slice.size() < boardsim::basic::kOutputSlice + 1'000'000);
        output = output.substr(output.size() > 64 ? output.size() - 64 : 0) + slice;
        if (state == RunState::Input) {
            if (script.typed.empty()) {
                runner.interrupt();
            } else {
                runner.give_input(script.typed.front());
                script.typed.pop_front();
                output += "\r\n";  // the board's echo ends the typed line
            }
            output += runner.take_output();
        }
    }
    if (runner.state() == RunState::Ended) {
        check(output.empty() || output.ends_with("\r\n"));
        check(runner.run(kSlice) == RunState::Ended && runner.take_output().empty());
    }
    return 0;
}
