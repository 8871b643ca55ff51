// basic_runner_test.cpp - the simulated board's BASIC on its own: small
// programs and their exact output, every way a program ends, and the
// bounds that keep a runaway program from taking the board with it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "basic_runner.h"

namespace boardsim::basic {
namespace {

// Lines as the board stores them, from "10 PRINT 1\n20 END".
std::map<int, std::string> program_of(const std::string& text) {
    // Each line is keyed by the number std::stoi reads from its start, and the stored text keeps
    // that number. A later line with the same number replaces the earlier one, and an empty text
    // gives an empty program.
    std::map<int, std::string> program;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        program[std::stoi(line)] = line;
        start = end + 1;
    }
    return program;
}

// Runs to the end, answering INPUT with the typed lines in turn and taking
// every delay as over; the output of the whole run. Stops at the first
// INPUT with nothing left to type, or after a generous budget.
std::string run_to_end(Runner& runner, const std::vector<std::string>& typed = {}) {
    // The budget is 1000 slices of run(1000). Output is also collected right after give_input, so
    // nothing queued by then waits for the next run.
    std::string output;
    std::size_t next_typed = 0;
    for (int slice = 0; slice < 1000 && runner.state() != RunState::Ended; ++slice) {
        RunState state = runner.run(1000);
        output += runner.take_output();
        if (state == RunState::Input) {
            // Leaving here keeps the runner in RunState::Input, which IsExact then reports as not
            // Ended, so every case must type enough lines.
            if (next_typed == typed.size())
                break;
            runner.give_input(typed[next_typed++]);
            output += runner.take_output();
        }
    }
    return output;
}

struct ProgramCase {
    const char* name;
    std::string program;
    std::string output;
    // These are the lines handed to INPUT, in order; most cases type none.
    std::vector<std::string> typed = {};
};

// This lets gtest name a failing case by its name instead of printing its fields.
void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramOutput : public ::testing::TestWithParam<ProgramCase> {};

// Checking the state as well catches a run that stopped at INPUT or used up its budget, even when
// its output so far matched.
TEST_P(ProgramOutput, IsExact) {
    const ProgramCase& c = GetParam();
    Runner runner(program_of(c.program));
    EXPECT_EQ(run_to_end(runner, c.typed), c.output);
    EXPECT_EQ(runner.state(), RunState::Ended);
}

// Print zones are 14 columns wide: "2.5" then 11 blanks.
INSTANTIATE_TEST_SUITE_P(
    Statements, ProgramOutput,
    ::testing::Values(
        ProgramCase{"Empty", "", ""},
        ProgramCase{"PrintSeparators", "10 PRINT \"A\";1;\"B\": PRINT 2.5, -3: PRINT",
                    "A1B\r\n2.5           -3\r\n\r\n"},
        ProgramCase{"OpenLineClosedAtEnd", "10 PRINT \"X\";", "X\r\n"},
        ProgramCase{"Arithmetic", "10 PRINT 2+3*4;\" \";(2+3)*4;\" \";-2*-3;\" \";7/2;\" \";1/3;\" \";1E3-1",
                    "14 20 6 3.5 0.333333333 999\r\n"},
        ProgramCase{"Logic", "10 PRINT 1<2;2<1;\"AB\"<\"B\";1=1 AND 2=3;1=2 OR NOT 0;3<>3;2>=2",
                    "1010101\r\n"},
        ProgramCase{"StringsAndNames",
                    "10 a$ = \"AB\": LET Total = 3: total = TOTAL + 1\n20 PRINT A$ + \"C\"; TOTAL; Z; Z$; \".\"",
                    "ABC40.\r\n"},
        ProgramCase{"IfThen",
                    "10 IF 1 THEN PRINT \"Y\": PRINT \"Z\"\n20 IF 0 THEN PRINT \"N\": PRINT \"N\"\n"
                    "30 IF 2 > 1 THEN 50\n40 PRINT \"SKIPPED\"\n50 PRINT \"E\"",
                    "Y\r\nZ\r\nE\r\n"},
        ProgramCase{"NestedGosub",
                    "10 GOSUB 100: PRINT \"B\"\n20 END\n100 PRINT \"A\";: GOSUB 200: RETURN\n"
                    "200 PRINT \"S\";: RETURN",
                    "ASB\r\n"},
        ProgramCase{"ForStepDownAndLoopThatDoesNotRun",
                    "10 FOR I = 10 TO 1 STEP -3: PRINT I;: NEXT I\n20 PRINT\n"
                    "30 FOR J = 1 TO 0: PRINT \"NO\"\n40 NEXT J: PRINT \"SKIP\";J",
                    "10741\r\nSKIP1\r\n"},
        ProgramCase{"NestedLoops", "10 FOR I=1 TO 2: FOR J=1 TO 2: PRINT I*10+J;\" \";: NEXT J: NEXT",
                    "11 12 21 22 \r\n"},
        // A FOR entered again by GOTO restarts its loop instead of stacking
        // a new one: 100 entries would otherwise run out of loop memory.
        ProgramCase{"ForEnteredAgain",
                    "10 N = 0\n20 FOR I = 1 TO 5\n30 N = N + 1: IF N < 100 THEN 20\n40 NEXT\n50 PRINT N", "104\r\n"},
        ProgramCase{"EndStops", "10 PRINT 1\n20 END\n30 PRINT 2", "1\r\n"},
        ProgramCase{"RemTakesTheRestOfTheLine", "10 REM PRINT \"NO\": PRINT \"NO\"\n20 PRINT \"YES\"", "YES\r\n"},
        ProgramCase{"Input", "10 INPUT \"N\"; N: INPUT \"M=\", M$\n20 INPUT A, B\n30 PRINT N * 2; M$; A + B",
                    "N? M=? ? 42xy3\r\n", {"21", "xy", " 1 ", "+2"}},
        ProgramCase{"OutAndDelayPrintNothing", "10 OUT 1, 1: DELAY 200: OUT 1, 0: PRINT \"OK\"", "OK\r\n"}),
    [](const auto& info) { return info.param.name; });

// Every error first closes an open print line with "\r\n" and then prints its message with the
// line number. Lines before the faulty one still run, as the "1" in the Syntax case shows.
INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramOutput,
    ::testing::Values(
        ProgramCase{"Stop", "10 PRINT \"A\";\n20 STOP\n30 PRINT \"B\"", "A\r\nBREAK IN LINE 20\r\n"},
        ProgramCase{"Syntax", "10 PRINT 1\n20 PRINT (1", "1\r\nERROR: SYNTAX IN LINE 20\r\n"},
        ProgramCase{"UnknownStatement", "120 FROB 1", "ERROR: SYNTAX IN LINE 120\r\n"},
        ProgramCase{"StrayCharacter", "10 PRINT 1 @ 2", "1\r\nERROR: SYNTAX IN LINE 10\r\n"},
        ProgramCase{"KeywordsStandApart", "10 GOTO10", "ERROR: SYNTAX IN LINE 10\r\n"},
        ProgramCase{"UndefinedLine", "10 PRINT \"A\";: GOTO 99", "A\r\nERROR: UNDEFINED LINE IN LINE 10\r\n"},
        ProgramCase{"ReturnWithoutGosub", "10 RETURN", "ERROR: RETURN WITHOUT GOSUB IN LINE 10\r\n"},
        ProgramCase{"NextWithoutFor", "10 FOR I = 1 TO 2\n20 NEXT J", "ERROR: NEXT WITHOUT FOR IN LINE 20\r\n"},
        ProgramCase{"ForWithoutNext", "10 FOR I = 1 TO 0: PRINT I", "ERROR: FOR WITHOUT NEXT IN LINE 10\r\n"},
        ProgramCase{"DivisionByZero", "10 A = 0\n20 PRINT 1 / A", "ERROR: DIVISION BY ZERO IN LINE 20\r\n"},
        ProgramCase{"StringIntoNumber", "10 A = \"1\"", "ERROR: TYPE MISMATCH IN LINE 10\r\n"},
        ProgramCase{"StringPlusNumber", "10 PRINT \"A\" + 1", "ERROR: TYPE MISMATCH IN LINE 10\r\n"},
        ProgramCase{"StringCondition", "10 IF \"A\" THEN 10", "ERROR: TYPE MISMATCH IN LINE 10\r\n"},
        ProgramCase{"TextTypedForANumber", "10 INPUT N", "? ERROR: TYPE MISMATCH IN LINE 10\r\n", {"abc"}},
        ProgramCase{"RunawayGosub", "10 GOSUB 10", "ERROR: OUT OF MEMORY IN LINE 10\r\n"},
        ProgramCase{"DeepNesting", "10 PRINT " + std::string(40, '(') + "1" + std::string(40, ')'),
                    "ERROR: OUT OF MEMORY IN LINE 10\r\n"},
        ProgramCase{"Overflow", "10 A = 1E300 * 1E300", "ERROR: OVERFLOW IN LINE 10\r\n"},
        ProgramCase{"StringTooLong", "10 A$ = \"X\"\n20 A$ = A$ + A$: GOTO 20", "ERROR: STRING TOO LONG IN LINE 20\r\n"},
        ProgramCase{"PortOutOfRange", "10 OUT 256, 1", "ERROR: ILLEGAL QUANTITY IN LINE 10\r\n"},
        ProgramCase{"NegativeDelay", "10 DELAY -1", "ERROR: ILLEGAL QUANTITY IN LINE 10\r\n"}),
    [](const auto& info) { return info.param.name; });

