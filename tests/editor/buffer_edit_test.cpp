// The editing primitives: characters, strings, split and join, padding,
// ranges, column blocks, multi-line text and read-only buffers.
#include <functional>
#include <string>
#include <vector>

#include "buffer_fixture.h"

namespace {

// Tab size 3, so the tab stops are at columns 3 and 6. Case one traces as follows: a tab takes
// "ab" to column 3, a second tab takes it to 6, and two spaces reach 8. That gives 2+2+2 = 6
// bytes, so the position's offset drops from 8 to 6.
TEST_F(BufferTest, PadToPositionUsesTabsWhereTheyFit) {
    struct Case {
        int keepTabs;
        const char* text;
        int offset;  // beyond the text end
        const char* expected;
        // The byte offset that PadToPosition writes back into the position, counting each tab as
        // one byte.
        int newOffset;
    };
    // Tab size 3; "ab" ends at column 2.
    for (Case c : std::vector<Case>{
             {1, "ab\r\n", 8, "ab\\t\\t  \\r\\n", 6},  // target column 8
             {0, "ab\r\n", 8, "ab      \\r\\n", 8},
             {1, "ab\r\n", 3, "ab \\r\\n", 3},  // no whole tab: spaces only
             {1, "ab\r\n", 4, "ab  \\r\\n", 4},
             {1, "abc", 6, "abc\\t\\r\\n", 4},  // a line without line end gets one
             {1, "ab\r\n", 1, "ab\\r\\n", 1},   // inside the text: nothing
         }) {
        // A fresh buffer for each case, so no padding or line end carries over between cases.
        SECEditBuffer buffer(&profile);
        buffer.keepTabs = c.keepTabs;
        SetText(buffer, c.text);
        // Type 0 is the CR LF type that SetText also falls back to. It fixes the line end added to
        // "abc", which has none of its own.
        buffer.SetLineEndType(0);
        SECEditPos pos = At(buffer, 1, c.offset);
        EXPECT_EQ(buffer.PadToPosition(pos, 0), 0);
        EXPECT_EQ(Dump(buffer), c.expected) << c.text << " to " << c.offset;
        // The padded column has become a byte offset, so the caller's position keeps pointing at
        // the same screen column.
        EXPECT_EQ(pos.offset, c.newOffset);
    }
}

// The third field picks the mode: 1 inserts and 0 overwrites. Overwriting at the text end adds the
// character in front of the line end instead of replacing it.
TEST_F(BufferTest, InsertCharInsertsOverwritesAndPads) {
    struct Case {
        const char* text;
        int offset;
        int insert;
        const char* expected;
    };
    for (Case c : std::vector<Case>{
             {"ab\r\n", 1, 1, "aXb\\r\\n"},
             {"ab\r\n", 1, 0, "aX\\r\\n"},
             {"ab\r\n", 2, 0, "abX\\r\\n"},  // at the text end the line end moves right
             {"ab\r\n", 5, 1, "ab   X\\r\\n"},
             {"ab", 2, 1, "abX\\r\\n"},  // typing on a last line gives it a line end
             {"", 0, 1, "X\\r\\n"},
         }) {
        SECEditBuffer buffer(&profile);
        // With tabs off, the padding in case four is plain spaces: three of them take "ab" from
        // column 2 to 5 before the X.
        buffer.keepTabs = 0;
        SetText(buffer, c.text);
        EXPECT_EQ(buffer.InsertChar(At(buffer, 1, c.offset), 'X', c.insert, 0), 0);
        EXPECT_EQ(Dump(buffer), c.expected) << c.text;
        // Every successful edit, insert or overwrite, marks the buffer modified.
        EXPECT_EQ(buffer.IsModified(), 1);
    }
}

TEST_F(BufferTest, WildOffsetsAreMadeSafe) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\n");
    // A negative offset acts as offset 0, so X lands in front of "ab".
    EXPECT_EQ(buffer.InsertChar(At(buffer, 1, -3), 'X', 1, 0), 0);
    EXPECT_EQ(Dump(buffer), "Xab\\r\\n");
    // Kept in a variable because PadToPosition writes its result back into the position.
    SECEditPos far = At(buffer, 1, 1 << 30);
    EXPECT_EQ(buffer.PadToPosition(far, 0), SECEditErrLineTooLong);
    EXPECT_EQ(buffer.InsertChar(At(buffer, 1, 20000), 'Y', 1, 0), SECEditErrLineTooLong);
    // Both refused calls left the line exactly as it was before them.
    EXPECT_EQ(Dump(buffer), "Xab\\r\\n");
}

