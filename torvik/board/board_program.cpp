// board_program.cpp - the program on the board after a download, in a LIST
// answer, and their differences.
#include "board_program.h"

#include <algorithm>

namespace board_program {
namespace {

// Capping the value keeps a long run of digits from overflowing long. "99999999999" gives
// 1000000000.
constexpr long kNumberCap = 1000000000L;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The text of a line after its number, without the blanks around it.
std::string_view body(std::string_view line) {
    // "10  PRINT X  " gives "PRINT X". A line with no number keeps all of its text, trimmed.
    std::size_t digits = 0;
    lineNumberOf(line, &digits);
    std::size_t first = skipBlanks(line, digits);
    std::size_t end = line.size();
    while (end > first && isBlank(line[end - 1]))
        --end;
    return line.substr(first, end - first);
}

// Stores a sent line as the board does: under its number, or, for a bare
// number, deleting that line.
void store(Program& program, std::string line, int row) {
    const long number = lineNumberOf(line);
    if (body(line).empty())
        program.erase(number);
    else
        program[number] = Line{std::move(line), row};
}

}  // namespace

std::size_t sendStart(std::string_view text, std::size_t at) {
    // "  10 X" starts at the '1'. A line whose first non-blank is not a digit returns the position
    // of its '\n' (or the end), so downloadedProgram finds start == end and stores nothing for it.
    at = skipBlanks(text, at);
    if (at < text.size() && isDigit(text[at]))
        return at;
    const std::size_t lineFeed = text.find('\n', at);
    return lineFeed == std::string_view::npos ? text.size() : lineFeed;
}

long lineNumberOf(std::string_view line, std::size_t* digits) {
    long number = 0;
    std::size_t count = 0;
    while (count < line.size() && isDigit(line[count])) {
        // The cap is applied at every step, so the value never exceeds kNumberCap.
        number = std::min(number * 10 + (line[count] - '0'), kNumberCap);
        ++count;
    }
    if (digits)
        *digits = count;
    return number;
}

Program downloadedProgram(std::string_view source) {
    Program program;
    int row = 1;
    // row counts source lines from 1 and rises once per '\n', including for skipped lines, so it
    // matches the editor's line numbers.
    for (std::size_t at = 0; at < source.size(); ++row) {
        const std::size_t start = sendStart(source, at);
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        if (start < end) {
            std::string line(source.substr(start, end - start));
            // Removing the '\r' of a CRLF ending keeps it out of the stored text and out of
            // sameLine's comparison.
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            store(program, std::move(line), row);
        }
        // After the last line, at can pass source.size(), which ends the loop.
        at = end + 1;
    }
    return program;
}

Program listedProgram(std::string_view answer) {
    Program program;
    std::size_t at = 0;
    while (at < answer.size()) {
        // Splitting at both CR and LF turns a CRLF into an empty segment, which the digit test
        // then skips.
        std::size_t end = answer.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = answer.size();
        const std::size_t start = skipBlanks(answer, at);
        // Only lines that begin, after blanks, with a digit are kept, so the echoed LIST and the
        // prompt drop out. Their row is 0 because the board has no source rows.
        if (start < end && isDigit(answer[start])) {
            const std::string_view line = answer.substr(start, end - start);
            program[lineNumberOf(line)] = Line{std::string(line), 0};
        }
        at = end + 1;
    }
    return program;
}

bool listingEnded(std::string_view answer, char prompt) {
    std::size_t end = answer.size();
    while (end > 0 && isBlank(answer[end - 1]))
        --end;
    if (end == 0 || answer[end - 1] != prompt)
        return false;
    // The prompt counts only at the very start or right after a line break. "10 IF A>" does not
    // count, while "...\r\n> " does.
    return end == 1 || answer[end - 2] == '\n' || answer[end - 2] == '\r';
}

bool sameLine(std::string_view sent, std::string_view listed) {
    const std::string_view a = body(sent);
    const std::string_view b = body(listed);
    if (a.size() != b.size())
        return false;
    bool quoted = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Outside quotes the comparison ignores case; inside them it is exact. The quote toggles
        // after a match, so the state is the same for both texts.
        const bool same = quoted ? a[i] == b[i] : upper(a[i]) == upper(b[i]);
        if (!same)
            return false;
        if (a[i] == '"')
            quoted = !quoted;
    }
    return true;
}

std::vector<Difference> differences(const Program& source, const Program& board) {
    std::vector<Difference> found;
    auto s = source.begin();
    auto b = board.begin();
    while (s != source.end() || b != board.end()) {
        // This merge relies on both programs iterating in ascending line number: the smaller key
        // is reported as missing from the other side, and equal keys are compared.
        if (b == board.end() || (s != source.end() && s->first < b->first)) {
            found.push_back(
                {Difference::Kind::NotOnBoard, s->first, s->second.text, {}, s->second.row});
            ++s;
        } else if (s == source.end() || b->first < s->first) {
            // A line only on the board has no source row, so 0 is given.
            found.push_back({Difference::Kind::OnlyOnBoard, b->first, {}, b->second.text, 0});
            ++b;
        } else {
            if (!sameLine(s->second.text, b->second.text))
                found.push_back({Difference::Kind::Changed, s->first, s->second.text,
                                 b->second.text, s->second.row});
            ++s;
            ++b;
        }
    }
    return found;
}

std::optional<int> rowOfLine(std::string_view source, long number) {
    // The whole source is parsed again, so a number removed by a later bare-number line gives
    // nullopt, just like one that was never sent.
    const Program program = downloadedProgram(source);
    const auto found = program.find(number);
    if (found == program.end())
        return std::nullopt;
    return found->second.row;
}

}  // namespace board_program
