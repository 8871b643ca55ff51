// edit_view_undo.cpp - the Undo and Redo commands: the buffer walks its
// undo list; the view puts the caret where the last step undone or redone
// took place and follows the lines it changed.
#include "edit_view.h"

void SECEditView::OnUndo() {
    SECEditBuffer& buffer = *Buffer();
    if (hasSelection())
        ClearSelection();
    if (!buffer.Undo())
        return;
    const SECEditUndoEntry& entry = buffer.undoEntries[buffer.undoPosition];
    AfterUndoOrRedo(entry.startLine, entry.startOffset);
}

// The caret goes after a character typed again, else to the start of the
// last step redone.
void SECEditView::OnRedo() {
    SECEditBuffer& buffer = *Buffer();
    if (hasSelection())
        ClearSelection();
    if (!buffer.Redo())
        return;
    const SECEditUndoEntry& entry = buffer.undoEntries[buffer.undoPosition - 1];
    AfterUndoOrRedo(entry.startLine,
                    entry.startOffset + (entry.kind == SECEditUndoInsertChar ? 1 : 0));
}

// Lines may have gone: the view finds its lines again by number, takes the
// caret line as its top line when the top would lie after it, and repaints.
void SECEditView::AfterUndoOrRedo(int lineNumber, int offset) {
    SECEditBuffer& buffer = *Buffer();
    SyncLines();
    SECEditLine* line = LineAt(lineNumber);
    SetCaret(line, buffer.OffsetToColumn(line, offset));
    if (top_.number > caret_.number)
        top_ = caret_;
    ShowCaret(hasFocus());
    AfterEdit(SECEditHintLinesRemoved, caret_.number);
}

void SECEditView::OnUpdateUndo(CmdUI& ui) {
    ui.enable(Buffer() && Buffer()->CanUndo());
}

void SECEditView::OnUpdateRedo(CmdUI& ui) {
    ui.enable(Buffer() && Buffer()->CanRedo());
}
