// The undo list: grouping, merged runs of single-byte edits, the inverse of
// every kind of entry, the 2048-entry limit with its drop of 512, and the
// redo branch discarded by a new edit.
#include <functional>
#include <string>
#include <vector>

#include "buffer_fixture.h"
#include "edit_undo_group.h"

namespace {

TEST_F(BufferTest, TypingOnOneLineIsUndoneInOneStep) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "x\r\ny\r\n");
    for (int i = 0; i < 3; ++i) {
        buffer.InsertChar(At(buffer, 1, 1 + i), "abc"[i], 1, 1);
    }
    buffer.InsertChar(At(buffer, 2, 0), 'd', 1, 1);
    buffer.InsertChar(At(buffer, 1, 0), 'e', 1, 1);
    EXPECT_EQ(Dump(buffer), "exabc\\r\\n|dy\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);  // only the typing on line 1 after line 2 changed
    EXPECT_EQ(Dump(buffer), "xabc\\r\\n|dy\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "xabc\\r\\n|y\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "x\\r\\n|y\\r\\n");
    EXPECT_EQ(buffer.Undo(), 0);
    ASSERT_EQ(buffer.Redo(), 1);
    EXPECT_EQ(Dump(buffer), "xabc\\r\\n|y\\r\\n");
}

TEST_F(BufferTest, GroupsAreUndoneAndRedoneTogether) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\n");
    buffer.InsertChar(At(buffer, 1, 2), 'c', 1, 1);
    EXPECT_EQ(buffer.UndoGroup(1), 1);
    EXPECT_EQ(buffer.UndoGroup(1), 2);  // nested groups share the outer stamp
    buffer.SplitLine(At(buffer, 1, 1), 1);
    EXPECT_EQ(buffer.UndoGroup(0), 1);
    buffer.InsertString(At(buffer, 2, 0), "XY", 1, 1);
    EXPECT_EQ(buffer.UndoGroup(0), 0);
    EXPECT_EQ(buffer.groupStamp, 0u);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|XYbc\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "abc\\r\\n");
    ASSERT_EQ(buffer.Redo(), 1);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|XYbc\\r\\n");
    EXPECT_FALSE(buffer.CanRedo());
}

