// edit_view_delete.cpp - Backspace and Erase (the Delete key): the
// selection, a byte beside the caret, or the line end between two lines.
#include "edit_view.h"

// Backspace and Erase do nothing on a read-only document and delete the
// selection when there is one; true when that settled the key.
bool SECEditView::DeleteKeySettled() {
    if (Buffer()->IsReadOnly())
        return true;
    if (!hasSelection())
        return false;
    Report(DeleteSelection());
    return true;
}

void SECEditView::OnBackspace() {
    if (DeleteKeySettled())
        return;
    SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    if (caretColumn_ > 0) {
        if (caretColumn_ > TextEndColumn(line)) {
            --caretColumn_;  // in the space after the text: nothing to delete
            PlaceCaret();
            return;
        }
        const int offset = buffer.ColumnToOffset(line, caretColumn_);
        const char deleted = line->text[offset - 1];
        const int result = buffer.DeleteChar({line, offset - 1}, 1);
        if (!result) {
            caretColumn_ = buffer.OffsetToColumn(line, offset - 1);
            RepaintAfterTyping(deleted, caret_.number);
        }
        Report(result);
        return;
    }
    if (!line->prev)
        return;
    SECEditLine* previous = line->prev;
    SetCaret(previous, TextEndColumn(previous));
    Report(JoinWithNext(previous));
}

void SECEditView::OnErase() {
    if (DeleteKeySettled())
        return;
    SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    const int offset = buffer.ColumnToOffset(line, caretColumn_);
    const int result = buffer.DeleteChar({line, offset}, 1);
    if (result == SECEditErrJoinLine) {
        Report(JoinWithNext(line));
        return;
    }
    if (!result) {
        UpdateRows(caret_.number, caret_.number);
        PlaceCaret();
        NotifyViews(SECEditHintTextChanged, caret_.number);
    }
    Report(result);
}

// Joins the line after line to it, at the caret's column (a caret beyond the
// text end pads first); the end of the document counts as success.
int SECEditView::JoinWithNext(SECEditLine* line) {
    SECEditBuffer& buffer = *Buffer();
    const int number = buffer.GetLineNumber(line);
    int result = buffer.JoinLines({line, buffer.ColumnToOffset(line, caretColumn_)}, 1);
    if (result == SECEditErrEndOfFile)
        result = 0;
    SyncLines();  // the joined line's record is gone
    if (top_.number > caret_.number)
        top_ = caret_;
    AfterEdit(SECEditHintLinesRemoved, number);
    return result;
}
