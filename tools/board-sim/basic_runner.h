// basic_runner.h - runs a stored program of the simulated board's BASIC.
//
// Statements (several on a line, separated by ':'; keywords in either case):
//   [LET] name = expression        A, COUNT, A$, NAME$ ...; '$' names hold strings
//   PRINT items                    items separated by ';' (nothing between) or
//                                  ',' (to the next 14-column zone); a trailing
//                                  ';' or ',' keeps the line open
//   IF condition THEN line | statements   false: the rest of the line is skipped
//   GOTO line, GOSUB line, RETURN
//   FOR name = first TO last [STEP step] ... NEXT [name]
//                                  a loop that would not run at all goes on after
//                                  its NEXT; a FOR of a variable already looping
//                                  restarts that loop
//   INPUT ["prompt" ; | ,] name [, name ...]   one typed line per name, each
//                                  asked with "? " (after the prompt with ';')
//   OUT port, value                port and value 0 to 255; kept, not shown
//   DELAY milliseconds             the caller waits (Delay state)
//   END, STOP, REM remark
//
// Output uses CR LF line ends. The program ends at END, after its last line,
// or with one line of its own: "BREAK IN LINE n" (STOP, Ctrl+C) or
// "ERROR: <fault> IN LINE n", e.g. "ERROR: SYNTAX IN LINE 120"; that line
// starts on a fresh line and ends with CR LF.
//
// The runner does no I/O and never waits: the caller runs it in slices of a
// bounded number of statements, waits out its delays, hands it typed lines,
// and takes its output. Everything it holds is bounded by the program's
// size and the limits below, whatever the program does.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "basic_expression.h"
#include "basic_lexer.h"

namespace boardsim::basic {

inline constexpr std::size_t kMaxGosubDepth = 64;
inline constexpr std::size_t kMaxForDepth = 32;
inline constexpr std::size_t kPrintZone = 14;
// A slice of run() stops once this much output waits to be taken.
inline constexpr std::size_t kOutputSlice = 4096;

enum class RunState {
    Running,  // more statements to run
    Input,    // waits for give_input()
    Delay,    // waits delay() before the next run()
    Ended,
};

class Runner {
  public:
    // The program as the board stores it: line number -> the whole line,
    // its number first ("10 PRINT A").
    explicit Runner(const std::map<int, std::string>& program);

    // Runs up to the given number of statements; fewer when the program
    // ends, waits for input or a delay, or has kOutputSlice bytes of output
    // waiting. A Delay is over once run() is called again.
    RunState run(std::size_t statements);
    // The line typed for INPUT, without its line end; ignored unless the
    // state is Input. The board has echoed it, so output starts a new line.
    void give_input(std::string_view line);
    // Ctrl+C: the program ends with "BREAK IN LINE n"; no effect once ended.
    void interrupt();
    // The output since the last call.
    std::string take_output();

    RunState state() const { return state_; }
    std::chrono::milliseconds delay() const { return delay_; }
    // Port -> the last value OUT wrote to it.
    const std::map<int, int>& ports() const { return ports_; }

  private:
    struct Line {
        int number;
        std::vector<Token> tokens;
    };
    struct Position {
        std::size_t line = 0;   // index into lines_; lines_.size() is past the end
        std::size_t token = 0;  // index of a statement's first token
    };
    struct ForLoop {
        std::string variable;
        double last;
        double step;
        Position body;
    };
    struct Subroutine {
        Position back;
        std::size_t for_depth;  // loops open at the GOSUB; RETURN closes the rest
    };
    // What a statement leaves to the runner: go on after it, or it has
    // set the position (or ended the program) itself.
    enum class Flow { Next, Jumped };

    void step();
    Flow execute(Cursor& at);
    Flow assignment(Cursor& at);
    Flow print(Cursor& at);
    Flow if_then(Cursor& at);
    Flow go_to(Cursor& at);
    Flow gosub(Cursor& at);
    Flow return_from(Cursor& at);
    Flow for_loop(Cursor& at);
    Flow next(Cursor& at);
    Flow input(Cursor& at);
    Flow out(Cursor& at);
    Flow delay(Cursor& at);
    Flow end(Cursor& at, std::string_view message);

    // The statement after the one ending at the cursor, in the given line.
    Position after(std::size_t line, const Cursor& at) const;
    // Reads a line number and finds its line.
    Position line_target(Cursor& at) const;
    // Where a loop that does not run goes on: after its NEXT.
    Position after_matching_next(Position body) const;
    void forget_loop(const std::string& variable);
    int quantity(Cursor& at, int most);
    void assign(const std::string& name, Value value);
    void read_input(std::string_view line);

    void write(std::string_view text);
    void new_line();
    std::string in_line(std::string_view what) const;
    void fail(Fault fault);
    void finish(std::string_view message);

    std::vector<Line> lines_;  // in line-number order
    Position at_;              // the next statement
    int line_number_ = 0;      // the line of the statement started last
    RunState state_ = RunState::Running;
    Variables variables_;
    std::vector<ForLoop> for_loops_;    // invariant: size() <= kMaxForDepth
    std::vector<Subroutine> returns_;   // invariant: size() <= kMaxGosubDepth
    std::vector<std::string> input_names_;  // INPUT's names still to be read, last first
    std::chrono::milliseconds delay_{0};
    std::map<int, int> ports_;
    std::string output_;
    std::size_t column_ = 0;  // where the output's current line stands
};

}  // namespace boardsim::basic