// A command that gives up half-way still closes its group: the edits after
// it are not merged into the half-done command's group.
TEST_F(BufferTest, ScopedGroupClosesOnAnEarlyReturn) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\n");
    auto command = [&buffer](bool fail) -> int {
        SECEditUndoGroup group(buffer);
        buffer.SplitLine(At(buffer, 1, 1), 1);
        if (fail) {
            return SECEditErrLineTooLong;
        }
        buffer.InsertChar(At(buffer, 2, 0), 'x', 1, 1);
        return 0;
    };
    EXPECT_EQ(command(true), SECEditErrLineTooLong);
    EXPECT_EQ(buffer.groupStamp, 0u);
    buffer.InsertChar(At(buffer, 1, 0), 'y', 1, 1);
    EXPECT_EQ(command(false), 0);
    EXPECT_EQ(Dump(buffer), "y\\r\\n|xa\\r\\n|b\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);  // the second command, whole
    EXPECT_EQ(Dump(buffer), "ya\\r\\n|b\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);  // the typed y alone
    EXPECT_EQ(Dump(buffer), "a\\r\\n|b\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);  // the first command's split
    EXPECT_EQ(Dump(buffer), "ab\\r\\n");
}

TEST_F(BufferTest, GroupsOpenedOneAfterTheOtherStaySeparate) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\ncd\r\n");
    for (int line : {1, 2}) {
        buffer.UndoGroup(1);
        buffer.SplitLine(At(buffer, line * 2 - 1, 1), 1);
        buffer.UndoGroup(0);
    }
    EXPECT_EQ(Dump(buffer), "a\\r\\n|b\\r\\n|c\\r\\n|d\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|b\\r\\n|cd\\r\\n");
}

// Each kind of entry: the edit, its undo, and its redo.
TEST_F(BufferTest, EveryKindIsUndoneAndRedone) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(SECEditBuffer&)> edit;
    };
    const std::vector<Case> cases = {
        {"insert char", "ab\r\n", [](auto& b) { b.InsertChar(At(b, 1, 1), 'X', 1, 1); }},
        {"insert beyond end", "ab\r\n", [](auto& b) { b.InsertChar(At(b, 1, 5), 'X', 1, 1); }},
        {"delete char", "ab\r\n", [](auto& b) { b.DeleteChar(At(b, 1, 0), 1); }},
        {"delete chars", "abcd\r\n", [](auto& b) { b.DeleteChars(At(b, 1, 1), 2, 1); }},
        {"insert string", "ab\r\n", [](auto& b) { b.InsertString(At(b, 1, 1), "XYZ", 1, 1); }},
        // Regression: undoing an overwriting string deleted the bytes it replaced.
        {"overwrite string", "abcd\r\n",
         [](auto& b) { b.InsertString(At(b, 1, 1), "XYZW", 0, 1); }},
        {"split", "abcd\r\nef\r\n", [](auto& b) { b.SplitLine(At(b, 1, 2), 1); }},
        {"split last line", "abcd", [](auto& b) { b.SplitLine(At(b, 1, 4), 1); }},
        {"join", "ab\r\ncd\r\n", [](auto& b) { b.JoinLines(At(b, 1, 2), 1); }},
        {"join with padding", "ab\r\ncd\r\n", [](auto& b) { b.JoinLines(At(b, 1, 5), 1); }},
        // Regression: undo split a line joined from inside its text at that place.
        {"join from inside the text", "abc\r\nd\r\n", [](auto& b) { b.JoinLines(At(b, 1, 1), 1); }},
        {"overwrite", "ab\r\n", [](auto& b) { b.InsertChar(At(b, 1, 0), 'X', 0, 1); }},
        {"overwrite at end", "ab\r\n", [](auto& b) { b.InsertChar(At(b, 1, 2), 'X', 0, 1); }},
        // Regression: undo left a space where the byte was typed beyond the end.
        {"overwrite beyond end", "ab\r\n", [](auto& b) { b.InsertChar(At(b, 1, 5), 'X', 0, 1); }},
        {"overwrite at end, LF", "ab\n", [](auto& b) { b.InsertChar(At(b, 1, 2), 'X', 0, 1); }},
        {"delete range", "abcd\r\nefgh\r\nijkl\r\n",
         [](auto& b) { b.DeleteRange(At(b, 1, 2), At(b, 3, 1), 1); }},
        {"delete range, LF", "abcd\nefgh\nijkl\n",
         [](auto& b) { b.DeleteRange(At(b, 1, 2), At(b, 3, 1), 1); }},
        {"insert text", "xy\r\nz\r\n",
         [](auto& b) { b.InsertText(At(b, 1, 1), "a\r\nb\r\nc", 7, 1); }},
        {"insert text ending in a line end", "xy\r\n",
         [](auto& b) { b.InsertText(At(b, 1, 1), "a\r\n", 3, 1); }},
        {"pad", "ab\r\n",
         [](auto& b) {
             SECEditPos pos = At(b, 1, 7);
             b.PadToPosition(pos, 1);
         }},
        {"delete column block", "abcd\r\nefgh\r\nijkl\r\n",
         [](auto& b) { b.DeleteColumnBlock(At(b, 1, 1), At(b, 2, 3), 1); }},
        {"insert column text", "abcd\r\nefgh\r\nijkl\r\n",
         [](auto& b) { b.InsertColumnText(At(b, 1, 1), "XY\r\nZW", 6, 1); }},
    };
    for (const Case& c : cases) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, c.text);
        const std::string before = Dump(buffer);
        c.edit(buffer);
        const std::string after = Dump(buffer);
        ASSERT_NE(after, before) << c.name;
        ASSERT_TRUE(buffer.CanUndo()) << c.name;
        while (buffer.CanUndo()) {
            buffer.Undo();
        }
        EXPECT_EQ(Dump(buffer), before) << c.name;
        while (buffer.CanRedo()) {
            buffer.Redo();
        }
        EXPECT_EQ(Dump(buffer), after) << c.name;
    }
}

