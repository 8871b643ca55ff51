// Tests of searching a buffer: FindText's start and end positions, case
// folding, the forward and backward rules of plain and regular-expression
// search, the expansion stored in the request, the limits on pathological
// expressions, and the search and replacement histories in the profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffer_fixture.h"
#include "edit_search.h"
#include "edit_search_history.h"

namespace {

constexpr uint32_t kCase = SECEditSearchMatchCase;
constexpr uint32_t kFwd = SECEditSearchForward;
constexpr uint32_t kRegex = SECEditSearchRegex;

const char kProgram[] =
    "10 PRINT \"Hello\"\r\n"
    "20 GOSUB 100\r\n"
    "30 goto 10\r\n"
    "100 RETURN";  // the last line has no line end

struct FindCase {
    const char* note;
    uint32_t flags;
    const char* pattern;
    int startLine, startOffset;
    int endLine, endOffset;  // endLine 0: the end (or start) of the document
    int foundLine;           // 0: not found
    int foundOffset, length;
};

const FindCase kFindCases[] = {
    {"plain forward", kFwd | kCase, "GOSUB", 1, 0, 0, 0, 2, 3, 5},
    {"case matters", kFwd | kCase, "GOTO", 1, 0, 0, 0, 0, 0, 0},
    {"case folded", kFwd, "GOTO", 1, 0, 0, 0, 3, 3, 4},
    {"folded pattern too", kFwd, "return", 1, 0, 0, 0, 4, 4, 6},
    {"[A-Z] folded", kFwd | kRegex, "[A-Z]+", 3, 0, 0, 0, 3, 3, 4},
    {"[A-Z] with case", kFwd | kRegex | kCase, "[A-Z]+", 3, 0, 0, 0, 4, 4, 6},
    {"search starts at the start offset", kFwd | kCase, "10", 1, 1, 0, 0, 2, 9, 2},
    {"start offset beyond the line", kFwd | kCase, "10", 1, 999, 0, 0, 2, 9, 2},
    {"^ matches at the start offset", kFwd | kRegex | kCase, "^GOSUB", 2, 3, 0, 0, 2, 3, 5},
    {"^ not after it", kFwd | kRegex | kCase, "^GOSUB", 2, 0, 0, 0, 0, 0, 0},
    {"^ on later lines", kFwd | kRegex | kCase, "^10", 1, 1, 0, 0, 4, 0, 2},
    {"$ at the text end", kFwd | kRegex | kCase, "10$", 1, 0, 0, 0, 3, 8, 2},
    {"end line cut at end offset", kFwd | kCase, "GOSUB", 1, 0, 2, 5, 0, 0, 0},
    {"end offset covers the match", kFwd | kCase, "GOSUB", 1, 0, 2, 8, 2, 3, 5},
    {"search stops after the end line", kFwd | kCase, "RETURN", 1, 0, 3, 99, 0, 0, 0},
    {"end before start on one line", kFwd | kCase, "GOSUB", 2, 3, 2, 1, 0, 0, 0},
    {"backward plain", kCase, "0", 3, 8, 0, 0, 3, 1, 1},
    {"backward before start offset", kCase, "GOSUB", 2, 7, 0, 0, 0, 0, 0},
    {"backward regex", kRegex | kCase, "[0-9]+", 2, 3, 0, 0, 2, 1, 1},
    {"backward ignores the end", kCase, "PRINT", 4, 0, 4, 0, 1, 3, 5},
    {"regex with groups", kFwd | kRegex | kCase, "GOSUB ([0-9]+)", 1, 0, 0, 0, 2, 3, 9},
    {"empty plain pattern", kFwd | kCase, "", 1, 0, 0, 0, 0, 0, 0},
};

TEST_F(BufferTest, FindTextFollowsTheTable) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, kProgram);
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.note);
        SECEditSearch request;
        request.searchFlags = c.flags;
        request.pattern = c.pattern;
        SECEditPos start = At(buffer, c.startLine, c.startOffset);
        SECEditPos end;
        if (c.endLine)
            end = At(buffer, c.endLine, c.endOffset);
        const int found = buffer.FindText(start, end, request);
        EXPECT_EQ(found, c.foundLine ? 1 : 0);
        if (!c.foundLine) {
            EXPECT_EQ(request.outcome, SECEditSearchOutcome::NotFound);
            continue;
        }
        EXPECT_EQ(request.outcome, SECEditSearchOutcome::Found);
        EXPECT_EQ(start.line, buffer.GetLine(c.foundLine));
        EXPECT_EQ(start.offset, c.foundOffset);
        EXPECT_EQ(request.matchLength, c.length);
    }
}

