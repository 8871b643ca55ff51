// Views side by side: drag and drop within a view, between views and from
// another program (the drop handler driven with synthetic events), and a
// view whose lines another view removed, told or not (its line records
// must not be used after they were freed; AddressSanitizer watches).
#include <QDropEvent>

#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;

// Drags data over a view and drops it at a cell, as a drag loop would.
Qt::DropAction Drop(SECEditView& target, const QMimeData* data, int row, int column,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect cell = CellRect(target, row, column);
    const QPoint point(cell.left(), cell.center().y());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target.viewport(), &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(point, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target.viewport(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Drags the selection of source from a cell inside it: the drag ends with a
// drop on target at a cell.
void Drag(TestView& source, int row, int column, SECEditView& target, int toRow, int toColumn,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    source.onDrag = [&](QMimeData* data) { return Drop(target, data, toRow, toColumn, modifiers); };
    Mouse(source, QEvent::MouseButtonPress, row, column);
    Mouse(source, QEvent::MouseMove, row + 2, column + 4);
    Mouse(source, QEvent::MouseButtonRelease, row + 2, column + 4);
}

TEST_F(ViewTest, DragMovesTextWithinAView) {
    SECEditBuffer& buffer = NewBuffer("hello world\r\n");
    TestView* view = NewView(buffer);
    view->SelectFound({buffer.head, 0}, 6);  // "hello "
    Drag(*view, 0, 2, *view, 0, 11);
    EXPECT_EQ(Dump(buffer), "worldhello \\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);  // one step
    EXPECT_EQ(Dump(buffer), "hello world\\r\\n");

    view->SelectFound({buffer.head, 0}, 6);
    Drag(*view, 0, 2, *view, 0, 3);  // onto itself: refused
    EXPECT_EQ(Dump(buffer), "hello world\\r\\n");

    // From another view of the same document, the drop cell shifts too.
    TestView* other = NewView(buffer);
    other->move(0, 400);
    MakePeers({view, other});
    view->SelectFound({buffer.head, 0}, 6);
    Drag(*view, 0, 2, *other, 0, 11);
    EXPECT_EQ(Dump(buffer), "worldhello \\r\\n");
}

TEST_F(ViewTest, DragCopiesAndMovesBetweenViews) {
    SECEditBuffer& left = NewBuffer("abc def\r\n");
    SECEditBuffer& right = NewBuffer("123\r\n");
    TestView* source = NewView(left);
    TestView* target = NewView(right);
    target->move(0, 400);
    source->SelectFound({left.head, 0}, 3);
    Drag(*source, 0, 1, *target, 0, 1, Qt::ControlModifier);
    EXPECT_EQ(Dump(right), "1abc23\\r\\n");
    EXPECT_EQ(Dump(left), "abc def\\r\\n");

    source->SelectFound({left.head, 4}, 3);
    Drag(*source, 0, 5, *target, 0, 0);
    EXPECT_EQ(Dump(right), "def1abc23\\r\\n");
    EXPECT_EQ(Dump(left), "abc \\r\\n");
}

TEST_F(ViewTest, TextFromAnotherProgramIsDroppedAtTheCell) {
    SECEditBuffer& buffer = NewBuffer("ab\r\ncd\r\n");
    TestView* view = NewView(buffer);
    QMimeData data;
    data.setText("X\nY");
    EXPECT_EQ(Drop(*view, &data, 1, 1), Qt::MoveAction);
    EXPECT_EQ(Dump(buffer), "ab\\r\\n|cX\\r\\n|Yd\\r\\n");
    buffer.SetReadOnly(1);
    EXPECT_EQ(Drop(*view, &data, 0, 0), Qt::IgnoreAction);
}

// One view removes lines under another view's top line, caret and
// selection; the other view then paints, moves and selects.
void RemoveLinesUnderAnotherView(ViewTest& test, bool tell) {
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    SECEditBuffer& buffer = test.NewBuffer(text);
    TestView* editor = test.NewView(buffer);
    TestView* watcher = test.NewView(buffer);
    watcher->move(0, 400);
    if (tell)
        ViewTest::MakePeers({editor, watcher});
    watcher->GoTo(55, 3);
    watcher->executeCommand(SelectDown);
    ASSERT_EQ(watcher->topNumber(), 55);

    editor->GoTo(10, 0);
    editor->executeCommand(SelectBottom);
    ASSERT_EQ(editor->DeleteSelection(), 0);
    ASSERT_EQ(buffer.lineCount, 10);

    Grab(*watcher);
    EXPECT_LE(watcher->topNumber(), 10);
    EXPECT_LE(watcher->caretNumber(), 10);
    watcher->executeCommand(Up);
    watcher->executeCommand(PageDown);
    watcher->executeCommand(SelectUp);
    EXPECT_EQ(watcher->caretNumber(), 9);
    EXPECT_EQ(watcher->SelectionText(), "line 9\r\n");
    Grab(*watcher);
}

TEST_F(ViewTest, ViewToldOfRemovedLinesFindsItsLinesAgain) {
    RemoveLinesUnderAnotherView(*this, true);
}

TEST_F(ViewTest, ViewNotToldOfRemovedLinesStillUsesNoFreedLine) {
    RemoveLinesUnderAnotherView(*this, false);
}

}  // namespace
}  // namespace view_test
