// Language configuration and colouring: the INI reader, keywords with and
// without case, word characters, colours, comments, quotes and the
// classification of whole lines.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buffer_fixture.h"
#include "ini_file.h"

namespace {

namespace fs = std::filesystem;

// Colour classes are the numbers after "=": class 7 has no entry under [Colors], the spaces in the
// class 2 line must be tolerated, and the 30-byte keyword is long enough to be looked up in the
// file rather than held in the table.
constexpr char kKeywordFile[] =
    "[Keywords]\n"
    "PRINT=1\n"
    "GOTO=1\n"
    "GOSUB=7\n"
    "Mixed=2\n"
    "VERYLONGKEYWORDOFTHIRTYCHARSXX=2\n"
    "[Colors]\n"
    "1=255,0,0\n"
    "2 = 0, 255 ,0\n";

// Each test starts with test.kwd in a fresh folder and section "Lang" pointing at it with
// colouring on. Tests change the profile first and then call Make, so each new buffer sees those
// values.
class LanguageTest : public BufferTest {
  protected:
    void SetUp() override {
        WriteKeywords("test.kwd", kKeywordFile);
        profile.WriteProfileString("Lang", "Keywords", (dir_ / "test.kwd").string());
        profile.WriteProfileInt("Lang", "Chroma", 1);
    }
    // The file goes into the fixture's own folder, so dir_ / name is its full path.
    void WriteKeywords(const std::string& name, const std::string& text) {
        folder_.Write(name, text);
    }

    // A buffer configured from section "Lang" after the test set its values.
    std::unique_ptr<SECEditBuffer> Make() {
        // LoadSettings reads from profileSection, so the section must be set first; a buffer built
        // without it would read the default section instead.
        auto buffer = std::make_unique<SECEditBuffer>(&profile);
        buffer->profileSection = "Lang";
        buffer->LoadSettings();
        return buffer;
    }

    // The keywords FindKeyword reports in text, in order.
    static std::vector<std::string> Keywords(SECEditBuffer& buffer, const std::string& text) {
        // Each FindKeyword call is taken to leave cursor on the match, with end - start as its
        // length. The loop copies that many bytes and steps past them so the next call searches on
        // from there. It stops at the terminating zero or when no keyword is left.
        std::vector<std::string> found;
        const char* cursor = text.c_str();
        int start = 0;
        int end = 0;
        while (*cursor && buffer.FindKeyword(&cursor, &start, &end)) {
            found.emplace_back(cursor, end - start);
            cursor += end - start;
        }
        return found;
    }

    // "k" keyword, "s" string, "c" comment, "." text for every column.
    static std::string Classes(SECEditBuffer& buffer, SECEditLine* line) {
        // ClassifyLine works on columns, so tabs are expanded first. This gives one attribute per
        // column, not per byte.
        std::string expanded = SECEditBuffer::ExpandTabs(line->text, line->length, buffer.tabSize,
                                                         buffer.lineEndLength);
        std::vector<uint8_t> attrs;
        std::vector<SECEditKeywordRun> keywords;
        buffer.ClassifyLine(line, expanded.c_str(), buffer.TextEnd(line), attrs, keywords);
        std::string out;
        for (uint8_t a : attrs) {
            // A column can carry several bits; comment outranks string, string outranks keyword,
            // and only the highest shows.
            out += a & SECEditAttrComment   ? 'c'
                   : a & SECEditAttrString  ? 's'
                   : a & SECEditAttrKeyword ? 'k'
                                            : '.';
        }
        return out;
    }

