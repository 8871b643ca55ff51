// Tests of SECEditRegex: one table of pattern, subject and expected match
// run through Compile and Execute; the rejected patterns; the byte program
// and its optimisation data; templates; and the limits that keep a search
// from crashing or hanging.
#include <gtest/gtest.h>

#include <string>

#include "edit_regex.h"

namespace {

struct MatchCase {
    const char* pattern;
    const char* subject;
    int offset;          // -1: no match
    const char* match;   // text of group 0
    const char* group1;  // text of group 1, null when unset
};

const MatchCase kMatchCases[] = {
    // literals and runs
    {"GOSUB", "10 GOSUB 100", 3, "GOSUB", nullptr},
    {"GOSUB", "10 GOTO 100", -1, nullptr, nullptr},
    {"ab*", "abbbc", 0, "abbb", nullptr},  // the star repeats only the b
    {"ab*", "xac", 1, "a", nullptr},
    {"ab+", "aab", 1, "ab", nullptr},
    {"ab?c", "xacx", 1, "ac", nullptr},
    {"ab?c", "abc", 0, "abc", nullptr},
    // alternation: the first alternative that matches wins, not the longest
    {"a|ab", "ab", 0, "a", nullptr},
    {"ab|a", "ab", 0, "ab", nullptr},
    {"GOTO|GOSUB", "GOSUB", 0, "GOSUB", nullptr},
    {"x|", "abc", 0, "", nullptr},
    // groups and repeated groups: a group reports its last pass
    {"(ab)+", "ababx", 0, "abab", "ab"},
    {"(a|b)*c", "abbac", 0, "abbac", "a"},
    {"(a|(b))+", "ba", 0, "ba", "a"},
    {"x(ab)?y", "xy", 0, "xy", nullptr},
    {"(.)x", "ax", 0, "ax", "a"},
    {"((a)b)c", "abc", 0, "abc", "ab"},
    // backtracking into repeats and alternatives
    {"a.*b", "axbxbx", 0, "axbxb", nullptr},
    {"a.*b.*c", "abxbc", 0, "abxbc", nullptr},
    {"[0-9]+ PRINT", "10 PRINT A", 0, "10 PRINT", nullptr},
    {"[0-9]+ PRINT", "10 LET A", -1, nullptr, nullptr},
    {"(a|ab)c", "abc", 0, "abc", "ab"},
    {"(a+|b)+c", "aabac", 0, "aabac", "a"},
    // anchors: ^ only at the start of the subject, $ only at its end
    {"^10", "10 PRINT", 0, "10", nullptr},
    {"^10", "110", -1, nullptr, nullptr},
    {"0$", "100", 2, "0", nullptr},
    {"^$", "", 0, "", nullptr},
    {"a^b", "ab", -1, nullptr, nullptr},
    {"a$b", "ab", -1, nullptr, nullptr},
    {"x*$", "ab", 2, "", nullptr},  // the empty match at the terminating NUL
    // any byte and sets
    {".", "", -1, nullptr, nullptr},
    {"a.c", "abc", 0, "abc", nullptr},
    {"[A-Z]+", "ab CD e", 3, "CD", nullptr},
    {"[^ ]+", "  word ", 2, "word", nullptr},
    {"[]x]+", "a]x]", 1, "]x]", nullptr},  // "]" first is a member
    {"[-a]+", "b-a-", 1, "-a-", nullptr},  // "-" first is a member
    {"[a-]+", "b-a-", 1, "-a-", nullptr},  // "-" last is a member
    {"[^]]", "]]x", 2, "x", nullptr},
    {"[a\\]+", "x\\a", 1, "\\a", nullptr},       // backslash is a member in a set
    {"[a-c-e]+", "dcba-e", 0, "dcba", nullptr},  // second range starts at c
    // escapes: a backslash makes the next byte literal
    {"\\.", "a.b", 1, ".", nullptr},
    {"\\(x\\)", "(x)", 0, "(x)", nullptr},
    {"a\\*", "aa*", 1, "a*", nullptr},
    {"\\n", "n", 0, "n", nullptr},  // no class escapes
    // high bytes are ordinary bytes
    {"\xE9+", "caf\xE9\xE9", 3, "\xE9\xE9", nullptr},
    {"[\xC0-\xFF]", "a\xE9", 1, "\xE9", nullptr},
};

TEST(RegexTest, MatchesTheTable) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(std::string("pattern ") + c.pattern + " subject " + c.subject);
        SECEditRegex re;
        ASSERT_TRUE(re.Compile(c.pattern));
        const int offset = re.Execute(c.subject);
        EXPECT_EQ(offset, c.offset);
        if (c.offset < 0) {
            EXPECT_EQ(re.LastOutcome(), SECEditRegex::Outcome::NoMatch);
            continue;
        }
        EXPECT_EQ(re.LastOutcome(), SECEditRegex::Outcome::Match);
        EXPECT_EQ(re.groupStart(0), c.subject + c.offset);
        EXPECT_EQ(std::string(re.groupStart(0), re.groupEnd(0)), c.match);
        if (c.group1) {
            ASSERT_NE(re.groupStart(1), nullptr);
            EXPECT_EQ(std::string(re.groupStart(1), re.groupEnd(1)), c.group1);
        } else {
            EXPECT_EQ(re.groupStart(1), nullptr);
        }
    }
}

