// edit_view_mouse.cpp - mouse selection: a press places the caret and
// starts a selection (a column block with Alt, extended with Shift), moving
// with the button held extends it, a timer keeps it growing and the view
// scrolling while the pointer is beyond the edge; a double click selects a
// word, a click in the margin the whole line; a press inside the selection
// starts a drag. The pointer shape tells margin, selection and text apart.
// The right button (or the menu key) opens the context menu.
#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "command_router.h"
#include "edit_commands.h"
#include "edit_view.h"

namespace {

// The margin's pointer: an arrow pointing up and to the right, the way a
// line is picked from the left.
const QCursor& MarginCursor() {
    static const QCursor cursor = [] {
        QPixmap arrow(32, 32);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        const QPolygon shape({{16, 1}, {16, 17}, {12, 13}, {8, 20}, {6, 19}, {10, 12}, {4, 12}});
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawPolygon(shape.translated(4, 0));
        painter.end();
        return QCursor(arrow.transformed(QTransform().scale(-1, 1)), 12, 1);
    }();
    return cursor;
}

}  // namespace

// --- Cells under the pointer ---

// The cell of a point: the row counted from the top line, the column
// rounded to the nearest cell boundary and limited as the caret column is.
// A partly visible last row counts as the row above; while tracking, a
// point beyond the top or bottom edge gives the row just outside, so the
// view scrolls by one line at a time.
SECEditView::Cell SECEditView::HitCell(QPoint point, bool tracking) const {
    auto* self = const_cast<SECEditView*>(this);
    const int rows = visibleRows();
    int row = point.y() >= 0 ? point.y() / lineHeight_ : -1;
    if (tracking)
        row = std::clamp(row, -1, std::max(rows, 0));
    else
        row = std::clamp(row, 0, std::max(rows - 1, 0));
    const int number = std::clamp(top_.number + row, 1, Buffer()->lineCount);
    const int offset = charWidth_ / 2 + point.x() - textLeft_;
    const int column =
        std::min(std::max(offset, 0) / charWidth_ + leftColumn_, SECEditMaxLineLength);
    return {number, ClampColumn(self->LineAt(number), column)};
}

SECEditView::Cell SECEditView::PointToPosition(QPoint point) {
    SyncLines();
    if (point.x() < textLeft_ && leftColumn_ > 0)
        ScrollColumns(leftColumn_ - 1);
    return HitCell(point, false);
}

bool SECEditView::InMargin(QPoint point) const {
    return point.x() < textLeft_ - charWidth_ / 2;
}

void SECEditView::UpdateCursorShape(QPoint point) {
    if (InMargin(point))
        viewport()->setCursor(MarginCursor());
    else if (InSelection(HitCell(point, false)))
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

// --- Pressing, moving, releasing ---

void SECEditView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Buffer() || !lineHeight_)
        return;
    setFocus(Qt::MouseFocusReason);
    SyncLines();
    PressAt(event->position().toPoint(), event->modifiers());
}

void SECEditView::PressAt(QPoint point, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const Cell cell = PointToPosition(point);
    const Mark oldStart = selStart_;
    const Mark oldEnd = selEnd_;
    if (hasSelection() && !shift && InSelection(cell)) {
        dragPending_ = true;
        pressPoint_ = point;
        return;
    }
    if (hasSelection() && !shift)
        ClearSelection(true);
    if (!hasSelection()) {
        selectionMode_ = (modifiers & Qt::AltModifier) || selectionMode_ == 2 ? 2 : 1;
        if (!shift)
            SetCaret(LineAt(cell.number), cell.column);
        StartSelection();
    }
    SetCaret(LineAt(cell.number), cell.column);
    SetSelectionToCaret();
    RepaintSelectionChange(oldStart, oldEnd);
    mouseCaptured_ = true;
    lastMousePoint_ = point;
    skipNextTick_ = false;
    scrollTimer_.start();
    PlaceCaret();
}

void SECEditView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!Buffer() || !lineHeight_)
        return;
    SyncLines();
    if (dragPending_) {
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
            StartDrag();
        return;
    }
    if (mouseCaptured_ && (event->buttons() & Qt::LeftButton)) {
        lastMousePoint_ = point;
        skipNextTick_ = true;
        TrackMouse(point);
        return;
    }
    UpdateCursorShape(point);
}

// The caret follows the pointer (one line beyond an edge at a time) and the
// selection follows the caret.
void SECEditView::TrackMouse(QPoint point) {
    const Mark oldStart = selStart_;
    const Mark oldEnd = selEnd_;
    if (point.x() < textLeft_ && leftColumn_ > 0)
        ScrollColumns(leftColumn_ - 1);
    const Cell cell = HitCell(point, true);
    SetCaret(LineAt(cell.number), cell.column);
    ScrollLineForCaret();
    SetSelectionToCaret();
    RepaintSelectionChange(oldStart, oldEnd);
    PlaceCaret();
}

// Every 100 ms while the button is held: a pointer beyond the edge goes on
// scrolling. The first tick after a real move is skipped.
void SECEditView::OnAutoScroll() {
    if (skipNextTick_) {
        skipNextTick_ = false;
        return;
    }
    SyncLines();
    if (!viewport()->rect().contains(lastMousePoint_))
        TrackMouse(lastMousePoint_);
}

void SECEditView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Buffer() || !lineHeight_)
        return;
    SyncLines();
    scrollTimer_.stop();
    mouseCaptured_ = false;
    const QPoint point = event->position().toPoint();
    if (dragPending_) {  // a click inside the selection that did not become a drag
        dragPending_ = false;
        ClearSelection(true);
        const Cell cell = HitCell(pressPoint_, false);
        SetCaret(LineAt(cell.number), cell.column);
        PlaceCaret();
        return;
    }
    if (hasSelection() && SelectionIsEmpty())
        ClearSelection(true);
    if (!hasSelection() && InMargin(point))
        SelectCaretLine();
}

void SECEditView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Buffer() || !lineHeight_)
        return;
    SyncLines();
    if (selecting_)
        ClearSelection(true);
    SelectWordAtCaret();
}

// --- Context menu ---

// A click moves the caret there (the selection stays); the menu key opens
// the menu at the client point (5, 5). The caret hides while it is open.
void SECEditView::contextMenuEvent(QContextMenuEvent* event) {
    if (!Buffer() || !lineHeight_)
        return;
    SyncLines();
    QPoint at(5, 5);
    if (event->reason() == QContextMenuEvent::Mouse) {
        at = event->pos();
        const Cell cell = PointToPosition(at);
        SetCaret(LineAt(cell.number), cell.column);
        PlaceCaret();
    }
    ShowCaret(false);
    ShowContextMenu(viewport()->mapToGlobal(at));
    ShowCaret(hasFocus() && !hasSelection());
}

// The editing commands, each enabled as the command chain says, the chosen
// one run as any other command.
void SECEditView::ShowContextMenu(QPoint globalPoint) {
    using namespace edit_cmd;
    static const std::pair<int, const char*> items[] = {
        {Undo, "&Undo"}, {Redo, "&Redo"},   {0, nullptr},
        {Cut, "Cu&t"},   {Copy, "&Copy"},   {Paste, "&Paste"},
        {0, nullptr},    {ToggleBookmark, "Toggle &Bookmark"},
    };
    QMenu menu(this);
    for (const auto& [id, text] : items) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setEnabled(Router().query(id).enabled);
    }
    if (QAction* chosen = menu.exec(globalPoint))
        RouteCommand(chosen->data().toInt());
}
