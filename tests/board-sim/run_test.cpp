// run_test.cpp - RUN on the simulated board as a host sees it on the line:
// the sample program to its end, Ctrl+C, INPUT, and a board that takes no
// typing while its program runs, and a reset that ends the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board_machine.h"
#include "board_sim.h"
#include "host_line.h"

namespace boardsim {
namespace {

using host::HostLine;
using host::OpenBoard;

// Types each numbered line of a program and waits for its prompt, as a
// download does.
void enter_program(HostLine& line, const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string program_line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (program_line.empty() || !std::isdigit(static_cast<unsigned char>(program_line[0])))
            continue;
        line.write(program_line + "\r");
        ASSERT_EQ(line.read_until("\r\n>"), program_line + "\r\n>");
    }
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BoardRun, SampleProgramRunsToItsEnd) {
    OpenBoard open;
    enter_program(*open.line, read_file(TORVIK_SAMPLE_PROGRAM));
    ASSERT_EQ(open.board.program().size(), 12u);
    std::string expected = "RUN\r\nSquares from 1 to 10\r\n";
    for (int i = 1; i <= 10; ++i) {
        std::string number = std::to_string(i);
        expected += number + std::string(14 - number.size(), ' ') + std::to_string(i * i) + "\r\n";
    }
    expected += "Done.\r\n>";
    open.line->write("RUN\r");
    EXPECT_EQ(open.line->read_until("\r\n>", std::chrono::seconds(30)), expected);
}

TEST(BoardRun, CtrlCBreaksAProgramThatPrintsForever) {
    OpenBoard open;
    enter_program(*open.line, "10 PRINT \"X\";\n20 GOTO 10");
    open.line->write("run\r");
    std::string seen = open.line->read_until("XXXXXXXX");
    ASSERT_TRUE(seen.ends_with("XXXXXXXX"));
    open.line->write("\x03");
    seen += open.line->read_until("\r\n>");
    EXPECT_TRUE(seen.ends_with("X\r\nBREAK IN LINE 10\r\n>") || seen.ends_with("X\r\nBREAK IN LINE 20\r\n>"))
        << seen.substr(seen.size() - 40);
    // The board takes commands again.
    EXPECT_EQ(host::talk(*open.line, "LIST\r"), "LIST\r\n10 PRINT \"X\";\r\n20 GOTO 10\r\n>");
}

TEST(BoardRun, TypingDuringADelayIsIgnoredUntilCtrlC) {
    OpenBoard open;
    enter_program(*open.line, "10 PRINT \"WAIT\"\n20 DELAY 600000");
    open.line->write("RUN\r");
    EXPECT_EQ(open.line->read_until("WAIT\r\n"), "RUN\r\nWAIT\r\n");
    open.line->write("LIST\r\x03");
    EXPECT_EQ(open.line->read_until(">"), "BREAK IN LINE 20\r\n>");
}

TEST(BoardRun, InputReadsAnEchoedEditedLine) {
    OpenBoard open;
    enter_program(*open.line, "10 INPUT \"NAME\"; N$\n20 PRINT \"HI \"; N$");
    open.line->write("RUN\r");
    EXPECT_EQ(open.line->read_until("NAME? "), "RUN\r\nNAME? ");
    open.line->write("Al\bnn\r");
    EXPECT_EQ(open.line->read_until(">"), "Al\bnn\r\nHI Ann\r\n>");
}

TEST(BoardRun, EmptyProgramAnswersWithThePrompt) {
    OpenBoard open;
    EXPECT_EQ(host::talk(*open.line, "RUN\r"), "RUN\r\n>");
}

// After a reset and the interpreter's restart the old program does not go
// on running; its lines stay.
TEST(BoardRun, ResetDropsTheRunningProgram) {
    BoardMachine machine({.script_size = 1, .monitor_size = 1});
    auto type = [&machine](std::string_view bytes) {
        for (char byte : bytes)
            machine.feed(static_cast<std::uint8_t>(byte), Faults{}, 0);  // 0: no line rate to check
    };
    type("10 GOTO 10\rRUN\r");
    machine.run_slice(std::chrono::steady_clock::now(), Faults{});
    ASSERT_TRUE(machine.run_due());
    type(std::string_view("\0smg", 4));  // reset, script, monitor image, start the interpreter
    ASSERT_EQ(machine.mode(), Mode::Interpreter);
    EXPECT_FALSE(machine.run_due());
    EXPECT_EQ(machine.interpreter().program().size(), 1u);
}

}  // namespace
}  // namespace boardsim