TEST(RegexTest, RejectsMalformedPatterns) {
    const char* const rejected[] = {
        "a**",
        "*a",
        "a+?",
        "a?*",  // repeat of a repeat or of nothing
        "(a",
        "a)",
        "(a))",  // unbalanced groups
        "[b-a]",
        "[abc",
        "[",    // bad range, set without "]"
        "a\\",  // trailing backslash
        "(()*)",
        "(a*)*",
        "(^)+",
        "$*",                              // repeated operand can match empty
        "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)",  // a tenth group
        "|*",
    };
    for (const char* pattern : rejected) {
        SECEditRegex re;
        EXPECT_FALSE(re.Compile(pattern)) << pattern;
        EXPECT_EQ(re.Execute("anything"), -1) << pattern;
    }
    SECEditRegex nine;
    EXPECT_TRUE(nine.Compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)"));
    EXPECT_EQ(nine.Execute("abcdefghi"), 0);
    EXPECT_EQ(std::string(nine.groupStart(9), nine.groupEnd(9)), "i");
}

TEST(RegexTest, RejectsProgramsBeyondSixteenBitLinks) {
    // Each [\x01-\xFF] set is 3 + 256 bytes of program.
    std::string pattern;
    for (int i = 0; i < 126; ++i)
        pattern += "[\x01-\xFF]";
    SECEditRegex re;
    EXPECT_TRUE(re.Compile(pattern.c_str()));
    EXPECT_LE(re.Program().size(), 32767u);
    pattern += "[\x01-\xFF]";
    EXPECT_FALSE(re.Compile(pattern.c_str()));
    // A program just below the limit still links its end correctly.
    std::string literal(32767 - 3 - 3 - 3 - 1, 'x');
    EXPECT_TRUE(re.Compile(literal.c_str()));
    EXPECT_EQ(re.Program().size(), 32767u);
    EXPECT_EQ(re.Execute(("a" + literal).c_str()), 1);
}

TEST(RegexTest, CompilesTheDocumentedByteProgram) {
    SECEditRegex re;
    ASSERT_TRUE(re.Compile("ab*"));
    EXPECT_EQ(re.Dump(),
              "0: Alternative -> 16\n"
              "3: Literal \"a\" -> 8\n"
              "8: StarSimple -> 16\n"
              "11: Literal \"b\" -> none\n"
              "16: End -> none\n");
    const std::vector<uint8_t> expected = {6, 16, 0, 8, 5,   0, 'a', 0, 10, 8,
                                           0, 8,  0, 0, 'b', 0, 0,   0, 0};
    EXPECT_EQ(re.Program(), expected);

    // A repeated group loops back with a positive offset counted backwards.
    ASSERT_TRUE(re.Compile("(ab)+"));
    EXPECT_EQ(re.Dump(),
              "0: Alternative -> 30\n"
              "3: GroupOpen1 -> 6\n"
              "6: Alternative -> 15\n"
              "9: Literal \"ab\" -> 15\n"
              "15: GroupClose1 -> 18\n"
              "18: Alternative -> 24\n"
              "21: LoopBack -> 3\n"
              "24: Alternative -> 27\n"
              "27: Empty -> 30\n"
              "30: End -> none\n");
    EXPECT_EQ(re.Program()[21 + 1], 18);  // 21 - 18 = 3

    ASSERT_TRUE(re.Compile("a|ab"));
    EXPECT_EQ(re.Dump(),
              "0: Alternative -> 8\n"
              "3: Literal \"a\" -> 17\n"
              "8: Alternative -> 17\n"
              "11: Literal \"ab\" -> 17\n"
              "17: End -> none\n");
}

struct OptimisationCase {
    const char* pattern;
    char firstChar;
    int anchored;
    const char* mustHave;  // null: none
    const char* required;  // text every match holds ("": none known)
    bool requiredAtStart;
};

TEST(RegexTest, DerivesOptimisationData) {
    const OptimisationCase cases[] = {
        {"GOSUB", 'G', 0, nullptr, "GOSUB", false},
        {"GOTO|GOSUB", 0, 0, nullptr, "GO", false},  // common start of the branches
        {"GOTO|x", 0, 0, nullptr, "", false},
        {"GOTO|[G]", 0, 0, nullptr, "", false},
        {"^10", 0, 1, nullptr, "10", true},
        {"^a*b", 0, 1, nullptr, "b", false},
        {"[0-9]+ PRINT", 0, 0, " PRINT", " PRINT", false},
        {"x*ab.cd", 0, 0, "cd", "cd", false},  // equal lengths: the later literal wins
        {"a*(xyz)b", 0, 0, "b", "b", false},   // literals inside groups are not considered
        {"a?bc", 0, 0, nullptr, "bc", false},  // "?" does not start expensively
        {"(ab)+c", 0, 0, "c", "c", false},
        {"ab?", 'a', 0, nullptr, "a", false},
    };
    for (const OptimisationCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        SECEditRegex re;
        ASSERT_TRUE(re.Compile(c.pattern));
        EXPECT_EQ(re.firstChar(), static_cast<uint8_t>(c.firstChar));
        EXPECT_EQ(re.anchored(), c.anchored);
        if (c.mustHave) {
            ASSERT_NE(re.mustHave(), nullptr);
            EXPECT_EQ(std::string(re.mustHave(), re.mustHaveLength()), c.mustHave);
        } else {
            EXPECT_EQ(re.mustHave(), nullptr);
        }
        EXPECT_EQ(re.RequiredText(), c.required);
        EXPECT_EQ(re.RequiredAtStart(), c.requiredAtStart);
    }
}

