// interpreter_test.cpp - the simulated board's interpreter as a host sees it
// on the line: echo, line end and prompt, stored lines, LIST and NEW.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board_sim.h"
#include "host_line.h"

namespace boardsim {
namespace {

using host::OpenBoard;

// The typed bytes are written in one go. The answer is the exact echo with prompts, and program
// maps each line number to its stored line, number included.
struct InterpreterCase {
    const char* name;
    std::string typed;
    std::string answer;
    std::map<int, std::string> program;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const InterpreterCase& c, std::ostream* out) {
    *out << c.name;
}

class InterpreterTest : public ::testing::TestWithParam<InterpreterCase> {};

TEST_P(InterpreterTest, AnswersAndStoresLines) {
    const InterpreterCase& c = GetParam();
    OpenBoard open;
    open.line->write(c.typed);
    // The result must equal the answer exactly, so any extra byte before the prompt fails the
    // case.
    EXPECT_EQ(open.line->read_until(c.answer), c.answer);
    EXPECT_EQ(open.board.program(), c.program);
    // received() must match the typed bytes, backspaces included, while program holds the edited
    // line.
    EXPECT_EQ(open.board.received(), c.typed);
    EXPECT_EQ(open.board.mode(), Mode::Interpreter);
}

// The lambda names each instance after its case. gtest accepts only letters, digits and
// underscores there, so case names must keep to those.
INSTANTIATE_TEST_SUITE_P(
    Lines, InterpreterTest,
    ::testing::Values(
        InterpreterCase{"EchoAndPrompt", "PRINT 1\r", "PRINT 1\r\n>", {}},
        InterpreterCase{"ListsInLineOrder",
                        "20 GOTO 10\r10 PRINT \"HI\"\rLIST\r",
                        "20 GOTO 10\r\n>10 PRINT \"HI\"\r\n>LIST\r\n10 PRINT \"HI\"\r\n20 GOTO "
                        "10\r\n>",
                        {{10, "10 PRINT \"HI\""}, {20, "20 GOTO 10"}}},
        InterpreterCase{
            "BareNumberDeletes", "10 A\r20 B\r10 \r", "10 A\r\n>20 B\r\n>10 \r\n>", {{20, "20 B"}}},
        InterpreterCase{"LaterLineReplaces", "10 A\r10 B\r", "10 A\r\n>10 B\r\n>", {{10, "10 B"}}},
        InterpreterCase{
            "NewClearsInAnyCase", "10 A\rnew\rlist\r", "10 A\r\n>new\r\n>list\r\n>", {}},
        InterpreterCase{"BackspaceEditsTheLine", "10 AX\bB\r", "10 AX\bB\r\n>", {{10, "10 AB"}}},
        InterpreterCase{"LeadingBlanksAndInnerTabs",
                        " \t30 IF A\tTHEN 10\r",
                        " \t30 IF A\tTHEN 10\r\n>",
                        {{30, "30 IF A\tTHEN 10"}}},
        // A byte 0xFF is an ordinary character of a line.
        InterpreterCase{"HighBytesAreText", "40 \xFF\r", "40 \xFF\r\n>", {{40, "40 \xFF"}}}),
    [](const auto& info) { return info.param.name; });

// A lone CR is echoed as CR LF, followed by the configured prompt in place of '>'.
TEST(InterpreterOptions, PromptIsConfigurable) {
    OpenBoard open({.prompt = '*'});
    open.line->write("\r");
    EXPECT_EQ(open.line->read_until("*"), "\r\n*");
}

TEST(InterpreterLimits, OverlongLineKeepsItsStart) {
    OpenBoard open;
    // The line goes 100 bytes past kMaxLineLength before its CR.
    std::string typed = "10 " + std::string(kMaxLineLength + 100, 'X') + "\r";
    open.line->write(typed);
    // Waiting for the prompt makes sure the board has handled the CR before program() is read.
    open.line->read_until("\r\n>");
    ASSERT_EQ(open.board.program().count(10), 1u);
    // The limit counts the leading "10 " too, so the stored line holds kMaxLineLength minus 3 X
    // characters.
    EXPECT_EQ(open.board.program().at(10), typed.substr(0, kMaxLineLength));
}

}  // namespace
}  // namespace boardsim
