// The line list, column arithmetic, line ends and splitting text into lines.
#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "buffer_fixture.h"
#include "line_batch.h"

namespace {

TEST_F(BufferTest, NewBufferHoldsOneEmptyLineWithoutLineEnd) {
    SECEditBuffer buffer(&profile);
    ASSERT_NE(buffer.head, nullptr);
    EXPECT_EQ(buffer.head->next, nullptr);
    EXPECT_EQ(buffer.head->length, 0);
    EXPECT_EQ(buffer.lineCount, 1);
    EXPECT_EQ(buffer.tabSize, 3);
    EXPECT_EQ(buffer.lineEndType, 0);
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(BufferTest, SettingsComeFromTheProfileSectionAndBadTabSizeIsOne) {
    profile.WriteProfileInt("Editor", "Tab size", 0);
    profile.WriteProfileInt("Editor", "Keep tabs", 0);
    profile.WriteProfileString("Editor", "Font name", "Mono");
    profile.WriteProfileInt("Editor", "Insert", 0);
    profile.WriteProfileInt("Editor", "Lock files", 1);
    SECEditBuffer buffer(&profile);
    buffer.profileSection = "Editor";
    buffer.LoadSettings();
    EXPECT_EQ(buffer.tabSize, 1);
    EXPECT_EQ(buffer.keepTabs, 0);
    EXPECT_EQ(buffer.fontName, "Mono");
    EXPECT_EQ(buffer.insertMode, 0);
    EXPECT_EQ(buffer.lockFiles, 1);
    EXPECT_EQ(buffer.fontSize, 9);  // default where the profile has nothing
    buffer.SetTabSize(-4);
    EXPECT_EQ(buffer.GetTabSize(), 1);
}

TEST_F(BufferTest, LineEndTypeIsReadAtConstructionAndBadCodesFallBackToCrLf) {
    profile.WriteProfileInt("", "Line end type", 2);
    EXPECT_EQ(SECEditBuffer(&profile).lineEndLength, 1);
    profile.WriteProfileInt("", "Line end type", 9);
    SECEditBuffer buffer(&profile);
    EXPECT_EQ(buffer.lineEndType, 0);
    EXPECT_EQ(std::string(buffer.lineEnd), "\r\n");
}

TEST_F(BufferTest, BlocksHaveSixteenToThirtyOneBytesOfSlackAndOnlyGrow) {
    SECEditBuffer buffer(&profile);
    for (int size : {1, 16, 17, 100, 1000}) {
        SECEditLine* line = buffer.NewLine(size);
        EXPECT_EQ(line->capacity % 16, 0);
        EXPECT_GE(line->capacity - size, 16) << size;
        EXPECT_LE(line->capacity - size, 31) << size;
        EXPECT_EQ(buffer.GetLineNumber(line), 1);
        std::memcpy(line->text, "abc", 4);
        line->length = 3;
        EXPECT_EQ(buffer.GrowLine(line, line->capacity + 40), 1);
        EXPECT_STREQ(line->text, "abc");
        const int grown = line->capacity;
        EXPECT_EQ(buffer.GrowLine(line, 5), 1);
        EXPECT_EQ(line->capacity, grown);
        buffer.FreeLine(line);
    }
    EXPECT_EQ(buffer.FreeLine(nullptr), -1);
    SECEditLine* bare = buffer.NewLine(0);
    EXPECT_EQ(bare->text, nullptr);
    EXPECT_EQ(buffer.OffsetToColumn(bare, 7), 7);
    EXPECT_EQ(buffer.ColumnToOffset(bare, 7), 7);
    buffer.FreeLine(bare);
}

TEST_F(BufferTest, GetLineClampsToTheLastLineAndRenumberCounts) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "a\r\nb\r\nc");
    EXPECT_EQ(buffer.GetLine(2)->text[0], 'b');
    EXPECT_EQ(buffer.GetLine(99)->text[0], 'c');
    EXPECT_EQ(buffer.GetLine(INT_MAX)->text[0], 'c');
    EXPECT_EQ(buffer.Renumber(buffer.GetLine(3)), 3);
    int walked = 0;
    EXPECT_EQ(SECEditBuffer::FirstLine(buffer.GetLine(3), &walked), buffer.head);
    EXPECT_EQ(walked, 2);
}

