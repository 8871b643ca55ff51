// edit_view_scroll.cpp - the scroll bars, resizing and the mouse wheel.
//
// The vertical bar runs over the line numbers 0 .. lineCount - 1 divided by
// scrollScale, so documents of more than 65,535 lines fit a bar the way
// they always have; the horizontal bar over the columns 0 .. 16384.
// Scrolling moves the view, not the caret. The wheel scrolls by the
// desktop's lines per notch.
#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "edit_view.h"

int SECEditView::visibleRows() const {
    return lineHeight_ ? viewport()->height() / lineHeight_ : 0;
}

int SECEditView::visibleColumns() const {
    return charWidth_ ? viewport()->width() / charWidth_ - 1 : 0;
}

int SECEditView::ScrollScale() const {
    return (std::max(Buffer()->lineCount, 1) - 1) / 65535 + 1;
}

void SECEditView::UpdateScrollRange() {
    if (!Buffer())
        return;
    rangeLineCount_ = Buffer()->lineCount;
    const int scale = ScrollScale();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, (rangeLineCount_ - 1) / scale);
    vertical->setPageStep(std::max(visibleRows() / scale, 1));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, SECEditMaxLineLength);
    horizontal->setPageStep(std::max(visibleColumns(), 1));
}

void SECEditView::UpdateScrollPos() {
    if (!Buffer())
        return;
    verticalScrollBar()->setValue((top_.number - 1) / ScrollScale());
    horizontalScrollBar()->setValue(leftColumn_);
}

// Our own painting follows top line and leftColumn; the scroll area's idea
// of shifting the viewport is not used.
void SECEditView::scrollContentsBy(int, int) {}

// Moves the top line by rows lines (as far as lines exist), moving the
// window contents when the rows that stay are worth keeping.
void SECEditView::ScrollRows(int rows) {
    SECEditLine* line = top_.line;
    int moved = 0;
    for (; moved < rows && line->next; ++moved)
        line = line->next;
    for (; moved > rows && line->prev; --moved)
        line = line->prev;
    if (!moved)
        return;
    top_ = {line, Buffer()->GetLineNumber(line)};
    if (interactive_) {
        if (std::abs(moved) < visibleRows())
            viewport()->scroll(0, -moved * lineHeight_);
        else
            UpdateAll();
    }
    UpdateScrollPos();
    UpdateCaretPoint();
}

void SECEditView::ScrollToNumber(int number) {
    SECEditLine* line = LineAt(number);
    if (line == top_.line)
        return;
    SetTop(line);
    UpdateScrollPos();
    UpdateCaretPoint();
}

void SECEditView::ScrollColumns(int leftColumn) {
    leftColumn = std::clamp(leftColumn, 0, SECEditMaxLineLength);
    if (leftColumn == leftColumn_)
        return;
    leftColumn_ = leftColumn;
    UpdateAll();
    UpdateScrollPos();
    UpdateCaretPoint();
}

void SECEditView::OnVerticalAction(int action) {
    if (!Buffer() || !lineHeight_)
        return;
    SyncLines();
    QScrollBar* bar = verticalScrollBar();
    const int scale = ScrollScale();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollRows(1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollRows(-1); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollRows(visibleRows()); break;
    case QAbstractSlider::SliderPageStepSub: ScrollRows(-visibleRows()); break;
    case QAbstractSlider::SliderToMinimum: ScrollToNumber(1); break;
    case QAbstractSlider::SliderToMaximum: ScrollToNumber(Buffer()->lineCount); break;
    case QAbstractSlider::SliderMove: ScrollToNumber(bar->sliderPosition() * scale + 1); break;
    default: break;
    }
    bar->setSliderPosition((top_.number - 1) / scale);  // the slider applies it after this
}

void SECEditView::OnHorizontalAction(int action) {
    if (!Buffer() || !charWidth_)
        return;
    QScrollBar* bar = horizontalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollColumns(leftColumn_ + 1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollColumns(leftColumn_ - 1); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollColumns(leftColumn_ + visibleColumns()); break;
    case QAbstractSlider::SliderPageStepSub: ScrollColumns(leftColumn_ - visibleColumns()); break;
    case QAbstractSlider::SliderToMinimum: ScrollColumns(0); break;
    case QAbstractSlider::SliderToMaximum: ScrollColumns(SECEditMaxLineLength); break;
    case QAbstractSlider::SliderMove: ScrollColumns(bar->sliderPosition()); break;
    default: break;
    }
    bar->setSliderPosition(leftColumn_);
}

void SECEditView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!Buffer() || !lineHeight_)
        return;
    SyncLines();
    UpdateScrollRange();
    UpdateScrollPos();
    UpdateCaretPoint();
}

void SECEditView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!Buffer() || !lineHeight_)
        return;
    SyncLines();
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    ScrollRows(-notches * QApplication::wheelScrollLines());
}
