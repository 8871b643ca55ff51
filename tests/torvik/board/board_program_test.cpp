// board_program_test.cpp - the board's program as a download leaves it and
// as LIST shows it, how lines compare, and which source line a board message
// leads to.
#include "board_program.h"
#include "line_reference.h"
#include "program_settings.h"

#include <gtest/gtest.h>

namespace board_test {
namespace {

using board_program::Difference;

// "number:row:text" per stored line, in order.
std::string dump(const board_program::Program& program) {
    std::string text;
    for (const auto& [number, line] : program)
        text += std::to_string(number) + ":" + std::to_string(line.row) + ":" + line.text + "|";
    return text;
}

TEST(BoardProgram, ADownloadLeavesTheNumberedLinesAsTheBoardStoresThem) {
    const struct {
        const char* source;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"  10 PRINT 1\r\n\t20\tX = 1  \n", "10:1:10 PRINT 1|20:2:20\tX = 1  |"},
        {"' comment\n\nREM 5 no number\n30 END", "30:4:30 END|"},
        // A later line replaces an earlier one, a bare number deletes.
        {"10 A\n20 B\n10 C\n20  \n", "10:3:10 C|"},
        {"010 A\n", "10:1:010 A|"},
        // The download drops every carriage return of a line.
        {"10 A\rB\r\n", "10:1:10 AB|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(board_program::downloadedProgram(c.source)), c.stored) << c.source;
}

TEST(BoardProgram, AListingEndsWithThePromptAtTheStartOfALine) {
    const struct {
        const char* answer;
        bool ended;
        const char* lines;
    } cases[] = {
        {"LIST\r\n>", true, ""},
        {"LIST\r\n10 IF A>B THEN 20\r\n20 END\r\n> ", true, "10:0:10 IF A>B THEN 20|20:0:20 END|"},
        {"LIST\r\n10 IF A>", false, "10:0:10 IF A>|"},  // a '>' inside a line
        {"LIST\r\n10 END\r\n", false, "10:0:10 END|"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board_program::listingEnded(c.answer), c.ended) << c.answer;
        EXPECT_EQ(dump(board_program::listedProgram(c.answer)), c.lines) << c.answer;
    }
}

TEST(BoardProgram, LinesCompareAsTheBoardPrintsThem) {
    const struct {
        const char* sent;
        const char* listed;
        bool same;
    } cases[] = {
        {"10 print i", "10 PRINT I", true},
        {"10  PRINT I  ", "10 PRINT I", true},
        {"10 PRINT \"hi\"", "10 PRINT \"HI\"", false},  // string literals keep their case
        {"10 PRINT \"a\" ; x", "10 PRINT \"a\" ; X", true},
        {"10 PRINT I", "10 PRINT J", false},
        {"10 PRINT I", "10 PRINTI", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board_program::sameLine(c.sent, c.listed), c.same) << c.sent << " / " << c.listed;
}

TEST(BoardProgram, DifferencesNameChangedMissingAndExtraLinesInOrder) {
    const auto source = board_program::downloadedProgram("10 A\n20 B\n30 C\n");
    const auto board = board_program::listedProgram("LIST\r\n10 A\r\n20 X\r\n40 D\r\n>");
    const auto found = board_program::differences(source, board);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].kind, Difference::Kind::Changed);
    EXPECT_EQ(found[0].number, 20);
    EXPECT_EQ(found[0].source, "20 B");
    EXPECT_EQ(found[0].board, "20 X");
    EXPECT_EQ(found[0].row, 2);
    EXPECT_EQ(found[1].kind, Difference::Kind::NotOnBoard);
    EXPECT_EQ(found[1].number, 30);
    EXPECT_EQ(found[1].row, 3);
    EXPECT_EQ(found[2].kind, Difference::Kind::OnlyOnBoard);
    EXPECT_EQ(found[2].number, 40);
    EXPECT_EQ(found[2].board, "40 D");
    EXPECT_TRUE(board_program::differences(source, source).empty());
}

// A board message, with the default pattern, leads to the row of the source
// line the board holds under the number named (0: none).
TEST(BoardProgram, ABoardMessageLeadsToTheSourceRowOfItsLine) {
    const char source[] =
        "' demo\n"      // 1
        "10 PRINT 1\n"  // 2
        "\n"            // 3
        "  40 GOTO 10\n"
        "120 PRINT X Y\n"
        "30 OLD\n"
        "30 NEW\n";  // 7: replaces row 6
    const QString pattern = settings::kLineReferencePattern.read();
    const struct {
        const char* message;
        int row;
    } cases[] = {
        {"ERROR: SYNTAX IN LINE 120", 5},
        {"error: syntax in line 120", 5},
        {"BREAK AT LINE 40", 4},
        {"?UNDEFINED LINE 10", 2},
        {"ERROR IN 30", 7},
        {"ERROR: DIVISION BY ZERO IN LINE 99", 0},  // not in the source
        {"10 PRINT 1", 0},                          // a listed line names none
        {"LINEAR 5", 0},
        {"Ready", 0},
    };
    for (const auto& c : cases) {
        const auto number = lineReferenceIn(QString::fromLatin1(c.message), pattern);
        const auto row = number ? board_program::rowOfLine(source, *number) : std::nullopt;
        EXPECT_EQ(row.value_or(0), c.row) << c.message;
    }
    // Another interpreter's messages, by another pattern.
    EXPECT_EQ(lineReferenceIn("?SN ERROR @ 40", QStringLiteral("@\\s*(\\d+)")), 40);
    EXPECT_EQ(lineReferenceIn("ERROR IN LINE 40", QStringLiteral("(unclosed")), std::nullopt);
}

}  // namespace
}  // namespace board_test