// The first insertion into a last line without a line end gives it one;
// one Undo must take that off with the edit (the saved bytes come back
// exactly) and one Redo put both back. Undoing a deletion there adds none.
TEST_F(BufferTest, ALineEndGivenToTheLastLineIsUndoneWithItsEdit) {
    struct Case {
        const char* name;
        std::function<void(SECEditBuffer&)> edit;
    };
    const std::vector<Case> cases = {
        {"typed char", [](auto& b) { b.InsertChar(At(b, 2, 3), 'X', 1, 1); }},
        {"typed beyond the end, as the view types",
         [](auto& b) {
             SECEditUndoGroup group(b);
             b.InsertChar(At(b, 2, 6), 'X', 1, 1);
         }},
        {"overwrite", [](auto& b) { b.InsertChar(At(b, 2, 0), 'X', 0, 1); }},
        {"overwrite at the end", [](auto& b) { b.InsertChar(At(b, 2, 3), 'X', 0, 1); }},
        {"string", [](auto& b) { b.InsertString(At(b, 2, 1), "XY", 1, 1); }},
        {"overwrite string", [](auto& b) { b.InsertString(At(b, 2, 1), "XYZ", 0, 1); }},
        {"pad",
         [](auto& b) {
             SECEditPos pos = At(b, 2, 7);
             b.PadToPosition(pos, 1);
         }},
        {"delete char", [](auto& b) { b.DeleteChar(At(b, 2, 1), 1); }},
    };
    for (const Case& c : cases) {
        SECEditBuffer buffer(&profile);
        SetText(buffer, "a\r\nEND");
        c.edit(buffer);
        const std::string after = Dump(buffer);
        ASSERT_EQ(buffer.Undo(), 1) << c.name;
        EXPECT_EQ(Dump(buffer), "a\\r\\n|END") << c.name;
        EXPECT_FALSE(buffer.CanUndo()) << c.name;
        EXPECT_FALSE(buffer.IsModified()) << c.name;
        ASSERT_EQ(buffer.Redo(), 1) << c.name;
        EXPECT_EQ(Dump(buffer), after) << c.name;
        EXPECT_FALSE(buffer.CanRedo()) << c.name;
    }
}

TEST_F(BufferTest, ANewEditDiscardsTheRedoBranch) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "ab\r\n");
    buffer.InsertChar(At(buffer, 1, 0), 'X', 1, 1);
    buffer.SplitLine(At(buffer, 1, 1), 1);
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_TRUE(buffer.CanRedo());
    buffer.DeleteChar(At(buffer, 1, 2), 1);
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.Redo(), 0);
    EXPECT_EQ(buffer.undoCount, 2);
}

TEST_F(BufferTest, AFullListDropsTheOldest512) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "\r\n");
    // String inserts are never merged: one entry, one undo step each.
    for (int i = 0; i < SECEditUndoCapacity; ++i) {
        buffer.InsertString(At(buffer, 1, 0), "ab", 1, 1);
    }
    EXPECT_EQ(buffer.undoPosition, 2048);
    buffer.InsertString(At(buffer, 1, 0), "c", 1, 1);
    EXPECT_EQ(buffer.undoPosition, 1537);
    EXPECT_EQ(buffer.undoCount, 1537);
    EXPECT_EQ(buffer.undoEntries[2047].kind, SECEditUndoNone);
    EXPECT_EQ(buffer.undoEntries[2047].text, nullptr);
    int steps = 0;
    while (buffer.Undo()) {
        ++steps;
    }
    EXPECT_EQ(steps, 1537);
    // What is left is the text the dropped entries had made.
    EXPECT_EQ(buffer.head->length, 512 * 2 + 2);
}