struct Found {
    int line, offset, length;
    bool operator==(const Found&) const = default;
};

Found Search(SECEditBuffer& buffer, uint32_t flags, const char* pattern, SECEditPos start,
             char* replacement = nullptr) {
    SECEditSearch request;
    request.searchFlags = flags;
    request.pattern = pattern;
    request.replacement = replacement;
    if (!buffer.FindText(start, SECEditPos{}, request))
        return {0, 0, 0};
    return {buffer.GetLineNumber(start.line), start.offset, request.matchLength};
}

// Without matching case, lines are passed over by looking for the text every
// match holds in either case, also for the accented letters of the code page.
TEST_F(BufferTest, FoldedSearchFindsEveryCaseOfTheRequiredText) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "10 PRINT CAF\xC9 \x9F\r\n20 Print caf\xE9\r\n");
    const SECEditPos top = At(buffer, 1, 0);
    EXPECT_EQ(Search(buffer, kFwd, "caf\xC9", top), (Found{1, 9, 4}));
    EXPECT_EQ(Search(buffer, kFwd, "\xFF", top), (Found{1, 14, 1}));
    EXPECT_EQ(Search(buffer, kFwd | kRegex, "^20 pRINT", top), (Found{2, 0, 8}));
    EXPECT_EQ(Search(buffer, kFwd | kRegex, "t (c)", At(buffer, 1, 8)), (Found{2, 7, 3}));
    EXPECT_EQ(Search(buffer, kRegex, "PRINT C", At(buffer, 2, 14)), (Found{2, 3, 7}));
    EXPECT_EQ(Search(buffer, kFwd | kCase, "caf\xC9", top), (Found{0, 0, 0}));
}

// Backward, a plain match may end right at the searched length, while a
// regular-expression match must end at least one byte before it.
TEST_F(BufferTest, BackwardPlainAndRegexEndRules) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "AB AB\r\nAB");
    const SECEditPos lineOneEnd = At(buffer, 1, 5);
    const SECEditPos lastLineEnd = At(buffer, 2, 2);
    EXPECT_EQ(Search(buffer, kCase, "AB", lineOneEnd), (Found{1, 3, 2}));
    EXPECT_EQ(Search(buffer, kCase | kRegex, "AB", lineOneEnd), (Found{1, 0, 2}));
    EXPECT_EQ(Search(buffer, kCase, "AB", lastLineEnd), (Found{2, 0, 2}));
    // The whole previous line is searched with its line end, so its last
    // match qualifies.
    EXPECT_EQ(Search(buffer, kCase | kRegex, "AB", lastLineEnd), (Found{1, 3, 2}));
}

TEST_F(BufferTest, BackwardRegexStoresTheExpansionOfTheMatchItKeeps) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "a1 a2 a3 a4\r\n");
    char replacement[SECEditReplacementSize] = "<\\1&>";
    // Matches a1, a2, a3 qualify; a4 ends at the searched length.
    EXPECT_EQ(Search(buffer, kCase | kRegex, "a(.)", At(buffer, 1, 11), replacement),
              (Found{1, 6, 2}));
    EXPECT_STREQ(replacement, "<3a3>");
}

// Replace All reads the template again before every search, because a
// successful search leaves the expansion for its match in the request.
TEST_F(BufferTest, RegexSearchExpandsTheTemplateForEachMatch) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "10 GOSUB 100\r\n20 GOSUB 200\r\n");
    const char tmpl[] = "GOTO \\1 '&";
    std::vector<std::string> expansions;
    SECEditPos at = At(buffer, 1, 0);
    for (;;) {
        char replacement[SECEditReplacementSize];
        std::strcpy(replacement, tmpl);
        SECEditSearch request{kFwd | kRegex, 0, "gosub ([0-9]+)", replacement};
        if (!buffer.FindText(at, SECEditPos{}, request))
            break;
        expansions.push_back(replacement);
        at.offset += request.matchLength;
    }
    EXPECT_EQ(expansions, (std::vector<std::string>{"GOTO 100 'GOSUB 100", "GOTO 200 'GOSUB 200"}));
}

TEST_F(BufferTest, LongExpansionsAreCutToTheReplacementBuffer) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, std::string(200, 'x') + "\r\n");
    char replacement[SECEditReplacementSize];
    std::string tmpl(100, '&');  // 100 copies of a 200-byte match
    std::strcpy(replacement, tmpl.c_str());
    EXPECT_EQ(Search(buffer, kFwd | kCase | kRegex, "x+", At(buffer, 1, 0), replacement),
              (Found{1, 0, 200}));
    EXPECT_EQ(std::strlen(replacement), static_cast<size_t>(SECEditReplacementSize - 1));
}

