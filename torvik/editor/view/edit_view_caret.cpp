// edit_view_caret.cpp - the caret model: a line and a display column,
// limited to the line's text unless the caret is free or a column block is
// being selected; placing it in view; and the movement commands.
#include <QScrollBar>

#include <algorithm>

#include "edit_view.h"

// --- Columns ---

int SECEditView::TextEndColumn(const SECEditLine* line) const {
    const SECEditBuffer& buffer = *Buffer();
    return line->text ? buffer.OffsetToColumn(line, buffer.TextEnd(line)) : 0;
}

// A column inside a tab moves to the tab's start; the text end limits the
// column unless the caret is free or a column block is being selected. (The
// text end is found by the buffer's own line-end test, so lines with LF or
// CR ends and a last line without one are limited too.)
int SECEditView::ClampColumn(const SECEditLine* line, int column) const {
    const SECEditBuffer& buffer = *Buffer();
    if (line->text) {
        const int offset = buffer.ColumnToOffset(line, column);
        if (offset < line->length && line->text[offset] == '\t' && column % buffer.tabSize != 0)
            column = buffer.OffsetToColumn(line, offset);
    }
    if (freeCaret_ || (selecting_ && selectionMode_ == 2))
        return column;
    return std::min(column, TextEndColumn(line));
}

int SECEditView::ClampCaretColumn(int column) {
    SyncLines();
    return ClampColumn(caret_.line, column);
}

bool SECEditView::IsWordByte(char c) const {
    return Buffer()->IsWordChar(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// --- Placing the caret ---

void SECEditView::PlaceCaret() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer || !charWidth_ || !lineHeight_)
        return;
    SyncLines();
    const int oldTop = top_.number;
    const int oldLeft = leftColumn_;
    caretColumn_ = std::max(caretColumn_, 0);
    caretColumn_ =
        buffer->OffsetToColumn(caret_.line, buffer->ColumnToOffset(caret_.line, caretColumn_));
    // The columns of the text area right of the gutter, so the caret's cell
    // is always one that shows.
    const int columns = (viewport()->width() - textLeft_) / charWidth_;
    if (columns >= 1) {
        while (caretColumn_ < leftColumn_)
            leftColumn_ = std::max(leftColumn_ - buffer->tabSize, 0);
        while (caretColumn_ - leftColumn_ >= columns - 1)
            leftColumn_ += buffer->tabSize;
    }
    if (caret_.number < top_.number || caret_.number >= top_.number + std::max(visibleRows(), 1))
        top_ = caret_;
    AvoidDialogRect();
    if (!interactive_)
        return;
    if (top_.number != oldTop || leftColumn_ != oldLeft)
        UpdateAll();
    if (rangeLineCount_ != buffer->lineCount)
        UpdateScrollRange();
    UpdateScrollPos();
    UpdateCaretPoint();
    emit caretMoved();
}

void SECEditView::GoTo(int lineNumber, int column) {
    if (!Buffer())
        return;
    SyncLines();
    if (selecting_)
        ClearSelection(true);
    SetCaret(LineAt(lineNumber), 0);
    caretColumn_ = ClampCaretColumn(column);
    PlaceCaret();
    NotifyViews(SECEditHintScrolled, caret_.number);
}

// --- Common steps of the movement commands ---

void SECEditView::BeginMove() {
    SyncLines();
    if (selecting_ || hasSelection())
        ClearSelection(true);
}

// The view scrolls by one line when the caret has just left the visible
// rows by one; PlaceCaret then brings any other position into view.
void SECEditView::ScrollLineForCaret() {
    if (caret_.number == top_.number - 1)
        ScrollRows(-1);
    else if (caret_.number == top_.number + visibleRows() && visibleRows() > 0)
        ScrollRows(1);
}

void SECEditView::FinishMove() {
    ScrollLineForCaret();
    PlaceCaret();
    NotifyViews(SECEditHintScrolled, caret_.number);
}

// --- Movements ---

void SECEditView::MoveDown() {
    if (caret_.line->next) {
        SetCaret(caret_.line->next, caretColumn_);
        caretColumn_ = ClampColumn(caret_.line, caretColumn_);
    }
}

void SECEditView::MoveUp() {
    if (caret_.line->prev) {
        SetCaret(caret_.line->prev, caretColumn_);
        caretColumn_ = ClampColumn(caret_.line, caretColumn_);
    }
}

// To the end of the previous line's text, when there is one.
void SECEditView::MoveToPreviousLineEnd() {
    if (SECEditLine* previous = caret_.line->prev)
        SetCaret(previous, TextEndColumn(previous));
}

