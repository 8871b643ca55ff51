// Editing in the view: typing in both modes and at the width limit, Enter
// with automatic indentation, Backspace and Delete at line boundaries, Tab
// and Back-tab with and without a selection, Undo and Redo with the caret
// placement, bookmarks, and Cut on a read-only document.
#include <QClipboard>

#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;

void Type(SECEditView& view, std::string_view text) {
    for (char c : text)
        view.OnChar(static_cast<unsigned char>(c));
}

TEST_F(ViewTest, TypedKeysInsertAndOverwriteAndUndoTogether) {
    SECEditBuffer& buffer = NewBuffer("");
    TestView* view = NewView(buffer);
    view->setFocus();
    QTest::keyClicks(view, "10 PRINT");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "20 END");
    // The last line had no line end; typing gave it the buffer's.
    EXPECT_EQ(Dump(buffer), "10 PRINT\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretNumber(), 2);
    EXPECT_EQ(view->caretColumn(), 6);
    EXPECT_TRUE(buffer.IsModified());

    QTest::keyClick(view, Qt::Key_Insert);  // overwrite
    CmdUI ovr;
    ovr.id = ToggleInsert;
    view->updateCommand(ovr);
    EXPECT_EQ(ovr.text, std::optional<std::string>("OVR"));
    view->GoTo(1, 3);
    Type(*view, "LIST!X");  // the last byte overwrites nothing: it goes before the line end
    EXPECT_EQ(Dump(buffer), "10 LIST!X\\r\\n|20 END\\r\\n");
    QTest::keyClick(view, Qt::Key_Insert);

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);  // the six overwrites
    EXPECT_EQ(Dump(buffer), "10 PRINT\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretNumber(), 1);
    EXPECT_EQ(view->caretColumn(), 3);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dump(buffer), "10 LIST!X\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretColumn(), 8);  // where the last step redone took place
    while (buffer.CanUndo())
        view->executeCommand(Undo);
    // The first character typed gave the new document's line its line end;
    // undoing it takes that off too: the document's bytes are those it had.
    EXPECT_EQ(Dump(buffer), "");
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(view->messages.empty());
}