// Far lines come from the line index; it follows lines added and removed,
// also when the removed line was one of its landmarks (AddressSanitizer
// would report a landmark used after it was freed).
TEST_F(BufferTest, GetLineOfFarLinesFollowsEdits) {
    SECEditBuffer buffer(&profile);
    std::string text;
    for (int i = 1; i <= 5000; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    SetText(buffer, text);
    auto expectNumbers = [&buffer](const char* when) {
        for (int n : {1, 1023, 1024, 1025, 2048, 3000, 4999, buffer.lineCount}) {
            EXPECT_EQ(buffer.GetLineNumber(buffer.GetLine(n)), n) << when;
        }
        EXPECT_EQ(buffer.GetLine(buffer.lineCount + 7)->next, nullptr) << when;
    };
    expectNumbers("loaded");
    EXPECT_EQ(std::string(buffer.GetLine(3000)->text), "3000\r\n");
    buffer.SplitLine(At(buffer, 10, 0), 0);  // every later line moves down
    EXPECT_EQ(std::string(buffer.GetLine(3001)->text), "3000\r\n");
    expectNumbers("after a split");
    ASSERT_TRUE(buffer.GetLine(2049)->flags & SECEditLineLandmark);  // the 2048th before the split
    buffer.JoinLines(At(buffer, 2048, 0), 0);                         // frees it
    EXPECT_EQ(std::string(buffer.GetLine(3000)->text), "3000\r\n");
    expectNumbers("after a landmark was freed");
    ExpectNumbered(buffer);
}

// The whole text as one string, line ends included.
std::string AllText(const SECEditBuffer& buffer) {
    std::string text;
    for (const SECEditLine* line = buffer.head; line; line = line->next) {
        text.append(line->text ? line->text : "", line->text ? line->length : 0);
    }
    return text;
}

// Numbers checked against a walk from the head: every landmark line and
// every 97th line by GetLineNumber and GetLine, and the lines between two
// landmarks (what GetLineNumber walks back over) never many more than the
// index's spacing.
void ExpectNumbersByWalk(SECEditBuffer& buffer, const std::string& when) {
    int number = 0;
    int sinceLandmark = 0;
    for (SECEditLine* line = buffer.head; line; line = line->next) {
        ++number;
        ++sinceLandmark;
        const bool landmark = line->flags & SECEditLineLandmark;
        if (landmark || number % 97 == 0) {
            ASSERT_EQ(buffer.GetLineNumber(line), number) << when;
            ASSERT_EQ(buffer.GetLine(number), line) << when << " line " << number;
        }
        if (landmark) {
            sinceLandmark = 0;
        }
        ASSERT_LE(sinceLandmark, 2 * SECEditLandmarkSpacing) << when << " line " << number;
    }
    EXPECT_EQ(buffer.lineCount, number) << when;
}

std::string NumberedLines(const char* prefix, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + "\r\n";
    }
    return text;
}