// 250.7 becomes 250 ms, cut rather than rounded. A run with no line typed stays in Input. The
// typed text is not echoed: the output is the prompt "? " followed by PRINT's "hello\r\n".
TEST(RunnerWaits, DelayAndInputHoldTheProgramUntilTheCallerGoesOn) {
    Runner runner(program_of("10 DELAY 250.7: INPUT A$: PRINT A$"));
    EXPECT_EQ(runner.run(1000), RunState::Delay);
    EXPECT_EQ(runner.delay(), std::chrono::milliseconds(250));
    EXPECT_EQ(runner.run(1000), RunState::Input);
    EXPECT_EQ(runner.run(1000), RunState::Input);  // no line typed yet
    runner.give_input("hello");
    EXPECT_EQ(runner.run(1000), RunState::Ended);
    EXPECT_EQ(runner.take_output(), "? hello\r\n");
}

// 200.9 is stored as 200, and port 1 ends at its last value, 0.
TEST(RunnerWaits, OutKeepsTheLastValueOfEachPort) {
    Runner runner(program_of("10 OUT 1, 1: OUT 2, 200.9: OUT 1, 0"));
    run_to_end(runner);
    EXPECT_EQ(runner.ports(), (std::map<int, int>{{1, 0}, {2, 200}}));
}