TEST_F(BufferTest, DeleteCharStopsAtTheTextEnd) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "abc\r\nd");
    EXPECT_EQ(buffer.DeleteChar(At(buffer, 1, 1), 0), 0);
    // At the text end DeleteChar refuses to pull the next line up and reports a join error. Offset
    // 9 in virtual space gets the same answer.
    EXPECT_EQ(buffer.DeleteChar(At(buffer, 1, 2), 0), SECEditErrJoinLine);
    EXPECT_EQ(buffer.DeleteChar(At(buffer, 1, 9), 0), SECEditErrJoinLine);
    EXPECT_EQ(Dump(buffer), "ac\\r\\n|d");
    // A count larger than the text deletes only up to the text end: "ac" goes, and the line end
    // and the next line stay. The call still returns 0.
    EXPECT_EQ(buffer.DeleteChars(At(buffer, 1, 0), 10, 0), 0);
    EXPECT_EQ(Dump(buffer), "\\r\\n|d");
}

TEST_F(BufferTest, SplitLine) {
    struct Case {
        const char* text;
        int offset;
        const char* expected;
    };
    for (Case c : std::vector<Case>{
             {"abcd\r\n", 2, "ab\\r\\n|cd\\r\\n"},
             {"abcd\r\n", 0, "\\r\\n|abcd\\r\\n"},
             {"abcd\r\n", 4, "abcd\\r\\n|\\r\\n"},
             {"abcd\r\n", 9, "abcd\\r\\n|\\r\\n"},  // beyond the end: no padding
             {"abcd", 9, "abcd\\r\\n|"},            // the last line gets the line end
             {"abcd", 1, "a\\r\\n|bcd"},
         }) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, c.text);
        EXPECT_EQ(buffer.SplitLine(At(buffer, 1, c.offset), 0), 0);
        EXPECT_EQ(Dump(buffer), c.expected) << c.text << " at " << c.offset;
        // After a split the lines must be numbered again, and the line count must grow by one.
        ExpectNumbered(buffer);
    }
}

TEST_F(BufferTest, JoinLinesAndItsLimits) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\ncd\r\nef");
    buffer.lineCount = 3;
    // Offset 4 lies two columns past "ab". Two spaces fill that gap before "cd" is appended,
    // giving "ab  cd".
    EXPECT_EQ(buffer.JoinLines(At(buffer, 1, 4), 0), 0);  // pads to the position first
    EXPECT_EQ(Dump(buffer), "ab  cd\\r\\n|ef");
    EXPECT_EQ(buffer.lineCount, 2);
    ExpectNumbered(buffer);
    EXPECT_EQ(buffer.JoinLines(At(buffer, 2, 0), 0), SECEditErrEndOfFile);

    std::string wide(9000, 'w');
    // Each line is 9000 bytes plus CR LF, 9002 in all. Joined, they would make a single line of
    // 18002 bytes.
    SetText(buffer, wide + "\r\n" + wide + "\r\n");
    EXPECT_EQ(buffer.JoinLines(At(buffer, 1, 0), 0), SECEditErrLineTooLong);
    // The refused join leaves both lengths at 9002, which shows a line's length includes its
    // line-end bytes.
    EXPECT_EQ(buffer.head->length, 9002);
    EXPECT_EQ(buffer.head->next->length, 9002);
}

TEST_F(BufferTest, BookmarksMoveWithEmptyLines) {
    SECEditBuffer buffer(&profile);
    // Joining an empty line with a bookmarked next line keeps the bookmark.
    SetText(buffer, "\r\nmarked\r\n");
    buffer.GetLine(2)->flags |= SECEditLineBookmark;
    // Setting the flag by hand does not touch the counter, so the count is set alongside it.
    buffer.bookmarkCount = 1;
    ASSERT_EQ(buffer.JoinLines(At(buffer, 1, 0), 0), 0);
    EXPECT_TRUE(buffer.head->flags & SECEditLineBookmark);
    EXPECT_EQ(buffer.bookmarkCount, 1);
    // Joining a non-empty line drops the bookmark of the removed line.
    SetText(buffer, "x\r\nmarked\r\n");
    // The count still holds 1 from the first case. The drop below is seen as that 1 falling to 0.
    buffer.GetLine(2)->flags |= SECEditLineBookmark;
    ASSERT_EQ(buffer.JoinLines(At(buffer, 1, 1), 0), 0);
    EXPECT_FALSE(buffer.head->flags & SECEditLineBookmark);
    EXPECT_EQ(buffer.bookmarkCount, 0);
    // Splitting an empty bookmarked line moves the bookmark down with it.
    SetText(buffer, "\r\n");
    buffer.head->flags |= SECEditLineBookmark;
    // Splitting at offset 0 leaves an empty line above, and the bookmark stays with the line that
    // moves down.
    ASSERT_EQ(buffer.SplitLine(At(buffer, 1, 0), 0), 0);
    EXPECT_FALSE(buffer.head->flags & SECEditLineBookmark);
    EXPECT_TRUE(buffer.head->next->flags & SECEditLineBookmark);
}

