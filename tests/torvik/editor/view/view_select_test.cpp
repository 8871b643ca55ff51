// Selections and the clipboard: a column block copied and pasted through
// the clipboard, a block text from another program, stream copy, Cut and
// Paste with their enable rules, double-click words and margin clicks.
#include <QClipboard>

#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;

bool Enabled(TestView& view, int id) {
    CmdUI ui;
    ui.id = id;
    EXPECT_TRUE(view.updateCommand(ui));
    return ui.enabled;
}

TEST_F(ViewTest, ColumnBlockGoesThroughTheClipboardAsABlock) {
    SECEditBuffer& buffer = NewBuffer("abcdef\r\nghijkl\r\nmnopqr\r\nxy\r\nxy\r\nxy\r\nend");
    TestView* view = NewView(buffer);
    Mouse(*view, QEvent::MouseButtonPress, 0, 1, Qt::AltModifier);
    Mouse(*view, QEvent::MouseMove, 2, 3, Qt::AltModifier);
    Mouse(*view, QEvent::MouseButtonRelease, 2, 3, Qt::AltModifier);
    ASSERT_TRUE(view->hasSelection());
    ASSERT_TRUE(Enabled(*view, Copy));
    ASSERT_TRUE(view->executeCommand(Copy));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString("*SECEdit Column Block*\r\nbc\r\nhi\r\nno"));

    view->GoTo(4, 1);
    ASSERT_TRUE(view->executeCommand(Paste));
    EXPECT_EQ(Dump(buffer),
              "abcdef\\r\\n|ghijkl\\r\\n|mnopqr\\r\\n|xbcy\\r\\n|xhiy\\r\\n|xnoy\\r\\n|end");
    EXPECT_EQ(view->caretNumber(), 4);
    EXPECT_TRUE(view->messages.empty());
    ASSERT_EQ(buffer.Undo(), 1);  // one step
    EXPECT_EQ(Dump(buffer), "abcdef\\r\\n|ghijkl\\r\\n|mnopqr\\r\\n|xy\\r\\n|xy\\r\\n|xy\\r\\n|end");
}

TEST_F(ViewTest, BlockTextFromAnotherProgramIsPastedAsABlock) {
    SECEditBuffer& buffer = NewBuffer("abc\r\ndef\r\n");
    TestView* view = NewView(buffer);
    QApplication::clipboard()->setText("*SECEdit Column Block*\nAB\nCD");  // LF line ends
    view->GoTo(1, 1);
    ASSERT_TRUE(view->executeCommand(Paste));
    // A block reaching the last line leaves an empty line after it.
    EXPECT_EQ(Dump(buffer), "aABbc\\r\\n|dCDef\\r\\n|\\r\\n");
}

TEST_F(ViewTest, StreamCopyCutAndPaste) {
    SECEditBuffer& buffer = NewBuffer("one two\r\nthree\r\n");
    TestView* view = NewView(buffer);
    EXPECT_FALSE(Enabled(*view, Copy));
    EXPECT_FALSE(Enabled(*view, Cut));
    view->GoTo(1, 4);
    for (int i = 0; i < 4; ++i)
        view->executeCommand(SelectRight);  // "two" and the line end
    EXPECT_EQ(view->selEndNumber(), 2);
    ASSERT_TRUE(Enabled(*view, Cut));
    view->executeCommand(Cut);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("two\r\n"));
    EXPECT_EQ(Dump(buffer), "one three\\r\\n");
    EXPECT_EQ(view->caretColumn(), 4);
    view->executeCommand(End);
    view->executeCommand(Paste);
    EXPECT_EQ(Dump(buffer), "one threetwo\\r\\n|\\r\\n");
    EXPECT_EQ(buffer.lineCount, 2);
    EXPECT_EQ(view->caretNumber(), 2);  // after the pasted text
    EXPECT_EQ(view->caretColumn(), 0);

    buffer.SetReadOnly(1);
    view->executeCommand(SelectAll);
    EXPECT_FALSE(Enabled(*view, Cut));
    EXPECT_TRUE(Enabled(*view, Copy));
    EXPECT_FALSE(Enabled(*view, Paste));
}

TEST_F(ViewTest, PasteTooWideForTheLineIsRefused) {
    SECEditBuffer& buffer = NewBuffer(std::string(SECEditMaxLineLength - 3, 'x') + "\r\n");
    TestView* view = NewView(buffer);
    QApplication::clipboard()->setText("abc");
    view->executeCommand(Paste);
    EXPECT_EQ(view->messages, std::vector<int>{SECEditErrLineTooLong});
    EXPECT_EQ(buffer.head->length, SECEditMaxLineLength - 3 + 2);
}

