// The caret model and the movement commands: a table of moves from the
// edge cases (line ends, tabs, words, the last line, 16384), page moves and
// the ends of the document, and the column a column block keeps.
#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;

struct Move {
    const char* name;
    int line;
    int column;
    int command;
    int wantLine;
    int wantColumn;
};

TEST_F(ViewTest, MovesFromTheEdgeCases) {
    SECEditBuffer& buffer = NewBuffer(
        "abcdefghijklmn\r\n"    // 1: 14 columns
        "abcd\r\n"              // 2
        "\tXYZ\r\n"             // 3: a leading tab (tab size 4)
        "foo_bar.baz  qux\r\n"  // 4: "_" and "." are word bytes
        "   indented\r\n"       // 5
        "last");                // 6: no line end
    TestView* view = NewView(buffer);
    const Move moves[] = {
        {"Down into a shorter line stops at its end", 1, 10, Down, 2, 4},
        {"Down onto a leading tab goes to the tab's start", 2, 2, Down, 3, 0},
        {"Up from the first line stays", 1, 3, Up, 1, 3},
        {"Right at a line end goes to the next line", 1, 14, Right, 2, 0},
        {"Right at the end of the last line stays", 6, 4, Right, 6, 4},
        {"Right over a tab goes to the tab stop", 3, 0, Right, 3, 4},
        {"Left at column 0 goes to the previous line's end", 2, 0, Left, 1, 14},
        {"Left onto a tab goes to its start", 3, 4, Left, 3, 0},
        {"Left at the start of the document stays", 1, 0, Left, 1, 0},
        {"Word Right skips the word and the blanks", 4, 0, WordRight, 4, 13},
        {"Word Right from the last word goes to the next line", 4, 13, WordRight, 5, 0},
        {"Word Right on the last line goes to its end", 6, 1, WordRight, 6, 4},
        {"Word Left goes back over blanks and a word", 4, 13, WordLeft, 4, 0},
        {"Word Left past an indentation goes to the previous line", 5, 3, WordLeft, 4, 16},
        {"Word Left at column 0 goes to the previous line's end", 2, 0, WordLeft, 1, 14},
        {"Home", 1, 5, Home, 1, 0},
        {"End", 1, 2, End, 1, 14},
        {"End of a line without line end", 6, 0, End, 6, 4},
        {"Top of File", 4, 3, TopOfFile, 1, 0},
        {"Bottom of File", 2, 1, BottomOfFile, 6, 4},
    };
    for (const Move& move : moves) {
        view->GoTo(move.line, move.column);
        ASSERT_EQ(view->caretNumber(), move.line) << move.name;
        ASSERT_EQ(view->caretColumn(), move.column) << move.name;
        ASSERT_TRUE(view->executeCommand(move.command)) << move.name;
        EXPECT_EQ(view->caretNumber(), move.wantLine) << move.name;
        EXPECT_EQ(view->caretColumn(), move.wantColumn) << move.name;
    }
}

// The accelerator table and the command table agree: every key of the
// table reaches its handler through the view's keys.
TEST_F(ViewTest, EveryKeyOfTheTableRunsItsCommand) {
    SECEditBuffer& buffer = NewBuffer("one two\r\nthree\r\n");
    TestView* view = NewView(buffer);
    for (const SECEditViewCommand& command : SECEditViewCommands()) {
        CmdUI ui;
        ui.id = command.id;
        EXPECT_TRUE(view->updateCommand(ui)) << command.id;
        if (command.keys.isEmpty())
            continue;  // a toolbar or menu command only
        EXPECT_EQ(SECEditViewCommandOfKey(command.keys.first()[0]), command.id);
    }
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->SelectionText(), "one two\r\nthree");
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_FALSE(view->hasSelection());
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(view->caretColumn(), 4);
}

// The text end limits the caret whatever the line ends are (the buffer's
// own test, not a search for CR).
TEST_F(ViewTest, LineEndsOfEveryTypeLimitTheCaret) {
    for (const char* text : {"abcdef\nab\nabcdef", "abcdef\rab\rabcdef", "abcdef\n\rab\n\rabcdef"}) {
        SECEditBuffer& buffer = NewBuffer(text);
        TestView* view = NewView(buffer);
        view->GoTo(1, 5);
        view->executeCommand(Down);
        EXPECT_EQ(view->caretColumn(), 2) << Visible(text);
        view->executeCommand(Right);
        EXPECT_EQ(view->caretNumber(), 3) << Visible(text);
        EXPECT_EQ(view->caretColumn(), 0) << Visible(text);
    }
}