TEST_F(ViewTest, RedoOfATypedCharacterLeavesTheCaretAfterIt) {
    SECEditBuffer& buffer = NewBuffer("ab\r\ncd\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(1, 1);
    Type(*view, "X");
    view->GoTo(2, 2);
    Type(*view, "Y");
    view->executeCommand(Undo);  // only the Y: another line
    EXPECT_EQ(Dump(buffer), "aXb\\r\\n|cd\\r\\n");
    view->executeCommand(Undo);
    view->executeCommand(Redo);
    EXPECT_EQ(view->caretNumber(), 1);
    EXPECT_EQ(view->caretColumn(), 2);
}

TEST_F(ViewTest, ALineAtTheWidthLimitRefusesACharacter) {
    const std::string wide(SECEditMaxLineLength - 2, 'x');
    SECEditBuffer& buffer = NewBuffer(wide + "\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(1, 5);
    Type(*view, "a");
    EXPECT_EQ(view->messages, std::vector<int>{SECEditErrLineTooLong});
    EXPECT_EQ(Dump(buffer), wide + "\\r\\n");
    EXPECT_FALSE(buffer.CanUndo());
}

// Enter at the end of an indented line: the caret stands at the
// indentation of an empty line; the first character typed fills the gap.
TEST_F(ViewTest, EnterIndentsAndTheFirstCharacterPads) {
    const struct {
        int keepTabs;
        const char* expected;
    } cases[] = {
        {0, "    10 FOR I\\r\\n|    X\\r\\n"},
        {1, "    10 FOR I\\r\\n|\\tX\\r\\n"},
    };
    for (const auto& c : cases) {
        SECEditBuffer& buffer = NewBuffer("    10 FOR I\r\n");
        buffer.keepTabs = c.keepTabs;
        TestView* view = NewView(buffer);
        view->GoTo(1, 12);
        Type(*view, "\r");
        EXPECT_EQ(Dump(buffer), "    10 FOR I\\r\\n|\\r\\n");
        EXPECT_EQ(view->caretNumber(), 2);
        EXPECT_EQ(view->caretColumn(), 4);
        Type(*view, "X");
        EXPECT_EQ(Dump(buffer), c.expected) << c.keepTabs;
        EXPECT_EQ(view->caretColumn(), 5);
    }
}

TEST_F(ViewTest, EnterReindentsTheTextItMovesAndReplacesTheSelection) {
    SECEditBuffer& buffer = NewBuffer("  10 A\r\n\r\n X\r\n");
    buffer.keepTabs = 0;
    TestView* view = NewView(buffer);
    view->GoTo(3, 0);  // the reference line is line 1, above the blank one
    Type(*view, "\r");
    EXPECT_EQ(Dump(buffer), "  10 A\\r\\n|\\r\\n|\\r\\n|  X\\r\\n");
    EXPECT_EQ(view->caretNumber(), 4);
    EXPECT_EQ(view->caretColumn(), 2);
    view->executeCommand(Undo);  // one step
    EXPECT_EQ(Dump(buffer), "  10 A\\r\\n|\\r\\n| X\\r\\n");
    EXPECT_EQ(view->caretNumber(), 3);

    QApplication::clipboard()->setText("old");
    view->GoTo(1, 2);
    view->executeCommand(SelectRight);
    view->executeCommand(SelectRight);
    Type(*view, "\r");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("10"));
    EXPECT_EQ(Dump(buffer), "  \\r\\n| A\\r\\n|\\r\\n| X\\r\\n");  // no line with text above
}

TEST_F(ViewTest, BackspaceAndDeleteAtLineBoundaries) {
    SECEditBuffer& buffer = NewBuffer("ab\r\ncd\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(1, 0);
    view->executeCommand(Backspace);  // first line, column 0: nothing
    EXPECT_EQ(Dump(buffer), "ab\\r\\n|cd\\r\\n");
    view->GoTo(2, 0);
    view->executeCommand(Backspace);  // joins
    EXPECT_EQ(Dump(buffer), "abcd\\r\\n");
    EXPECT_EQ(view->caretNumber(), 1);
    EXPECT_EQ(view->caretColumn(), 2);
    view->executeCommand(Backspace);
    EXPECT_EQ(Dump(buffer), "acd\\r\\n");
    EXPECT_EQ(view->caretColumn(), 1);
    view->executeCommand(Erase);
    EXPECT_EQ(Dump(buffer), "ad\\r\\n");
    view->executeCommand(End);
    view->executeCommand(Erase);  // the end of the document: nothing, no message
    EXPECT_EQ(Dump(buffer), "ad\\r\\n");
    EXPECT_TRUE(view->messages.empty());

    // Beyond the text the caret only moves left.
    view->setFreeCaret(true);
    view->GoTo(1, 6);
    view->executeCommand(Backspace);
    EXPECT_EQ(view->caretColumn(), 5);
    EXPECT_EQ(Dump(buffer), "ad\\r\\n");
}

TEST_F(ViewTest, TabInsertsToTheNextStop) {
    const struct {
        int keepTabs;
        const char* expected;
        int column;
    } cases[] = {
        {0, "12345   6\\r\\n", 8},  // three spaces at offset 5, tab size 4
        {1, "12345\\t6\\r\\n", 8},
    };
    for (const auto& c : cases) {
        SECEditBuffer& buffer = NewBuffer("123456\r\n");
        buffer.keepTabs = c.keepTabs;
        TestView* view = NewView(buffer);
        view->GoTo(1, 5);
        QTest::keyClick(view, Qt::Key_Tab);
        EXPECT_EQ(Dump(buffer), c.expected);
        EXPECT_EQ(view->caretColumn(), c.column);
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);  // one stop left, no edit
        EXPECT_EQ(view->caretColumn(), 4);
        EXPECT_EQ(Dump(buffer), c.expected);
    }
}

TEST_F(ViewTest, BlockIndentAndUnindentAreOneStepEach) {
    SECEditBuffer& buffer = NewBuffer("a\r\n  b\r\n\tc\r\nd\r\n");
    buffer.keepTabs = 0;
    TestView* view = NewView(buffer);
    view->GoTo(1, 0);
    for (int i = 0; i < 3; ++i)
        view->executeCommand(SelectDown);  // ends at column 0 of line 4: d stays
    view->executeCommand(Tab);
    EXPECT_EQ(Dump(buffer), "    a\\r\\n|      b\\r\\n|    \\tc\\r\\n|d\\r\\n");
    ASSERT_TRUE(view->hasSelection());
    EXPECT_EQ(view->selStartNumber(), 1);
    EXPECT_EQ(view->selEndNumber(), 4);
    view->executeCommand(BackTab);
    view->executeCommand(BackTab);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|b\\r\\n|c\\r\\n|d\\r\\n");
    view->executeCommand(Undo);
    view->executeCommand(Undo);
    EXPECT_EQ(Dump(buffer), "    a\\r\\n|      b\\r\\n|    \\tc\\r\\n|d\\r\\n");
    view->executeCommand(Undo);
    EXPECT_EQ(Dump(buffer), "a\\r\\n|  b\\r\\n|\\tc\\r\\n|d\\r\\n");

    // A column block is not indented.
    Mouse(*view, QEvent::MouseButtonPress, 0, 0, Qt::AltModifier);
    Mouse(*view, QEvent::MouseMove, 1, 1, Qt::AltModifier);
    Mouse(*view, QEvent::MouseButtonRelease, 1, 1, Qt::AltModifier);
    view->executeCommand(Tab);
    EXPECT_EQ(view->messages, std::vector<int>{SECEditErrStreamOnly});
}

TEST_F(ViewTest, BookmarksWrapAndCentreAndClear) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += std::to_string(i) + "\r\n";
    SECEditBuffer& buffer = NewBuffer(text);
    TestView* view = NewView(buffer, 40, 10);
    CmdUI next;
    next.id = NextBookmark;
    view->updateCommand(next);
    EXPECT_FALSE(next.enabled);

    view->GoTo(5, 0);
    view->executeCommand(ToggleBookmark);
    EXPECT_EQ(buffer.bookmarkCount, 1);
    view->GoTo(5, 1);
    view->executeCommand(NextBookmark);  // the only one: back to the same line
    EXPECT_EQ(view->caretNumber(), 5);
    EXPECT_EQ(view->caretColumn(), 0);

    view->GoTo(60, 0);
    view->executeCommand(ToggleBookmark);
    view->GoTo(1, 0);
    view->executeCommand(NextBookmark);
    EXPECT_EQ(view->caretNumber(), 5);
    view->executeCommand(NextBookmark);
    EXPECT_EQ(view->caretNumber(), 60);
    EXPECT_EQ(view->topNumber(), 55);  // in the middle of the ten rows
    view->executeCommand(NextBookmark);
    EXPECT_EQ(view->caretNumber(), 5);  // wrapped
    view->executeCommand(PrevBookmark);
    EXPECT_EQ(view->caretNumber(), 60);  // wrapped backwards

    view->executeCommand(ClearBookmarks);
    EXPECT_EQ(buffer.bookmarkCount, 0);
    for (SECEditLine* line = buffer.head; line; line = line->next)
        EXPECT_FALSE(line->flags & SECEditLineBookmark);
}