TEST_F(BufferTest, InsertTextAcrossLines) {
    struct Case {
        const char* text;
        int line;
        int offset;
        std::string insert;
        const char* expected;
        // The line number stored in the insert's undo entry.
        int endLine;  // where the inserted text ends
    };
    for (const Case& c : std::vector<Case>{
             {"xy\r\n", 1, 1, "a\r\nb", "xa\\r\\n|by\\r\\n", 2},
             {"xy\r\n", 1, 1, "ab", "xaby\\r\\n", 1},
             {"xy\r\n", 1, 1, "ab\r\n", "xab\\r\\n|y\\r\\n", 2},
             {"xy\r\n", 1, 0, "1\n2\n3\n", "1\\r\\n|2\\r\\n|3\\r\\n|xy\\r\\n", 4},
             {"xy\n", 1, 2, "a\r\nb", "xya\\n|b\\n", 2},
             {"xy\r\nz", 2, 3, "a", "xy\\r\\n|z  a\\r\\n", 2},
         }) {
        SECEditBuffer buffer(&profile);
        buffer.keepTabs = 0;
        SetText(buffer, c.text);
        // Starts at -1, so the EXPECT_GT below proves InsertText wrote a count.
        int inserted = -1;
        ASSERT_EQ(buffer.InsertText(At(buffer, c.line, c.offset), c.insert.data(),
                                    static_cast<int>(c.insert.size()), 1, &inserted),
                  0);
        EXPECT_EQ(Dump(buffer), c.expected) << Visible(c.insert);
        EXPECT_GT(inserted, 0);
        // undoPosition points one past the newest entry, so minus one gives the entry this insert
        // recorded.
        const SECEditUndoEntry& entry = buffer.undoEntries[buffer.undoPosition - 1];
        EXPECT_EQ(entry.kind, SECEditUndoInsertText);
        EXPECT_EQ(entry.endLine, c.endLine) << Visible(c.insert);
        ExpectNumbered(buffer);
    }
}

TEST_F(BufferTest, DeleteRange) {
    struct Case {
        int startLine, startOffset, endLine, endOffset;
        const char* expected;
    };
    // Ends are taken in either order. A start in virtual space counts from the text end, and an
    // end past the text is clamped to the text end.
    for (Case c : std::vector<Case>{
             {1, 1, 1, 3, "ad\\r\\n|efgh\\r\\n|ijkl"},
             {1, 3, 1, 1, "ad\\r\\n|efgh\\r\\n|ijkl"},  // ends in either order
             {1, 2, 3, 2, "abkl"},
             {3, 2, 1, 2, "abkl"},
             {1, 2, 2, 0, "abefgh\\r\\n|ijkl"},
             {1, 9, 2, 1, "abcdfgh\\r\\n|ijkl"},  // from virtual space: from the text end
             {2, 0, 3, 99, "abcd\\r\\n|"},        // end clamped to the text end
         }) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, "abcd\r\nefgh\r\nijkl");
        EXPECT_EQ(buffer.DeleteRange(At(buffer, c.startLine, c.startOffset),
                                     At(buffer, c.endLine, c.endOffset), 0),
                  0);
        EXPECT_EQ(Dump(buffer), c.expected);
    }
    SECEditBuffer buffer(&profile);
    EXPECT_EQ(buffer.DeleteRange(At(buffer, 1, 0), At(buffer, 1, 0), 0), SECEditErrNoSelection);
    // A position with no line counts as no selection, just like an empty range.
    EXPECT_EQ(buffer.DeleteRange({}, At(buffer, 1, 0), 0), SECEditErrNoSelection);
}