// Pasted lines share chunks of storage, each going back to the heap with
// the last of its lines, whatever happened to them: a line whose text grew
// out of its chunk, lines split and joined, all but one deleted (it alone
// keeps a chunk), undone and redone. Counting the live chunks shows a leak;
// AddressSanitizer shows a line used after its chunk was freed.
TEST_F(BufferTest, PastedLinesHoldTheirStorageExactlyWhileOneLives) {
    const size_t before = SECEditLineBatch::LiveChunks();
    {
        SECEditBuffer buffer(&profile);
        SetText(buffer, "first\r\nlast\r\n");
        const std::string original = AllText(buffer);
        const size_t base = SECEditLineBatch::LiveChunks();
        const std::string paste = NumberedLines("pasted line ", 30000);
        ASSERT_EQ(buffer.InsertText(At(buffer, 1, 2), paste.data(), static_cast<int>(paste.size()),
                                    1),
                  0);
        EXPECT_GT(SECEditLineBatch::LiveChunks(), base + 1);  // more than one chunk
        ASSERT_EQ(buffer.InsertString(At(buffer, 500, 3), std::string(200, 'x').c_str(), 1, 1), 0);
        ASSERT_EQ(buffer.SplitLine(At(buffer, 700, 4), 1), 0);
        ASSERT_EQ(buffer.JoinLines(At(buffer, 900, 0), 1), 0);
        // Lines 2 to the one before "pasted line 30000" go; line 2 takes that
        // line's text and is the one pasted record left.
        ASSERT_EQ(buffer.DeleteRange(At(buffer, 2, 0), At(buffer, 30000, 0), 1), 0);
        EXPECT_EQ(Dump(buffer), "fipasted line 1\\r\\n|pasted line 30000\\r\\n|rst\\r\\n|last\\r\\n");
        EXPECT_EQ(SECEditLineBatch::LiveChunks(), base + 1);
        ASSERT_EQ(buffer.JoinLines(At(buffer, 1, 0), 1), 0);
        EXPECT_EQ(SECEditLineBatch::LiveChunks(), base);
        const std::string edited = AllText(buffer);
        for (int round = 0; round < 2; ++round) {
            while (buffer.Undo()) {
            }
            EXPECT_EQ(AllText(buffer), original);
            EXPECT_EQ(SECEditLineBatch::LiveChunks(), base);
            while (buffer.Redo()) {
            }
            EXPECT_EQ(AllText(buffer) == edited, true);
        }
        ExpectNumbered(buffer);
    }
    EXPECT_EQ(SECEditLineBatch::LiveChunks(), before);
}

// Edits at random places of a long document: splits, joins, deletions of
// ranges over landmark lines, small insertions, pastes and merged files
// long enough to need landmarks of their own (also before the first line).
// After each, and after undoing and redoing them all, the numbers are those
// of a walk.
TEST_F(BufferTest, LineNumbersFollowEditsAtMixedPlacesAndTheirUndo) {
    SECEditBuffer buffer(&profile);
    TempDir folder;
    const std::string merged = folder.Write("merged.bas", NumberedLines("m", 2600));
    const std::string paste = NumberedLines("p", 2500);
    SetText(buffer, NumberedLines("", 6000));
    const std::string original = AllText(buffer);
    std::mt19937 random(11);
    auto pick = [&random](int n) { return 1 + static_cast<int>(random() % n); };
    for (int step = 0; step < 150; ++step) {
        const int n = pick(buffer.lineCount);
        const int op = step % 50 == 0 ? 9 : static_cast<int>(random() % 9);
        std::string what;
        if (op < 3) {
            what = "split";
            buffer.SplitLine(At(buffer, n, 1), 1);
        } else if (op < 5) {
            what = "join";
            buffer.JoinLines(At(buffer, n, 0), 1);
        } else if (op < 7) {
            what = "delete range";
            const int last = std::min(n + pick(3000), buffer.lineCount);
            buffer.DeleteRange(At(buffer, n, 1), At(buffer, last, 1), 1);
        } else if (op == 7) {
            what = "small insert";
            buffer.InsertText(At(buffer, n, 0), "a\r\nb\r\n", 6, 1);
        } else if (op == 8) {
            what = "paste";
            buffer.InsertText(At(buffer, n, 2), paste.data(), static_cast<int>(paste.size()), 1);
        } else {
            what = "merge";
            SECEditPos at = At(buffer, step == 0 ? 1 : n, 0);
            ASSERT_EQ(buffer.InsertFile(at, merged.c_str(), 1), 0);
        }
        ExpectNumbersByWalk(buffer, "step " + std::to_string(step) + ": " + what + " at " +
                                        std::to_string(n));
    }
    ExpectNumbered(buffer);
    const std::string edited = AllText(buffer);
    while (buffer.Undo()) {
    }
    EXPECT_EQ(AllText(buffer) == original, true);
    ExpectNumbersByWalk(buffer, "undone");
    while (buffer.Redo()) {
    }
    EXPECT_EQ(AllText(buffer) == edited, true);
    ExpectNumbersByWalk(buffer, "redone");
}

