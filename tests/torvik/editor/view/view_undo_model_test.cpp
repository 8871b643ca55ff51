// A model test of editing with undo: random commands from a fixed seed on a
// small document, then Undo all the way (the original bytes) and Redo all
// the way (the final bytes). At every step, and after a save now and then,
// the modified flag must agree with the text: the text may differ from the
// saved one only while the document is marked modified. Each step is also
// undone and redone on its own at once.
#include <QClipboard>

#include <random>

#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;

std::string Bytes(SECEditBuffer& buffer) {
    std::string out;
    for (SECEditLine* line = buffer.head; line; line = line->next)
        out.append(line->text ? line->text : "", line->text ? line->length : 0);
    return out;
}

struct Model {
    TestView& view;
    SECEditBuffer& buffer;
    std::mt19937 random;
    int last = 0;

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // The caret somewhere in the document, sometimes with a stream
    // selection of a few characters or lines.
    void Place() {
        view.GoTo(1 + Pick(buffer.lineCount), Pick(12));
        if (Pick(4) == 0) {
            const int steps = 1 + Pick(6);
            for (int i = 0; i < steps; ++i)
                view.executeCommand(Pick(3) == 0 ? SelectDown : SelectRight);
        }
    }

    // Undoes the step just made and redoes it: both must give the bytes
    // exactly. (A step whose typing continued the previous step's run on
    // one line is undone with it, and is compared only after the redo.)
    void UndoAndRedoStep(int position, const std::string& before) {
        const std::string after = Bytes(buffer);
        const int afterPosition = buffer.undoPosition;
        while (buffer.undoPosition > position)
            view.executeCommand(Undo);
        if (buffer.undoPosition == position) {
            ASSERT_EQ(Visible(Bytes(buffer)), Visible(before)) << "undo, command " << last;
        }
        while (buffer.undoPosition < afterPosition)
            view.executeCommand(Redo);
        ASSERT_EQ(Visible(Bytes(buffer)), Visible(after)) << "redo, command " << last;
    }

    void Step() {
        Place();
        last = Pick(10);
        switch (last) {
            case 0:
            case 1: {
                static const char keys[] = "10 PRINT\"A\";X:REM '\t";
                const int count = 1 + Pick(4);
                for (int i = 0; i < count; ++i)
                    view.OnChar(static_cast<unsigned char>(keys[Pick(sizeof keys - 2)]));
                break;
            }
            case 2:
                view.OnChar('\r');
                break;
            case 3:
                view.executeCommand(Backspace);
                break;
            case 4:
                view.executeCommand(Erase);
                break;
            case 5:
                view.executeCommand(Pick(2) ? Tab : BackTab);
                break;
            case 6:
                QApplication::clipboard()->setText(Pick(2) ? "GOTO 10" : "a\r\n  b\r\nc");
                view.executeCommand(Paste);
                break;
            case 7:
                QApplication::clipboard()->setText("*SECEdit Column Block*\r\nXY\r\nZW");
                view.executeCommand(Paste);
                break;
            case 8:
                view.executeCommand(Cut);
                break;
            default:
                buffer.SetInsertMode(!buffer.GetInsertMode());
                break;
        }
    }
};

// With keepTabs on, padding and Tab make tabs, which column blocks then
// cross.
class UndoModelTest : public ViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(UndoModelTest, RandomEditsUndoAndRedoExactly) {
    const std::string original = "10 FOR I=1 TO 3\r\n  20 PRINT I\r\n\r\n\t30 NEXT\r\n40 END\r\n";
    SECEditBuffer& buffer = NewBuffer(original);
    buffer.keepTabs = GetParam();
    TestView* view = NewView(buffer, 60, 8);
    Model model{*view, buffer, std::mt19937(20261212)};
    std::string saved = original;
    buffer.MarkSaved();
    for (int step = 0; step < 300; ++step) {
        const std::string before = Bytes(buffer);
        const int position = buffer.undoPosition;
        model.Step();
        ASSERT_NO_FATAL_FAILURE(model.UndoAndRedoStep(position, before)) << "step " << step;
        if (step % 37 == 0) {
            buffer.MarkSaved();  // as a save does
            saved = Bytes(buffer);
        }
        if (!buffer.IsModified()) {
            ASSERT_EQ(Bytes(buffer), saved) << "unmodified but changed, step " << step;
        }
        ExpectNumbered(buffer);
        ASSERT_FALSE(HasFailure()) << "step " << step;
    }
    ASSERT_LT(buffer.undoCount, SECEditUndoCapacity) << "the test must not lose history";
    const std::string final = Bytes(buffer);
    while (buffer.CanUndo()) {
        view->executeCommand(Undo);
        if (!buffer.IsModified()) {
            ASSERT_EQ(Bytes(buffer), saved);
        }
    }
    EXPECT_EQ(Visible(Bytes(buffer)), Visible(original));
    EXPECT_TRUE(buffer.IsModified()) << "the last save was not of the original";
    while (buffer.CanRedo())
        view->executeCommand(Redo);
    EXPECT_EQ(Visible(Bytes(buffer)), Visible(final));
    ExpectNumbered(buffer);
    // Only the refusals an editor gives: a line too wide, an empty
    // selection deleted (Shift+Right at the end of the document).
    for (int id : view->messages)
        EXPECT_TRUE(id == SECEditErrLineTooLong || id == SECEditErrNoText) << id;
}

INSTANTIATE_TEST_SUITE_P(KeepTabs, UndoModelTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace view_test