    TempDir folder_;
    // Members are built in declaration order, so folder_ exists before this reference binds to its
    // path.
    const fs::path& dir_ = folder_.Path();
};

TEST(IniFile, SectionsKeysAndValuesWithoutRegardToCase) {
    // Keys keep file order and the first of two same-named keys wins, so "b = 2" beats "B=3".
    // Spaces around "=" are trimmed, "x=" is an empty value rather than a miss, and a line without
    // "=" is skipped.
    IniFile ini;
    ini.Parse(
        "; comment\r\n[One]\r\nb = 2\r\na=1\r\nB=3\r\n\r\n[two]\r\nx=\r\nnot a "
        "pair\r\n[Empty]\r\n");
    EXPECT_EQ(ini.Keys("ONE"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ini.Value("one", "B", "d"), "2");
    EXPECT_EQ(ini.Value("Two", "X", "d"), "");
    EXPECT_EQ(ini.Value("Two", "y", "d"), "d");
    EXPECT_EQ(ini.Value("none", "a", "d"), "d");
    EXPECT_TRUE(ini.HasSection("EMPTY"));
    EXPECT_TRUE(ini.Keys("empty").empty());
    // Case folding also covers bytes above 127, both for section names and for keys.
    ini.Parse("[\xC0]\n\xE9=1\n\x8A=2\n");
    EXPECT_EQ(ini.Value("\xE0", "\xC9", "d"), "1");
    EXPECT_EQ(ini.Value("\xC0", "\x9A", "d"), "2");
    EXPECT_FALSE(ini.Load("/nonexistent/file.ini"));
}

TEST(LanguageDefaults, AnEmptyProfileGivesTheDefaultsAndNoColouring) {
    SECEditMemoryProfile profile;
    SECEditBuffer buffer(&profile);
    EXPECT_EQ(buffer.colouring, 0);
    // The byte order matches ParseColor: the first field is the low byte, so "0,0,255" reads as
    // 0xFF0000.
    EXPECT_EQ(buffer.keywordColor, 0xFF0000u);  // "0,0,255"
    EXPECT_EQ(buffer.quoteColor, 0x0000FFu);
    EXPECT_EQ(buffer.commentColor, 0x008000u);
    EXPECT_EQ(buffer.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(buffer.autoIndent, 1);
    EXPECT_EQ(buffer.keywordTable, nullptr);
}

TEST(Colors, ParseColorFieldByField) {
    struct Case {
        const char* text;
        uint32_t color;
    };
    // Each field fills one byte, lowest first. A field of 256 or "x" gives 0 in its byte, and
    // missing or empty fields give 0, so "1,,3" is 0x030001.
    for (Case c : std::vector<Case>{{"255,0,0", 0x0000FF},
                                    {"0,128,0", 0x008000},
                                    {"1,2,3", 0x030201},
                                    {"256,x,7", 0x070000},
                                    {"12", 0x00000C},
                                    {"", 0},
                                    {"1,,3", 0x030001}}) {
        EXPECT_EQ(SECEditBuffer::ParseColor(c.text), c.color) << c.text;
    }
}

// The hash is h*33 + byte, kept to 11 bits. For example, "AB" is 65*33 + 66 = 2211, and 2211 &
// 0x7FF = 163.
TEST(Keywords, HashTakesBytesAsSigned) {
    EXPECT_EQ(SECEditBuffer::KeywordHash("A", 1), 65);
    EXPECT_EQ(SECEditBuffer::KeywordHash("AB", 2), (65 * 33 + 66) & 0x7FF);
    // The bytes are signed, so 0xFF adds -1, and -1 & 0x7FF is 0x7FF.
    EXPECT_EQ(SECEditBuffer::KeywordHash("\xFF", 1), 0x7FF);  // -1
    std::string longWord(300, 'Z');
    // Only the first 259 bytes are hashed, so a 300-byte word hashes like its first 259.
    EXPECT_EQ(SECEditBuffer::KeywordHash(longWord.c_str(), 300),
              SECEditBuffer::KeywordHash(longWord.c_str(), 259));
}

TEST_F(LanguageTest, KeywordsMatchWithAndWithoutCase) {
    auto insensitive = Make();
    EXPECT_EQ(insensitive->colouring, 1);
    // Matching is on whole words: PRINTER holds PRINT but is not reported. Without "Case" set, any
    // spelling matches.
    EXPECT_EQ(Keywords(*insensitive, "print Print PRINT PRINTER mixed\r\n"),
              (std::vector<std::string>{"print", "Print", "PRINT", "mixed"}));
    profile.WriteProfileInt("Lang", "Case", 1);
    auto sensitive = Make();
    // With "Case" 1, only the spelling in the file matches.
    EXPECT_EQ(Keywords(*sensitive, "print Print PRINT Mixed MIXED\r\n"),
              (std::vector<std::string>{"PRINT", "Mixed"}));
}

// Letters above 127 fold the same way whether the keyword sits in the table
// (short) or is looked up in the file (23 bytes or more).
TEST_F(LanguageTest, KeywordsWithWindows1252LettersMatchWithoutCase) {
    WriteKeywords("accents.kwd",
                  "[Keywords]\n\xE9t\xE9=1\nlong_keyword_for_\xE9t\xE9_and_\xFF=1\n");
    profile.WriteProfileString("Lang", "Keywords", (dir_ / "accents.kwd").string());
    auto buffer = Make();
    // Each word is checked in upper, lower and mixed case, for the short keyword and the long one
    // alike.
    for (const std::string word : {"\xE9t\xE9", "\xC9T\xC9", "long_keyword_for_\xE9t\xE9_and_\xFF",
                                   "LONG_KEYWORD_FOR_\xC9T\xC9_AND_\x9F",
                                   "Long_Keyword_For_\xC9t\xE9_And_\xFF"}) {
        EXPECT_EQ(Keywords(*buffer, "10 " + word + "\r\n"), std::vector<std::string>{word})
            << word;
    }
}

TEST_F(LanguageTest, KeywordColorsComeFromTheColorsSection) {
    auto buffer = Make();
    struct Case {
        const char* word;
        uint32_t color;
    };
    // Class 1's "255,0,0" is stored as 0x0000FF. GOSUB's class 7 has no colour, so it falls back
    // to keywordColor's default.
    for (Case c : std::vector<Case>{{"GOTO", 0x0000FF},
                                    {"GOSUB", 0xFF0000},  // no entry 7: keywordColor
                                    {"MIXED", 0x00FF00},
                                    {"VERYLONGKEYWORDOFTHIRTYCHARSXX", 0x00FF00}}) {
        std::string text = std::string("10 ") + c.word + "\r\n";
        EXPECT_EQ(Keywords(*buffer, text), std::vector<std::string>{c.word});
        EXPECT_EQ(buffer->foundKeywordColor, c.color) << c.word;
    }
}

TEST_F(LanguageTest, WordCharactersTerminatorsAndStarts) {
    struct Case {
        const char* extra;
        const char* terminators;
        const char* starts;
        const char* text;
        std::vector<std::string> words;
    };
    // Letters, digits and "_" make words by default, and "#" only once added. A terminator ends a
    // word after itself, and a start character may only open one. A terminator that is not also a
    // word character changes nothing.
    for (const Case& c : std::vector<Case>{
             {"", "", "", "A# B_C\r\n", {"A", "B_C"}},
             {"#", "", "", "A# B\r\n", {"A#", "B"}},
             {".", ".", "", "A.B\r\n", {"A.", "B"}},
             {"$", "", "$", "A$B\r\n", {"A", "$B"}},
             {"", ".", "", "A.B\r\n", {"A", "B"}},  // only word characters take effect
         }) {
        profile.WriteProfileString("Lang", "Extra word chars", c.extra);
        profile.WriteProfileString("Lang", "Terminator chars", c.terminators);
        profile.WriteProfileString("Lang", "Start chars", c.starts);
        auto buffer = Make();
        std::vector<std::string> words;
        const char* p = c.text;
        int length = 0;
        // NextWord returns where the next word begins and sets its length, or returns null when
        // none is left.
        while ((p = buffer->NextWord(p, &length)) != nullptr) {
            words.emplace_back(p, length);
            p += length;
        }
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST_F(LanguageTest, KeywordsUnderTheFilesBaseNameWhenThereIsNoKeywordsSection) {
    // With no [Keywords] section, the section named like the file without its extension is used,
    // and [Colors] still applies, so class 1 is 0x030201.
    WriteKeywords("bas.kwd", "[bas]\nEND=1\n[Colors]\n1=1,2,3\n");
    profile.WriteProfileString("Lang", "Keywords", (dir_ / "bas.kwd").string());
    auto buffer = Make();
    EXPECT_EQ(Keywords(*buffer, "99 end\r\n"), std::vector<std::string>{"end"});
    EXPECT_EQ(buffer->foundKeywordColor, 0x030201u);

    WriteKeywords("none.kwd", "[Other]\nX=1\n");
    profile.WriteProfileString("Lang", "Keywords", (dir_ / "none.kwd").string());
    // A file with neither section, or no file at all, turns colouring off rather than failing.
    EXPECT_EQ(Make()->colouring, 0);
    profile.WriteProfileString("Lang", "Keywords", (dir_ / "missing.kwd").string());
    EXPECT_EQ(Make()->colouring, 0);
}

TEST_F(LanguageTest, KeywordFileIsFoundInTheCurrentDirectoryByRelativeName) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    profile.WriteProfileString("Lang", "Keywords", "test.kwd");
    auto buffer = Make();
    // The working folder is restored right after Make. The checks below still pass, so the file
    // was read while the buffer was built.
    fs::current_path(previous);
    EXPECT_EQ(buffer->colouring, 1);
    EXPECT_EQ(Keywords(*buffer, "GOTO 10\r\n").size(), 1u);
}

TEST_F(LanguageTest, TableKeepsAnEmptySlotWhenTheFileHasTooManyKeywords) {
    std::string text = "[Keywords]\n";
    // 3000 keywords are more than the table has slots.
    for (int i = 0; i < 3000; ++i) {
        text += "K" + std::to_string(i) + "=1\n";
    }
    WriteKeywords("many.kwd", text);
    profile.WriteProfileString("Lang", "Keywords", (dir_ / "many.kwd").string());
    auto buffer = Make();
    int used = 0;
    for (int i = 0; i < SECEditKeywordSlots; ++i) {
        used += buffer->keywordTable[i].text[0] != 0;
    }
    // The table stops one short of full. The lookup of a word not in the file must still end and
    // report nothing.
    EXPECT_EQ(used, SECEditKeywordSlots - 1);
    EXPECT_EQ(Keywords(*buffer, "K5 NOTAKEYWORD\r\n"), std::vector<std::string>{"K5"});
}

TEST_F(LanguageTest, CommentPairsAreRefusedWhenEmptyOrKnown) {
    profile.WriteProfileString("Lang", "Comment Start 1", "rem");
    auto buffer = Make();
    // A successful call returns the pair's slot, here 3 and then 4. A start already added is
    // refused with -1 whatever its case, and so is an empty start.
    EXPECT_EQ(buffer->AddCommentPair("REM", ""), 3);
    EXPECT_EQ(buffer->AddCommentPair("REM", ""), -1);
    EXPECT_EQ(buffer->AddCommentPair("rem", ""), -1);
    EXPECT_EQ(buffer->AddCommentPair("", ""), -1);
    EXPECT_EQ(buffer->AddCommentPair(";", ""), 4);
}

TEST(Quotes, InQuotesCountsUnescapedQuotes) {
    struct Case {
        const char* text;
        int position;
        bool inside;
    };
    // A position is inside only when a quote opened before it and a matching quote closes at or
    // after it. A quote that never closes leaves nothing inside, and both kinds of quote count.
    for (Case c : std::vector<Case>{{"PRINT \"a;b\"; x", 8, true},
                                    {"PRINT \"a;b\"; x", 11, false},
                                    {"'it' ; x", 2, true},
                                    {"\"a\\\"b\" x", 4, true},  // escaped quote not counted
                                    {"\"open only", 3, false},  // no closing quote
                                    {"\\\"a\" b", 3, true}}) {  // the first quote counts
        EXPECT_EQ(SECEditBuffer::InQuotes(c.text, c.position), c.inside)
            << c.text << " at " << c.position;
    }
}

// The application's BASIC setting: line comments only.
TEST_F(LanguageTest, ClassifiesBasicLines) {
    profile.WriteProfileString("Lang", "Comment Start 1", "rem");
    profile.WriteProfileString("Lang", "Comment Start 2", "'");
    profile.WriteProfileString("Lang", "Extra word chars", "#");
    auto buffer = Make();
    // These pairs come on top of those in the profile, as the application's BASIC setting adds
    // them.
    buffer->AddCommentPair("REM", "");
    buffer->AddCommentPair(";", "");
    buffer->AddCommentPair("//", "");
    struct Case {
        const char* line;
        const char* classes;
    };
    // Quote marks themselves stay text, and only what lies between them is string. Delimiters
    // inside strings start nothing, words after a comment start are comment, and an unclosed quote
    // colours nothing.
    for (Case c : std::vector<Case>{
             {"PRINT 1 : rem note", "kkkkk.....cccccccc"},
             {"PREMIUM = 1", ".cccccccccc"},  // delimiters match inside words
             {"PRINT \"a;b\"; note", "kkkkk..sss......."},
             {"PRINT \"open", "kkkkk......"},
             {"GOTO 10 ' PRINT", "kkkk....ccccccc"},
             {"PRINT \"GOTO\" // x", "kkkkk..ssss..cccc"},
         }) {
        SetText(*buffer, std::string(c.line) + "\r\n");
        std::string expected = c.classes;
        // Case strings may stop early, and the rest of the line is padded as text.
        expected.resize(std::string(c.line).size(), '.');
        EXPECT_EQ(Classes(*buffer, buffer->head), expected) << c.line;
    }
}

TEST_F(LanguageTest, BlockCommentsSpanLines) {
    profile.WriteProfileString("Lang", "Comment Start 1", "/*");
    profile.WriteProfileString("Lang", "Comment End 1", "*/");
    profile.WriteProfileString("Lang", "Comment Start 2", "'");
    auto buffer = Make();
    SetText(*buffer,
            "A\r\n"
            "B\r\n"
            "C /* open\r\n"
            "D\r\n"
            "E */ GOTO\r\n"
            "F ' /* not a block\r\n"
            "G\r\n"
            "H \"/*\" x\r\n"
            "I\r\n");
    std::vector<std::string> classes;
    std::vector<int> kinds;
    // Lines are read up to the empty line that follows the last CRLF.
    for (SECEditLine* line = buffer->head; line && line->length; line = line->next) {
        classes.push_back(Classes(*buffer, line));
        int kind = 0;
        kinds.push_back(buffer->LineStartsInComment(line, &kind) ? kind : 0);
    }
    EXPECT_EQ(classes, (std::vector<std::string>{".", ".", "..ccccccc", "c", "cccc.kkkk",
                                                 "..cccccccccccccccc", ".", "...ss...", "."}));
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0}));
}

// The keyword file the program ships: statements, functions and operators
// are found and each class has a colour of its own, apart from the others.
TEST_F(LanguageTest, ShippedKeywordFileColoursTheThreeClassesApart) {
    // The keyword file installed with the program, read from the build's data folder.
    const fs::path shipped = fs::path(TORVIK_DATA_DIR) / "bas.kwd";
    profile.WriteProfileString("Lang", "Keywords", shipped.string());
    auto buffer = Make();
    ASSERT_EQ(buffer->colouring, 1);
    std::vector<uint32_t> colors;
    for (const char* word : {"PRINT", "GOSUB", "LEFT", "SQR", "AND", "MOD"}) {
        ASSERT_EQ(Keywords(*buffer, std::string("10 ") + word + "\r\n").size(), 1u) << word;
        colors.push_back(buffer->foundKeywordColor);
    }
    EXPECT_EQ(colors[0], colors[1]);
    EXPECT_EQ(colors[2], colors[3]);
    EXPECT_EQ(colors[4], colors[5]);
    // The three classes must differ from each other and from the comment, quote and plain text
    // colours.
    const std::vector<uint32_t> others = {colors[0],          colors[2],
                                          colors[4],          buffer->commentColor,
                                          buffer->quoteColor, buffer->textColor};
    for (size_t i = 0; i < others.size(); ++i) {
        for (size_t j = i + 1; j < others.size(); ++j) {
            EXPECT_NE(others[i], others[j]) << i << " and " << j;
        }
    }
}

TEST_F(LanguageTest, ColouringOffClassifiesNothing) {
    profile.WriteProfileInt("Lang", "Chroma", 0);
    auto buffer = Make();
    SetText(*buffer, "PRINT \"x\"\r\n");
    // With colouring off, every column is text, whatever the line holds.
    EXPECT_EQ(Classes(*buffer, buffer->head), ".........");
    EXPECT_EQ(buffer->AttributeColor(SECEditAttrText), buffer->textColor);
    // When both bits are set, comment wins, as in Classes.
    EXPECT_EQ(buffer->AttributeColor(SECEditAttrComment | SECEditAttrString), buffer->commentColor);
}

}  // namespace