TEST_F(ViewTest, DoubleClickSelectsAWordAndMarginClickALine) {
    SECEditBuffer& buffer = NewBuffer("10 PRINT A_1, B\r\n20 END\r\n");
    TestView* view = NewView(buffer);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        Mouse(*view, type, 0, 10);
    ASSERT_TRUE(view->hasSelection());
    EXPECT_EQ(view->selStartColumn(), 9);
    EXPECT_EQ(view->selEndColumn(), 12);  // A_1
    EXPECT_EQ(view->caretColumn(), 12);

    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        Mouse(*view, type, 0, 13);  // the comma's cell: no word
    EXPECT_FALSE(view->hasSelection());

    const QPointF margin(1, view->lineHeight() * 1.5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, margin, view->viewport()->mapToGlobal(margin), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    ASSERT_TRUE(view->hasSelection());
    EXPECT_EQ(view->SelectionText(), "20 END");  // the last line: to the end of its text
    view->GoTo(1, 0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF first(1, view->lineHeight() / 2);
        QMouseEvent event(type, first, view->viewport()->mapToGlobal(first), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    EXPECT_EQ(view->SelectionText(), "10 PRINT A_1, B\r\n");  // to the next line's start

    // The pointer: the margin's own, an arrow over the selection, else the I-beam.
    auto shapeAt = [view](QPointF point) {
        QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        return view->viewport()->cursor().shape();
    };
    EXPECT_EQ(shapeAt(QPointF(1, 5)), Qt::BitmapCursor);
    EXPECT_EQ(shapeAt(CellRect(*view, 0, 3).center()), Qt::ArrowCursor);
    EXPECT_EQ(shapeAt(CellRect(*view, 1, 3).center()), Qt::IBeamCursor);
}

// Held beyond the bottom edge, the pointer keeps the view scrolling a line
// at a time and the selection growing; the wheel scrolls by the desktop's
// lines per notch without moving the caret.
TEST_F(ViewTest, AutoScrollAndWheel) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    SECEditBuffer& buffer = NewBuffer(text);
    TestView* view = NewView(buffer, 40, 10);
    Mouse(*view, QEvent::MouseButtonPress, 0, 2);
    Mouse(*view, QEvent::MouseMove, 14, 2);  // below the viewport
    EXPECT_EQ(view->topNumber(), 2);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->topNumber() >= 5; }, 5000));
    Mouse(*view, QEvent::MouseButtonRelease, 14, 2);
    const int top = view->topNumber();
    EXPECT_EQ(view->selEndNumber(), top + view->visibleRows() - 1);  // the last whole row
    EXPECT_EQ(view->SelectionText().substr(0, 6), "ne 1\r\n");
    QTest::qWait(300);
    EXPECT_EQ(view->topNumber(), top);  // released: no more scrolling

    const int caret = view->caretNumber();
    const QPointF middle = view->viewport()->rect().center();
    QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->topNumber(), top + 2 * QApplication::wheelScrollLines());
    EXPECT_EQ(view->caretNumber(), caret);
}

TEST_F(ViewTest, ShiftClickExtendsAndSelectFoundShowsTheText) {
    SECEditBuffer& buffer = NewBuffer("alpha beta\r\ngamma delta\r\n");
    TestView* view = NewView(buffer);
    Mouse(*view, QEvent::MouseButtonPress, 0, 2);
    Mouse(*view, QEvent::MouseButtonRelease, 0, 2);
    EXPECT_FALSE(view->hasSelection());  // a plain click selects nothing
    Mouse(*view, QEvent::MouseButtonPress, 1, 3, Qt::ShiftModifier);
    Mouse(*view, QEvent::MouseButtonRelease, 1, 3, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectionText(), "pha beta\r\ngam");

    view->SelectFound({buffer.GetLine(2), 6}, 5);
    EXPECT_EQ(view->SelectionText(), "delta");
    EXPECT_EQ(view->caretNumber(), 2);
    EXPECT_EQ(view->caretColumn(), 11);
}

// A found text holding a tab ends where its last byte ends, not its byte
// count further right.
TEST_F(ViewTest, FoundTextWithATabIsSelectedWhole) {
    SECEditBuffer& buffer = NewBuffer("x a\tb y\r\n");
    TestView* view = NewView(buffer);
    view->SelectFound({buffer.head, 2}, 3);
    EXPECT_EQ(view->SelectionText(), "a\tb");
    EXPECT_EQ(view->caretColumn(), 5);
}

}  // namespace
}  // namespace view_test