// At column 0 to the end of the previous line's text; otherwise one column
// left, onto the start of a tab.
void SECEditView::MoveLeft() {
    const SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    if (caretColumn_ == 0) {
        MoveToPreviousLineEnd();
        return;
    }
    caretColumn_ = buffer.OffsetToColumn(line, buffer.ColumnToOffset(line, caretColumn_ - 1));
}

// Over a tab to the next tab stop, else one column; at the end of the text
// on to the next line's start.
void SECEditView::MoveRight() {
    const SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    if (caretColumn_ >= SECEditMaxLineLength)
        return;
    const int offset = buffer.ColumnToOffset(line, caretColumn_);
    const bool onTab = line->text && offset < line->length && line->text[offset] == '\t';
    const int wanted =
        onTab ? buffer.tabSize * (caretColumn_ / buffer.tabSize + 1) : caretColumn_ + 1;
    const int column = ClampColumn(line, wanted);
    if (column == caretColumn_ && line->next)
        SetCaret(line->next, 0);
    else
        caretColumn_ = column;
}

// Caret and top line move down together, a screenful as far as lines exist.
void SECEditView::MovePageDown() {
    SECEditLine* caret = caret_.line;
    SECEditLine* top = top_.line;
    for (int step = 0; step < std::max(visibleRows(), 1) && caret->next; ++step) {
        caret = caret->next;
        top = top->next ? top->next : top;
    }
    SetCaret(caret, caretColumn_);
    caretColumn_ = ClampColumn(caret, caretColumn_);
    SetTop(top);
}

// The top line moves up as far as it can, at most a screenful; the caret
// moves a screenful, on its own where the top line stops.
void SECEditView::MovePageUp() {
    SECEditLine* caret = caret_.line;
    SECEditLine* top = top_.line;
    for (int step = 0; step < std::max(visibleRows(), 1); ++step) {
        caret = caret->prev ? caret->prev : caret;
        top = top->prev ? top->prev : top;
    }
    SetCaret(caret, caretColumn_);
    caretColumn_ = ClampColumn(caret, caretColumn_);
    SetTop(top);
}

void SECEditView::MoveHome() {
    caretColumn_ = 0;
}

void SECEditView::MoveEnd() {
    caretColumn_ = TextEndColumn(caret_.line);
}

void SECEditView::MoveTop() {
    SECEditLine* head = Buffer()->head;
    SetCaret(head, 0);
    SetTop(head);
    if (leftColumn_ != 0) {
        leftColumn_ = 0;
        UpdateAll();
    }
    UpdateScrollRange();
}

// The caret to the end of the last line's text, the top line so that the
// last line is on the last visible row.
void SECEditView::MoveBottom() {
    SECEditLine* last = LineAt(Buffer()->lineCount);
    SetCaret(last, 0);
    SetTop(LineAt(Buffer()->GetLineNumber(last) - (std::max(visibleRows(), 1) - 1)));
    caretColumn_ = TextEndColumn(last);
}

// Back over non-word bytes, then over word bytes. From column 0, and from
// the start of an indented line, on to the end of the previous line.
void SECEditView::MoveWordLeft() {
    const SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    if (caretColumn_ == 0) {
        MoveToPreviousLineEnd();
        return;
    }
    if (!line->text) {
        caretColumn_ = 0;
        return;
    }
    int offset = std::min(buffer.ColumnToOffset(line, caretColumn_), buffer.TextEnd(line));
    while (offset > 0 && !IsWordByte(line->text[offset - 1]))
        --offset;
    while (offset > 0 && IsWordByte(line->text[offset - 1]))
        --offset;
    const bool indented = line->text[0] == ' ' || line->text[0] == '\t';
    if (offset == 0 && indented && line->prev)
        MoveToPreviousLineEnd();
    else
        caretColumn_ = buffer.OffsetToColumn(line, offset);
}

// To the start of the next word on the line; from the end of the text to
// the start of the next line (on the last line: to the end of its text).
void SECEditView::MoveWordRight() {
    const SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    const int end = line->text ? buffer.TextEnd(line) : 0;
    int offset = buffer.ColumnToOffset(line, caretColumn_);
    if (offset < end) {
        while (offset < end && IsWordByte(line->text[offset]))
            ++offset;
        while (offset < end && !IsWordByte(line->text[offset]))
            ++offset;
    }
    if (offset < end)
        caretColumn_ = buffer.OffsetToColumn(line, offset);
    else if (line->next)
        SetCaret(line->next, 0);
    else
        caretColumn_ = TextEndColumn(line);
}
