// edit_view.cpp - SECEditView: life cycle, change hints, focus, the command
// table and messages.
#include "edit_view.h"

#include <QMessageBox>

SECEditView::SECEditView(QWidget* parent) : QAbstractScrollArea(parent) {}

SECEditView::~SECEditView() = default;

SECEditBuffer* SECEditView::GetEditBuffer() {
    return nullptr;
}

void SECEditView::OnInitialUpdate() {}

void SECEditView::NotifyViews(int, int) {}

void SECEditView::OnUpdate(SECEditView*, int, int) {
    viewport()->update();
}

void SECEditView::ShowMessage(int id) {
    if (interactive_)
        QMessageBox::warning(this, QString(), QString::fromLatin1(SECEditMessageText(id)));
}

const CommandMap<SECEditView>& SECEditView::commandMap() {
    static const CommandMap<SECEditView> map;
    return map;
}

bool SECEditView::executeCommand(int id) {
    return commandMap().execute(*this, id);
}

bool SECEditView::updateCommand(CmdUI& ui) {
    return commandMap().update(*this, ui);
}

QColor SECEditView::GetGutterColor() const {
    return palette().color(QPalette::Button);
}

void SECEditView::DrawGutter(QPainter&, const QRect&, const SECEditLine*) {}

Qt::DropAction SECEditView::ExecDrag(QMimeData*, Qt::DropActions) {
    return Qt::IgnoreAction;
}

void SECEditView::paintEvent(QPaintEvent* event) {
    QAbstractScrollArea::paintEvent(event);
}
void SECEditView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
}
void SECEditView::keyPressEvent(QKeyEvent* event) {
    QAbstractScrollArea::keyPressEvent(event);
}
void SECEditView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
}
void SECEditView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
}
void SECEditView::mousePressEvent(QMouseEvent* event) {
    QAbstractScrollArea::mousePressEvent(event);
}
void SECEditView::mouseMoveEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseMoveEvent(event);
}
void SECEditView::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseReleaseEvent(event);
}
void SECEditView::mouseDoubleClickEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}
void SECEditView::wheelEvent(QWheelEvent* event) {
    QAbstractScrollArea::wheelEvent(event);
}
void SECEditView::dragEnterEvent(QDragEnterEvent* event) {
    QAbstractScrollArea::dragEnterEvent(event);
}
void SECEditView::dragMoveEvent(QDragMoveEvent* event) {
    QAbstractScrollArea::dragMoveEvent(event);
}
void SECEditView::dragLeaveEvent(QDragLeaveEvent* event) {
    QAbstractScrollArea::dragLeaveEvent(event);
}
void SECEditView::dropEvent(QDropEvent* event) {
    QAbstractScrollArea::dropEvent(event);
}
void SECEditView::scrollContentsBy(int, int) {}
bool SECEditView::viewportEvent(QEvent* event) {
    return QAbstractScrollArea::viewportEvent(event);
}
int SECEditView::visibleRows() const {
    return lineHeight_ ? viewport()->height() / lineHeight_ : 0;
}
int SECEditView::visibleColumns() const {
    return charWidth_ ? viewport()->width() / charWidth_ - 1 : 0;
}
