// board_program.h - the BASIC program a board holds, seen three ways: what
// a download of a source text leaves on the board, what the board's LIST
// answer shows, and the differences between the two. Plain C++ (no Qt), so
// the rules can be tested on their own.
//
// The download's rule for lines: at the start of a line blanks (space, tab)
// are passed over; a line whose first other byte is a digit is sent from
// there up to its line feed, without its carriage returns; any other line
// sends only its line end. The board stores a sent line under its number
// (the leading digits); a later line with the same number replaces it and a
// bare number deletes it. The program download follows the same rule
// (sendStart), so verifying can never disagree with what was sent.
//
// Comparing lines the way a board may print them: blanks around the text
// after the number do not count, nor does the case of letters outside string
// literals (boards print their keywords in upper case, many also variable
// names); the number is compared by value ("010" is line 10). What lies
// between quotes must match exactly.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board_program {

// One stored line: its whole text as sent or listed ("10 PRINT I") and, for
// a line of the source, its 1-based row there (0 for a listed line).
struct Line {
    std::string text;
    int row = 0;
};

// Line number -> line, in the board's order.
using Program = std::map<long, Line>;

// Where the download goes on at the start of a line (at: the line's first
// byte): the line's first digit after its blanks, or, when the line holds no
// number, its line feed (the end of the text when there is none).
std::size_t sendStart(std::string_view text, std::size_t at);

// The number at the start of a stored line (its leading digits, capped at
// 1,000,000,000 as the board caps them); digits gets how many there are.
long lineNumberOf(std::string_view line, std::size_t* digits = nullptr);

// What the board holds after the download of source into an empty program.
Program downloadedProgram(std::string_view source);

// The program lines of a LIST answer: every line of it that starts with a
// digit (the echoed command and the prompt are not program lines).
Program listedProgram(std::string_view answer);

// True once the answer ends with the prompt at the start of a line (blanks
// after it aside): the board has finished listing.
bool listingEnded(std::string_view answer, char prompt = '>');

// True when a board printing `listed` holds the line `sent` (numbers aside).
bool sameLine(std::string_view sent, std::string_view listed);

struct Difference {
    enum class Kind {
        Changed,      // both have the line, with different text
        NotOnBoard,   // the source has it, the board not
        OnlyOnBoard,  // the board has it, the source not
    };
    Kind kind;
    long number;
    std::string source;  // empty for OnlyOnBoard
    std::string board;   // empty for NotOnBoard
    int row;             // the source row; 0 for OnlyOnBoard
};

// The differences in line-number order; empty when the programs agree.
std::vector<Difference> differences(const Program& source, const Program& board);

// The 1-based row of the source line the board would hold as line number,
// or nothing when a download would leave no such line.
std::optional<int> rowOfLine(std::string_view source, long number);

}  // namespace board_program