TEST_F(BufferTest, ColumnArithmeticWithTabs) {
    SECEditBuffer buffer(&profile);  // tab size 3
    SetText(buffer, "\tX");
    SECEditLine* line = buffer.head;
    struct Case {
        int column;
        int offset;
    };
    // Columns 0 to 2 are the tab, 3 is X, then virtual bytes after the end.
    for (Case c : std::vector<Case>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {10, 8}}) {
        EXPECT_EQ(buffer.ColumnToOffset(line, c.column), c.offset) << "column " << c.column;
    }
    for (Case c : std::vector<Case>{{0, 0}, {3, 1}, {4, 2}, {8, 6}}) {
        EXPECT_EQ(buffer.OffsetToColumn(line, c.offset), c.column) << "offset " << c.offset;
    }
    EXPECT_EQ(buffer.StringWidth("a\tb\t", 4), 6);
    EXPECT_EQ(buffer.StringWidth("ab\t", 3), 3);
}

TEST_F(BufferTest, FitWidthLeavesRoomForTheLineEnd) {
    SECEditBuffer buffer(&profile);
    std::string wide(20000, 'x');
    EXPECT_EQ(buffer.FitWidth(wide.c_str()), 16382);
    std::string tabs(10000, '\t');  // 3 columns each
    EXPECT_EQ(buffer.FitWidth(tabs.c_str()), 16382 / 3);
}

TEST(LineEnds, DetectLineEndFindsTheFirstBreak) {
    struct Case {
        const char* text;
        int type;
    };
    for (Case c : std::vector<Case>{{"ab\r\ncd\n", 0},
                                    {"ab\n\rcd", 1},
                                    {"ab\ncd\r\n", 2},
                                    {"ab\rcd", 3},
                                    {"ab\n\ncd", 2},
                                    {"abcd", -1},
                                    {"", -1}}) {
        EXPECT_EQ(SECEditBuffer::DetectLineEnd(c.text, static_cast<int>(strlen(c.text))), c.type)
            << Visible(c.text);
    }
}

TEST_F(BufferTest, ConvertLineEndsRewritesTheDetectedType) {
    SECEditBuffer buffer(&profile);
    struct Case {
        std::string text;
        int code;
        std::string expected;
    };
    for (Case c : std::vector<Case>{{"a\nb\n", 0, "a\r\nb\r\n"},
                                    {"a\r\nb", 2, "a\nb"},
                                    {"a\n\rb\n\r", 3, "a\rb\r"},
                                    {"plain", 2, "plain"}}) {
        std::string text = c.text;
        EXPECT_EQ(buffer.ConvertLineEnds(text, c.code), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Visible(text), Visible(c.expected)) << Visible(c.text);
    }
}

TEST_F(BufferTest, SplitIntoLinesUsesTheBufferLineEnd) {
    SECEditBuffer buffer(&profile);
    struct Case {
        int type;
        std::string text;
        std::string lines;
    };
    for (const Case& c : std::vector<Case>{
             {0, "a\r\nb\r\n", "a\\r\\n|b\\r\\n"},
             {0, "a\nb", "a\\r\\n|b"},
             {0, "a\r\n\r\nb", "a\\r\\n|\\r\\n|b"},
             // Two equal bytes are two line ends: no empty line is lost.
             {0, "a\n\nb", "a\\r\\n|\\r\\n|b"},
             // A lone last first half stays text for the reader to join.
             {0, "a\r\nb\r", "a\\r\\n|b\\r"},
             {2, "a\nb\n", "a\\n|b\\n"},
             {3, "a\rb", "a\\r|b"},
             {1, "a\n\rb", "a\\n\\r|b"},
         }) {
        buffer.SetLineEndType(c.type);
        buffer.FreeLines(buffer.head);
        buffer.head = buffer.SplitIntoLines(c.text.c_str());
        EXPECT_EQ(Dump(buffer), c.lines) << Visible(c.text);
    }
    EXPECT_EQ(buffer.SplitIntoLines(""), nullptr);
    EXPECT_EQ(buffer.SplitIntoLines(nullptr), nullptr);
}