TEST_F(ViewTest, RightStopsAtTheWidestColumn) {
    SECEditBuffer& buffer = NewBuffer("a\r\nb\r\n");
    TestView* view = NewView(buffer);
    view->setFreeCaret(true);
    view->GoTo(1, SECEditMaxLineLength - 1);
    view->executeCommand(Right);
    EXPECT_EQ(view->caretColumn(), SECEditMaxLineLength);
    view->executeCommand(Right);
    EXPECT_EQ(view->caretNumber(), 1);
    EXPECT_EQ(view->caretColumn(), SECEditMaxLineLength);
    EXPECT_EQ(view->leftColumn() + view->visibleColumns() > SECEditMaxLineLength - 2, true);
}

TEST_F(ViewTest, PagesAndTheEndsOfTheDocument) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    text += "end";
    SECEditBuffer& buffer = NewBuffer(text);
    TestView* view = NewView(buffer, 40, 10);
    ASSERT_EQ(view->visibleRows(), 10);
    struct Page {
        int command;
        int wantCaret;
        int wantTop;
    };
    const Page pages[] = {
        {PageDown, 11, 11}, {PageDown, 21, 21}, {PageUp, 11, 11},  {PageUp, 1, 1},
        {PageUp, 1, 1},     {BottomOfFile, 101, 92}, {PageDown, 101, 92}, {TopOfFile, 1, 1},
    };
    for (const Page& page : pages) {
        view->executeCommand(page.command);
        EXPECT_EQ(view->caretNumber(), page.wantCaret) << page.command;
        EXPECT_EQ(view->topNumber(), page.wantTop) << page.command;
    }
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 100);
    // Down from the last visible row scrolls by one line.
    view->GoTo(10, 0);
    view->executeCommand(Down);
    EXPECT_EQ(view->topNumber(), 2);
    EXPECT_EQ(view->verticalScrollBar()->value(), 1);
}

// Over 65,535 lines the vertical bar counts in steps of scrollScale lines.
TEST_F(ViewTest, LongDocumentsScaleTheVerticalBar) {
    std::string text;
    for (int i = 1; i <= 70000; ++i)
        text += "x\r\n";
    SECEditBuffer& buffer = NewBuffer(text);
    TestView* view = NewView(buffer, 40, 10);
    ASSERT_EQ(buffer.lineCount, 70000);
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 69999 / 2);
    bar->setSliderPosition(20000);
    EXPECT_EQ(view->topNumber(), 40001);
    EXPECT_EQ(view->caretNumber(), 1);  // scrolling leaves the caret
    view->executeCommand(BottomOfFile);
    EXPECT_EQ(bar->value(), (70000 - 9 - 1) / 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->topNumber(), 70000 - 9 - 1);  // a line, not a step of the bar
}

TEST_F(ViewTest, ColumnBlockKeepsTheCaretColumnBeyondShortLines) {
    SECEditBuffer& buffer = NewBuffer("abcdefghijklmn\r\nabcd\r\nabcdefghijklmn\r\n");
    TestView* view = NewView(buffer);
    Mouse(*view, QEvent::MouseButtonPress, 0, 10, Qt::AltModifier);
    EXPECT_EQ(view->selectionMode(), 2);
    view->executeCommand(SelectDown);
    EXPECT_EQ(view->caretNumber(), 2);
    EXPECT_EQ(view->caretColumn(), 10);  // beyond the 4 columns of line 2
    Mouse(*view, QEvent::MouseMove, 1, 12, Qt::AltModifier);
    Mouse(*view, QEvent::MouseButtonRelease, 1, 12, Qt::AltModifier);
    ASSERT_TRUE(view->hasSelection());
    view->executeCommand(SelectDown);  // the block grows and stays a block
    EXPECT_EQ(view->selectionMode(), 2);
    EXPECT_EQ(view->selEndNumber(), 3);
    EXPECT_EQ(view->selEndColumn(), 12);
    view->executeCommand(Up);  // a plain move removes the block and limits the column again
    EXPECT_FALSE(view->hasSelection());
    EXPECT_EQ(view->caretNumber(), 2);
    EXPECT_EQ(view->caretColumn(), 4);
}

TEST_F(ViewTest, CaretLeftOfTheLeftColumnIsHidden) {
    SECEditBuffer& buffer = NewBuffer(std::string(200, 'x') + "\r\n");
    TestView* view = NewView(buffer, 40, 10);
    view->setFocus();
    view->GoTo(1, 100);
    ASSERT_GT(view->leftColumn(), 50);
    EXPECT_EQ(view->caretPoint().x(),
              view->textLeft() + (100 - view->leftColumn()) * view->charWidth());
    view->horizontalScrollBar()->setSliderPosition(110);
    EXPECT_EQ(view->caretPoint().x(), -10);
    EXPECT_EQ(view->caretColumn(), 100);
}

}  // namespace
}  // namespace view_test