// Lines ending in LF alone (a file from Unix) must not show the LF to the
// expression: "$" matches before it and "." does not match it.
TEST_F(BufferTest, RegexSubjectEndsBeforeAnyLineEnd) {
    for (const char* text : {"A 10\nB 20\n", "A 10\n\rB 20\n\r", "A 10\rB 20\r"}) {
        SCOPED_TRACE(Visible(text));
        SECEditBuffer buffer(&profile);
        SetText(buffer, text);
        EXPECT_EQ(Search(buffer, kFwd | kCase | kRegex, "0$", At(buffer, 1, 0)), (Found{1, 3, 1}));
        EXPECT_EQ(Search(buffer, kFwd | kCase | kRegex, "0.", At(buffer, 1, 0)), (Found{0, 0, 0}));
    }
}

TEST_F(BufferTest, InvalidAndPathologicalPatternsReportWhyTheySearchedNothing) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "10 PRINT\r\n" + std::string(3000, 'a') + "bx\r\n20 END\r\n");
    SECEditSearch request{kFwd | kRegex, 0, "(a|aa)+x", nullptr};
    SECEditPos start = At(buffer, 1, 0);
    EXPECT_EQ(buffer.FindText(start, SECEditPos{}, request), 0);
    EXPECT_EQ(request.outcome, SECEditSearchOutcome::TooComplex);
    EXPECT_EQ(start.line, buffer.head);  // the caller's position is kept

    request.pattern = "(a|b";
    EXPECT_EQ(buffer.FindText(start, SECEditPos{}, request), 0);
    EXPECT_EQ(request.outcome, SECEditSearchOutcome::InvalidPattern);

    // The same budget lets an ordinary pattern search a long document.
    std::string document;
    for (int i = 0; i < 20000; ++i)
        document += "10 PRINT X\n";
    SetText(buffer, document + "x END\n");
    request.pattern = "[A-Z]+D$";
    start = At(buffer, 1, 0);
    EXPECT_EQ(buffer.FindText(start, SECEditPos{}, request), 1);
    EXPECT_EQ(buffer.GetLineNumber(start.line), 20001);
}

struct HistoryCase {
    const char* note;
    std::vector<std::string> pushed;
    std::vector<std::string> expected;
};

TEST_F(BufferTest, SearchHistoryKeepsTenDistinctStringsMostRecentFirst) {
    const HistoryCase cases[] = {
        {"most recent first", {"a", "b", "c"}, {"c", "b", "a"}},
        {"repeat of the first", {"a", "b", "b"}, {"b", "a"}},
        {"moved up, not listed twice", {"a", "b", "c", "d", "b"}, {"b", "d", "c", "a"}},
        {"the oldest falls off",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}},
        {"the last entry moves up",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1"},
         {"1", "10", "9", "8", "7", "6", "5", "4", "3", "2"}},
        {"empty strings are not stored", {"a", ""}, {"a"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.note);
        SECEditMemoryProfile store;
        for (const std::string& s : c.pushed)
            SECEditPushHistory(store, SECEditFindKey, s);
        EXPECT_EQ(SECEditReadHistory(store, SECEditFindKey), c.expected);
    }
}

TEST_F(BufferTest, ReplaceHistoryStoresEmptyReplacementsByName) {
    SECEditPushReplaceHistory(profile, "x");
    SECEditPushReplaceHistory(profile, "");
    EXPECT_EQ(profile.GetProfileString("Settings\\Find", "Replace1", ""), "<OE empty string>");
    EXPECT_EQ(profile.GetProfileString("Settings\\Find", "Replace2", ""), "x");
    EXPECT_EQ(SECEditReadHistory(profile, SECEditReplaceKey), (std::vector<std::string>{"", "x"}));
    EXPECT_TRUE(SECEditReadHistory(profile, SECEditFindKey).empty());
}

TEST_F(BufferTest, FindOptionsDefaultAndRoundTrip) {
    SECEditFindOptions options = SECEditFindOptions::Load(profile);
    EXPECT_EQ(options.SearchFlags(), SECEditSearchForward);
    EXPECT_EQ(options.wrap, 1);
    options = {1, 1, 0, 0};
    options.Save(profile);
    EXPECT_EQ(profile.GetProfileInt("Settings\\Find", "Regular expressions", -1), 1);
    const SECEditFindOptions loaded = SECEditFindOptions::Load(profile);
    EXPECT_EQ(loaded.SearchFlags(), SECEditSearchRegex | SECEditSearchMatchCase);
    EXPECT_EQ(loaded.wrap, 0);
}

}  // namespace
