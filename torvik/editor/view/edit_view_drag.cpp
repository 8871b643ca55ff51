// edit_view_drag.cpp - drag and drop of plain text: the selection dragged
// out of a view (a column block as its clipboard text), text dropped on a
// view from this or another view or from another program. Ctrl copies,
// otherwise the text moves; a move between editor views of this program is
// completed by the drop target, which deletes the source selection before
// inserting, in one undo group.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

#include "ansi_text.h"
#include "edit_undo_group.h"
#include "edit_view.h"

namespace {

Qt::DropAction WantedAction(const QDropEvent* event) {
    const Qt::DropAction wanted =
        event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
    return event->possibleActions() & wanted ? wanted : event->proposedAction();
}

}  // namespace

// --- Source ---

void SECEditView::StartDrag() {
    dragPending_ = false;
    scrollTimer_.stop();
    mouseCaptured_ = false;
    auto* data = new QMimeData;
    data->setText(AnsiToQString(SelectionText()));
    dragSource_ = this;
    dropTaken_ = false;
    QPointer<SECEditView> self(this);
    const Qt::DropAction action = ExecDrag(data);
    if (!self)
        return;
    dragSource_ = nullptr;
    // Another program took the text away: it leaves this view.
    if (action == Qt::MoveAction && !dropTaken_ && !Buffer()->IsReadOnly()) {
        SECEditUndoGroup group(*Buffer());
        Report(DeleteSelection());
    }
}

Qt::DropAction SECEditView::ExecDrag(QMimeData* data) {
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

// --- Target ---

bool SECEditView::AcceptsDrop(const QMimeData* data) {
    SECEditBuffer* buffer = Buffer();
    return buffer && lineHeight_ && !buffer->IsReadOnly() && data && data->hasText();
}

// A caret at the cell under the pointer shows where the text would land.
void SECEditView::ShowDropCaret(QPoint point) {
    SyncLines();
    const Cell cell = HitCell(point, false);
    const QPoint at(textLeft_ + (cell.column - leftColumn_) * charWidth_,
                    (cell.number - top_.number) * lineHeight_);
    viewport()->update(CaretRect(dropPoint_));
    dropPoint_ = at;
    dropCaret_ = true;
    viewport()->update(CaretRect(dropPoint_));
}

void SECEditView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void SECEditView::dragMoveEvent(QDragMoveEvent* event) {
    if (!AcceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(WantedAction(event));
    event->accept();
    ShowDropCaret(event->position().toPoint());
}

void SECEditView::dragLeaveEvent(QDragLeaveEvent*) {
    dropCaret_ = false;
    viewport()->update(CaretRect(dropPoint_));
}

void SECEditView::dropEvent(QDropEvent* event) {
    dragLeaveEvent(nullptr);
    const Qt::DropAction action = WantedAction(event);
    if (!AcceptsDrop(event->mimeData()) ||
        (action != Qt::CopyAction && action != Qt::MoveAction)) {
        event->ignore();
        return;
    }
    SyncLines();
    const Cell at = HitCell(event->position().toPoint(), false);
    if (dragSource_ == this && InSelection(at)) {
        event->ignore();  // onto itself
        return;
    }
    const std::string text = QStringToAnsi(event->mimeData()->text());
    const int result = DropText(text, at, action == Qt::MoveAction && dragSource_);
    dropTaken_ = dragSource_ != nullptr;
    event->setDropAction(action);
    event->accept();
    Report(result);
}

// Inserts dropped text at a cell; for a move from an editor view the
// source selection is deleted first (the cell shifted when it lies after
// that selection in the same buffer).
int SECEditView::DropText(const std::string& text, Cell at, bool move) {
    SECEditBuffer& buffer = *Buffer();
    SECEditUndoGroup group(buffer);
    if (move) {
        SECEditView* source = dragSource_;
        if (source->Buffer() == &buffer) {
            source->SyncLines();
            at = source->AfterRemovingSelection(at);
        }
        if (int result = source->DeleteSelection(); result && result != SECEditErrNoText)
            return result;
    }
    SyncLines();
    if (selecting_)
        ClearSelection(true);
    SetCaret(LineAt(at.number), at.column);
    return InsertAtCaret(text);
}

// Where a cell of this view's buffer lies once this view's selection is
// deleted: cells after a stream move up and left by it, cells right of a
// block move left by its width; a cell inside goes to the selection's start.
SECEditView::Cell SECEditView::AfterRemovingSelection(Cell at) const {
    if (!hasSelection() || at.number < selStart_.number)
        return at;
    const int left = std::min(selStart_.column, selEnd_.column);
    const int right = std::max(selStart_.column, selEnd_.column);
    if (selectionMode_ == 2) {
        if (at.number <= selEnd_.number && at.column >= left)
            at.column = at.column >= right ? at.column - (right - left) : left;
        return at;
    }
    if (InSelection(at))
        return {selStart_.number, selStart_.column};
    if (at.number == selStart_.number && at.column < selStart_.column)
        return at;
    if (at.number == selEnd_.number)
        return {selStart_.number, selStart_.column + at.column - selEnd_.column};
    return {at.number - (selEnd_.number - selStart_.number), at.column};
}