TEST(RunnerBreak, EndsARunningProgramOnce) {
    Runner runner(program_of("10 PRINT \"X\";\n20 GOTO 10"));
    EXPECT_EQ(runner.run(5), RunState::Running);
    runner.interrupt();
    EXPECT_EQ(runner.take_output(), "XXX\r\nBREAK IN LINE 10\r\n");
    runner.interrupt();
    EXPECT_EQ(runner.run(1000), RunState::Ended);
    EXPECT_EQ(runner.take_output(), "");
}

TEST(RunnerBreak, EndsAProgramWaitingForInput) {
    Runner runner(program_of("10 PRINT 1\n20 INPUT A"));
    EXPECT_EQ(runner.run(1000), RunState::Input);
    runner.interrupt();
    EXPECT_EQ(runner.take_output(), "1\r\n? \r\nBREAK IN LINE 20\r\n");
}

// A program that prints forever hands its output over in bounded slices,
// so a board whose host reads slowly never piles it up.
TEST(RunnerBounds, OutputComesInBoundedSlices) {
    // Each printed line is 12 characters ("0123456789" plus "\r\n"), so the bound lets a slice
    // pass kOutputSlice by less than one line. With a budget of a million, the slice, not the
    // budget, ends each run.
    Runner runner(program_of("10 PRINT \"0123456789\": GOTO 10"));
    for (int slice = 0; slice < 3; ++slice) {
        EXPECT_EQ(runner.run(1'000'000), RunState::Running);
        std::string output = runner.take_output();
        EXPECT_GE(output.size(), kOutputSlice);
        EXPECT_LT(output.size(), kOutputSlice + 12);
    }
}

}  // namespace
}  // namespace boardsim::basic