TEST_F(ViewTest, ReadOnlyDocumentCutCopiesAndNothingEdits) {
    SECEditBuffer& buffer = NewBuffer("10 END\r\n");
    TestView* view = NewView(buffer);
    view->executeCommand(SelectAll);
    buffer.SetReadOnly(1);
    QApplication::clipboard()->setText("before");
    view->executeCommand(Cut);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("10 END"));
    view->GoTo(1, 2);
    Type(*view, "X\r");
    for (int id : {Backspace, Erase, Tab, Paste})
        view->executeCommand(id);
    EXPECT_EQ(Dump(buffer), "10 END\\r\\n");
    EXPECT_FALSE(buffer.CanUndo());
}

// ReplaceSelection, a paste of several lines and Merge: each one undo step,
// the caret after the new text (Merge: on its first line).
TEST_F(ViewTest, ReplacePasteAndMergeUndoInOneStepEach) {
    SECEditBuffer& buffer = NewBuffer("10 PRINT A\r\n20 END\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(1, 9);
    view->executeCommand(SelectRight);
    ASSERT_EQ(view->ReplaceSelection("B+C"), 0);
    EXPECT_EQ(Dump(buffer), "10 PRINT B+C\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretColumn(), 12);
    EXPECT_EQ(view->ReplaceSelection(std::string(SECEditMaxLineLength, 'x')),
              SECEditErrLineTooLong);

    QApplication::clipboard()->setText("1\r\n2\r\n3");
    view->executeCommand(Paste);
    EXPECT_EQ(Dump(buffer), "10 PRINT B+C1\\r\\n|2\\r\\n|3\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretNumber(), 3);
    EXPECT_EQ(view->caretColumn(), 1);
    view->executeCommand(Undo);
    EXPECT_EQ(Dump(buffer), "10 PRINT B+C\\r\\n|20 END\\r\\n");

    const std::string path = folder.Write("part.bas", "5 REM\n");
    view->GoTo(2, 3);
    ASSERT_EQ(view->MergeFile(path), 0);
    EXPECT_EQ(Dump(buffer), "10 PRINT B+C\\r\\n|5 REM\\r\\n|20 END\\r\\n");
    EXPECT_EQ(view->caretNumber(), 2);
    view->executeCommand(Undo);
    EXPECT_EQ(Dump(buffer), "10 PRINT B+C\\r\\n|20 END\\r\\n");
    view->executeCommand(Undo);
    EXPECT_EQ(Dump(buffer), "10 PRINT A\\r\\n|20 END\\r\\n");
    EXPECT_TRUE(view->messages.empty());
}

}  // namespace
}  // namespace view_test
