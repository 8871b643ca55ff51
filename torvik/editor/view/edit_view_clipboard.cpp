// edit_view_clipboard.cpp - Copy, Cut and Paste: stream text as plain text,
// column blocks behind the "*SECEdit Column Block*" marker line, so a block
// pasted back (also into another program's text and out again) lands as a
// block.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "ansi_text.h"
#include "edit_undo_group.h"
#include "edit_view.h"

void SECEditView::OnCopy() {
    if (hasSelection())
        QApplication::clipboard()->setText(AnsiToQString(SelectionText()));
}

// On a read-only document Cut only copies.
void SECEditView::OnCut() {
    if (!hasSelection())
        return;
    OnCopy();
    SECEditBuffer& buffer = *Buffer();
    if (buffer.IsReadOnly())
        return;
    SECEditUndoGroup group(buffer);
    Report(DeleteSelection());
}

// The selection is replaced by the clipboard's text, in one undo group.
void SECEditView::OnPaste() {
    SECEditBuffer& buffer = *Buffer();
    if (buffer.IsReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        Report(SECEditErrClipboardEmpty);
        return;
    }
    const std::string text = QStringToAnsi(data->text());
    SECEditUndoGroup group(buffer);
    if (hasSelection())
        DeleteSelection();
    Report(InsertAtCaret(text));
}

void SECEditView::OnUpdateCopy(CmdUI& ui) {
    ui.enable(hasSelection() && !PrimaryButtonHeld());
}

void SECEditView::OnUpdateCut(CmdUI& ui) {
    ui.enable(hasSelection() && !PrimaryButtonHeld() && Buffer() && !Buffer()->IsReadOnly());
}

void SECEditView::OnUpdatePaste(CmdUI& ui) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ui.enable(Buffer() && !Buffer()->IsReadOnly() && data && data->hasText());
}