TEST(RegexTest, ExpandsTemplates) {
    struct ExpandCase {
        const char* pattern;
        const char* subject;
        const char* tmpl;
        const char* expected;
    };
    const ExpandCase cases[] = {
        {"b", "abc", "[&]", "[b]"},
        {"(.)x", "ax", "\\1", "a"},
        {"(.)x", "ax", "\\0-\\1", "ax-a"},
        {"(a)|(b)", "b", "<\\1|\\2>", "<|b>"},  // unset group inserts nothing
        {"b", "abc", "\\\\\\&&", "\\&b"},       // \\ and \& are literal
        {"b", "abc", "\\x\\", "\\x\\"},         // other backslashes stay
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "abcdefghi", "\\9\\8\\1", "iha"},
        {"x*", "abc", "[&]", "[]"},
    };
    for (const ExpandCase& c : cases) {
        SECEditRegex re;
        ASSERT_TRUE(re.Compile(c.pattern));
        ASSERT_GE(re.Execute(c.subject), 0) << c.pattern;
        auto expansion = re.Expand(c.tmpl);
        ASSERT_NE(expansion, nullptr);
        EXPECT_STREQ(expansion.get(), c.expected) << c.pattern << " " << c.tmpl;
    }
}

TEST(RegexTest, ExpandUsesItsOwnCopyOfTheSubject) {
    SECEditRegex re;
    ASSERT_TRUE(re.Compile("b(c)"));
    std::string subject = "abcd";
    ASSERT_EQ(re.Execute(subject.c_str()), 1);
    subject.assign(4, 'z');  // the caller reuses its buffer
    EXPECT_STREQ(re.Expand("&/\\1").get(), "bc/c");
    // A failed execution leaves nothing to insert.
    EXPECT_EQ(re.Execute("xyz"), -1);
    EXPECT_STREQ(re.Expand("[&\\1]").get(), "[]");
}

std::string Repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

TEST(RegexTest, RepeatedGroupsOverTheWidestLineDoNotExhaustTheStack) {
    const std::string line = Repeat("ab", 8192);  // 16384 columns
    const char* const patterns[] = {"(ab)+", "((a)(b))*", "(a|b)+$", "(a|ab|b)*x?$"};
    for (const char* pattern : patterns) {
        SECEditRegex re;
        ASSERT_TRUE(re.Compile(pattern));
        EXPECT_EQ(re.Execute(line.c_str()), 0) << pattern;
        EXPECT_EQ(re.groupEnd(0) - re.groupStart(0), 16384) << pattern;
    }
}

TEST(RegexTest, CatastrophicBacktrackingStopsAsTooComplex) {
    struct Case {
        const char* pattern;
        std::string subject;
    };
    const Case cases[] = {
        {"(a|aa)+x", std::string(60, 'a') + "bx"},
        {"((a|b)+)+c", Repeat("ab", 30) + "dc"},
        {"(.*)(.*)(.*)(.*)(.*)yz", "yz" + std::string(3000, 'a')},
    };
    for (const Case& c : cases) {
        SECEditRegex re;
        ASSERT_TRUE(re.Compile(c.pattern));
        re.SetWorkLimit(200'000);
        EXPECT_EQ(re.Execute(c.subject.c_str()), -1) << c.pattern;
        EXPECT_EQ(re.LastOutcome(), SECEditRegex::Outcome::TooComplex) << c.pattern;
        EXPECT_GE(re.WorkUsed(), 200'000);
        EXPECT_LT(re.WorkUsed(), 400'000);
    }
    // The same budget is plenty for the cheap patterns of normal use.
    SECEditRegex re;
    ASSERT_TRUE(re.Compile("(a|aa)+x"));
    re.SetWorkLimit(200'000);
    EXPECT_EQ(re.Execute("aaax"), 0);
    EXPECT_EQ(re.LastOutcome(), SECEditRegex::Outcome::Match);
}

TEST(RegexTest, NoProgramOrNoSubjectNeverMatches) {
    SECEditRegex re;
    EXPECT_EQ(re.Execute("abc"), -1);
    ASSERT_TRUE(re.Compile("a"));
    EXPECT_EQ(re.Execute(nullptr), -1);
    EXPECT_FALSE(re.Compile(nullptr));
    EXPECT_EQ(re.Execute("abc"), -1);  // the failed compile dropped the old program
}

}  // namespace