TEST_F(BufferTest, GetTextConvertsLineEndsToCrLf) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "abcd\nefgh\nijkl");
    EXPECT_EQ(Visible(buffer.GetText(At(buffer, 1, 2), At(buffer, 3, 2))), "cd\\r\\nefgh\\r\\nij");
    EXPECT_EQ(buffer.GetText(At(buffer, 2, 1), At(buffer, 2, 3)), "fg");
    EXPECT_EQ(Visible(buffer.GetText(At(buffer, 1, 0), At(buffer, 2, 99))), "abcd\\r\\nefgh");
}

TEST_F(BufferTest, ColumnBlocks) {
    SECEditBuffer buffer(&profile);  // tab size 3
    SetText(buffer, "abcdef\r\n\tXYZ\r\nab\r\n");
    // Columns 1 to 4 on the first line.
    std::string block = buffer.GetColumnText(At(buffer, 1, 1), At(buffer, 3, 4));
    EXPECT_EQ(Visible(block), "bcd\\r\\n  X\\r\\nb  ");
    // Reversed corners give the same block.
    EXPECT_EQ(buffer.GetColumnText(At(buffer, 3, 4), At(buffer, 1, 1)), block);

    ASSERT_EQ(buffer.DeleteColumnBlock(At(buffer, 1, 1), At(buffer, 2, 4), 0), 0);
    // Byte counts on every line: on the tabbed line the tab goes too.
    EXPECT_EQ(Dump(buffer), "aef\\r\\n|Z\\r\\n|ab\\r\\n");

    SetText(buffer, "abc\r\nd");
    // The 9 bytes are "12", CR LF, "3", CR LF, "45". Each row is inserted at column 1 of
    // successive lines, and a line is created for the row that has none.
    ASSERT_EQ(buffer.InsertColumnText(At(buffer, 1, 1), "12\r\n3\r\n45", 9, 0), 0);
    // Every row is as wide as the first; the block runs past the last line.
    EXPECT_EQ(Dump(buffer), "a12bc\\r\\n|d3 \\r\\n| 45\\r\\n|\\r\\n");
}

// Every primitive fails on a read-only buffer and leaves the text alone.
TEST_F(BufferTest, ReadOnlyBuffersRefuseEveryPrimitive) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "abc\r\ndef\r\n");
    buffer.SetReadOnly(1);
    // Cleared so that the check at the end proves no refused primitive marked the buffer modified.
    buffer.SetModified(0);
    // A named position, because PadToPosition and InsertFile take it by reference.
    SECEditPos pos = At(buffer, 1, 9);
    // Each lambda passes 1 as its last argument, so an undo entry would be wanted if the call went
    // through. CanUndo below shows none was made.
    const std::vector<std::pair<const char*, std::function<int()>>> primitives = {
        {"InsertChar", [&] { return buffer.InsertChar(At(buffer, 1, 1), 'x', 1, 1); }},
        {"InsertString", [&] { return buffer.InsertString(At(buffer, 1, 1), "xy", 1, 1); }},
        {"DeleteChar", [&] { return buffer.DeleteChar(At(buffer, 1, 1), 1); }},
        {"DeleteChars", [&] { return buffer.DeleteChars(At(buffer, 1, 1), 2, 1); }},
        {"SplitLine", [&] { return buffer.SplitLine(At(buffer, 1, 1), 1); }},
        {"JoinLines", [&] { return buffer.JoinLines(At(buffer, 1, 1), 1); }},
        {"DeleteRange", [&] { return buffer.DeleteRange(At(buffer, 1, 1), At(buffer, 2, 1), 1); }},
        {"DeleteColumnBlock",
         [&] { return buffer.DeleteColumnBlock(At(buffer, 1, 1), At(buffer, 2, 2), 1); }},
        {"InsertText", [&] { return buffer.InsertText(At(buffer, 1, 1), "a\r\nb", 4, 1); }},
        {"InsertColumnText",
         [&] { return buffer.InsertColumnText(At(buffer, 1, 1), "a\r\nb", 4, 1); }},
        {"PadToPosition", [&] { return buffer.PadToPosition(pos, 1); }},
        {"InsertFile", [&] { return buffer.InsertFile(pos, "/dev/null", 1); }},
    };
    // Each primitive must report the read-only error. For InsertFile this comes back even for
    // /dev/null, so the read-only check comes before the file is opened.
    for (const auto& [name, primitive] : primitives) {
        EXPECT_EQ(primitive(), SECEditErrReadOnly) << name;
    }
    EXPECT_EQ(Dump(buffer), "abc\\r\\n|def\\r\\n");
    EXPECT_EQ(buffer.IsModified(), 0);
    EXPECT_FALSE(buffer.CanUndo());
}

}  // namespace