TEST_F(BufferTest, LongLinesAreWrappedWithOneMessage) {
    SECEditBuffer buffer(&profile);
    RecordingSink sink;
    buffer.SetMessageSink(&sink);
    std::string text(20000, 'x');
    text += "\r\n" + std::string(17000, 'y');
    SECEditLine* chain = buffer.SplitIntoLines(text.c_str());
    std::vector<int> lengths;
    for (SECEditLine* line = chain; line; line = line->next) {
        lengths.push_back(line->length);
    }
    EXPECT_EQ(lengths, (std::vector<int>{16382, 3618 + 2, 16382, 618}));
    EXPECT_EQ(sink.ids, std::vector<int>{SECEditMsgLinesWrapped});
    EXPECT_NE(sink.lastText.find("16384 character maximum"), std::string::npos);
    buffer.FreeLines(chain);
}

TEST_F(BufferTest, ExpandTabsAndIsBefore) {
    EXPECT_EQ(SECEditBuffer::ExpandTabs("a\tb\t\r\n\tc", 8, 4, 2), "a   b   \r\n    c");
    EXPECT_EQ(SECEditBuffer::ExpandTabs("\t", 1, 0, 2), " ");
    std::string shown = "stale";
    SECEditBuffer::ExpandTabs("\tX\t", 3, 4, 2, '\xBB', shown);
    EXPECT_EQ(shown, "\xBB   X\xBB  ");  // a tab keeps its width, its first cell marked
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\ncd\r\n");
    EXPECT_TRUE(SECEditBuffer::IsBefore(At(buffer, 1, 1), At(buffer, 1, 1)));
    EXPECT_TRUE(SECEditBuffer::IsBefore(At(buffer, 1, 1), At(buffer, 2, 0)));
    EXPECT_FALSE(SECEditBuffer::IsBefore(At(buffer, 2, 0), At(buffer, 1, 1)));
    EXPECT_FALSE(SECEditBuffer::IsBefore(At(buffer, 1, 2), At(buffer, 1, 1)));
}

TEST(Messages, TableAndFormatting) {
    EXPECT_STREQ(SECEditMessageText(SECEditErrReadOnly), "The file is read only.");
    EXPECT_EQ(SECEditMessageText(12345), nullptr);
    EXPECT_EQ(SECEditFormatMessage(SECEditMsgNotFound, "GOTO"), "The string 'GOTO' was not found.");
    EXPECT_EQ(SECEditFormatMessage(12345, "x"), "");
}

TEST(MemoryProfile, TypedValuesWithDefaultsAndCaseFreeNames) {
    SECEditMemoryProfile profile;
    EXPECT_EQ(profile.GetProfileInt("S", "n", 7), 7);
    profile.WriteProfileInt("Editor\\Default Files", "Tab Size", 4);
    profile.WriteProfileString("S", "name", "v");
    profile.WriteProfileBinary("S", "blob", {1, 2, 3});
    EXPECT_EQ(profile.GetProfileInt("editor\\default files", "tab size", 3), 4);
    EXPECT_EQ(profile.GetProfileString("s", "NAME", "d"), "v");
    EXPECT_EQ(profile.GetProfileInt("S", "name", 5), 5);  // a string is not an integer
    std::vector<uint8_t> data;
    EXPECT_TRUE(profile.GetProfileBinary("S", "blob", data));
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(profile.GetProfileBinary("S", "name", data));
}

TEST(AppProfile, BuffersReadTheInstalledStore) {
    SECEditMemoryProfile store;
    store.WriteProfileInt("", "Tab size", 8);
    SECEditSetAppProfile(&store);
    EXPECT_EQ(SECEditBuffer().tabSize, 8);
    SECEditSetAppProfile(nullptr);
    EXPECT_EQ(SECEditBuffer().tabSize, 3);
}

}  // namespace