TEST_F(BufferTest, RecordUndoCopiesTextAndOrdersTheRange) {
    SECEditBuffer buffer(&profile);
    SECEditUndoEntry entry{};
    entry.kind = SECEditUndoDeleteText;
    entry.startLine = 5;
    entry.startOffset = 1;
    entry.endLine = 2;
    entry.endOffset = 3;
    char text[] = "abc";
    ASSERT_EQ(buffer.RecordUndo(entry, text), 1);
    text[0] = 'X';
    const SECEditUndoEntry& stored = buffer.undoEntries[0];
    EXPECT_STREQ(stored.text, "abc");
    EXPECT_EQ(stored.startLine, 2);
    EXPECT_EQ(stored.startOffset, 3);
    EXPECT_EQ(stored.endLine, 5);
    entry.startLine = entry.endLine;
    entry.startOffset = entry.endOffset;
    ASSERT_EQ(buffer.RecordUndo(entry, "ignored"), 1);
    EXPECT_EQ(buffer.undoEntries[1].text, nullptr);  // an empty range keeps no text
    buffer.ResetUndo();
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(buffer.undoEntries[0].kind, SECEditUndoNone);
}

}  // namespace

// The text is unmodified exactly when the list stands where it stood at the
// last save: undoing past a save makes it modified again, and undoing or
// redoing back to the save clears the flag.
TEST_F(BufferTest, ModifiedFollowsTheSavedPlaceInTheList) {
    TempDir folder;
    const std::string path = folder.Write("a.bas", "10 END\r\n");
    SECEditBuffer buffer(&profile);
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    EXPECT_FALSE(buffer.IsModified());
    buffer.InsertString(At(buffer, 1, 0), "5 REM\r", 1, 1);  // step 1
    buffer.InsertString(At(buffer, 1, 0), "X", 1, 1);        // step 2
    ASSERT_EQ(buffer.SaveFile(path.c_str()), 0);
    EXPECT_FALSE(buffer.IsModified());

    buffer.Undo();
    EXPECT_TRUE(buffer.IsModified()) << "the text differs from the saved file";
    buffer.Undo();
    EXPECT_TRUE(buffer.IsModified()) << "back at the loaded text, but not the saved one";
    buffer.Redo();
    buffer.Redo();
    EXPECT_FALSE(buffer.IsModified());

    // Undo past the save, then a new edit: the saved text can no longer be
    // reached by undo or redo.
    buffer.Undo();
    buffer.InsertString(At(buffer, 1, 0), "Y", 1, 1);
    buffer.Undo();
    EXPECT_TRUE(buffer.IsModified());
    ASSERT_EQ(buffer.Redo(), 1);  // as many steps as at the save, another text
    EXPECT_EQ(buffer.undoPosition, 2);
    EXPECT_TRUE(buffer.IsModified());
}

TEST_F(BufferTest, ModifiedStaysOnOnceTheSavedPlaceWasDropped) {
    SECEditBuffer buffer(&profile);
    SetText(buffer, "\r\n");
    buffer.MarkSaved();
    for (int i = 0; i <= SECEditUndoCapacity; ++i) {
        buffer.InsertString(At(buffer, 1, 0), "ab", 1, 1);
    }
    while (buffer.Undo()) {
    }
    EXPECT_TRUE(buffer.IsModified()) << "the oldest edits could not be undone";
}

TEST_F(BufferTest, LoadingEmptiesTheList) {
    TempDir folder;
    const std::string path = folder.Write("a.bas", "10 END\r\n");
    SECEditBuffer buffer(&profile);
    buffer.InsertString(At(buffer, 1, 0), "abc", 1, 1);
    ASSERT_EQ(buffer.LoadFile(path.c_str()), 0);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(buffer.Undo(), 0);
    EXPECT_EQ(Dump(buffer), "10 END\\r\\n");
}

// A block whose column falls inside a tab: the tab becomes spaces first, so
// every row goes in at the column and the undo takes out exactly the rows.
TEST_F(BufferTest, ColumnBlockAcrossATabUndoesExactly) {
    SECEditBuffer buffer(&profile);
    buffer.SetTabSize(4);
    SetText(buffer, "ab\r\n\tc\r\nxyz");
    const std::string before = Dump(buffer);
    ASSERT_EQ(buffer.InsertColumnText(At(buffer, 1, 2), "12\r\n34\r\n56", 10, 1), 0);
    EXPECT_EQ(Dump(buffer), "ab12\\r\\n|  34  c\\r\\n|xy56z\\r\\n|");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), before);
    ASSERT_EQ(buffer.Redo(), 1);
    EXPECT_EQ(Dump(buffer), "ab12\\r\\n|  34  c\\r\\n|xy56z\\r\\n|");
}
