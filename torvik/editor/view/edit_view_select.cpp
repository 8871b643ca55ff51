// edit_view_select.cpp - selections: stream and column block, their
// extension from an anchor, the selected columns of each painted line,
// found text, words and lines selected by the mouse, and deleting and
// inserting text at the caret (shared by the clipboard and drag and drop).
#include <algorithm>
#include <cstring>

#include "edit_undo_group.h"
#include "edit_view.h"

namespace {

bool Before(int numberA, int columnA, int numberB, int columnB) {
    return numberA < numberB || (numberA == numberB && columnA < columnB);
}

}  // namespace

// --- Selection state ---

SECEditView::Mark SECEditView::CaretMark() const {
    return {caret_.line, caret_.number, caretColumn_};
}

void SECEditView::StartSelection() {
    anchor_ = selStart_ = selEnd_ = CaretMark();
    selecting_ = true;
    ShowCaret(false);
}

// The selection runs from the anchor to the caret: a stream is ordered by
// position, a column block keeps its two corners ordered by line.
void SECEditView::SetSelectionToCaret() {
    Mark start = anchor_;
    Mark end = CaretMark();
    const bool swap = selectionMode_ == 2
                          ? start.number > end.number
                          : Before(end.number, end.column, start.number, start.column);
    if (swap)
        std::swap(start, end);
    SetSelection(start, end);
}

void SECEditView::SetSelection(Mark start, Mark end) {
    selStart_ = start;
    selEnd_ = end;
}

// Repaints the rows whose selected cells changed: for a stream those between
// each moved end's old and new line, for a block every row of both blocks.
void SECEditView::RepaintSelectionChange(const Mark& oldStart, const Mark& oldEnd) {
    if (selectionMode_ == 2) {
        UpdateRows(std::min({oldStart.number, selStart_.number, oldEnd.number, selEnd_.number}),
                   std::max({oldStart.number, selStart_.number, oldEnd.number, selEnd_.number}));
        return;
    }
    if (oldStart.number != selStart_.number || oldStart.column != selStart_.column)
        UpdateRows(oldStart.number, selStart_.number);
    if (oldEnd.number != selEnd_.number || oldEnd.column != selEnd_.column)
        UpdateRows(oldEnd.number, selEnd_.number);
}

int SECEditView::ClearSelection(bool redraw) {
    const bool had = hasSelection();
    const int first = selStart_.number;
    const int last = selEnd_.number;
    selecting_ = false;
    anchor_ = selStart_ = selEnd_ = {};
    selectionMode_ = 1;
    scrollTimer_.stop();
    mouseCaptured_ = false;
    if (hasFocus())
        ShowCaret(true);
    if (!had)
        return SECEditErrNoText;
    if (redraw)
        UpdateRows(first, last);
    return 0;
}

bool SECEditView::SelectionIsEmpty() const {
    if (selectionMode_ == 2)
        return selStart_.column == selEnd_.column;
    return selStart_.number == selEnd_.number && selStart_.column == selEnd_.column;
}

int SECEditView::GetSelectionColumns(const SECEditLine* line, int lineLength, int* start,
                                     int* width) const {
    if (!hasSelection())
        return 0;
    const int number = Buffer()->GetLineNumber(line);
    if (number < selStart_.number || number > selEnd_.number)
        return 0;
    if (selectionMode_ == 2) {
        *start = std::min(selStart_.column, selEnd_.column);
        *width = std::abs(selEnd_.column - selStart_.column);
        return 1;
    }
    *start = number == selStart_.number ? std::min(selStart_.column, lineLength) : 0;
    const int end = number == selEnd_.number ? std::min(selEnd_.column, lineLength) : lineLength;
    *width = end - *start;
    return 1;
}

// The hit test of the selected text: within a block's columns on one of its
// lines, or between a stream's ends.
bool SECEditView::InSelection(Cell cell) const {
    if (!hasSelection() || cell.number < selStart_.number || cell.number > selEnd_.number)
        return false;
    if (selectionMode_ == 2) {
        return cell.column >= std::min(selStart_.column, selEnd_.column) &&
               cell.column < std::max(selStart_.column, selEnd_.column);
    }
    return !Before(cell.number, cell.column, selStart_.number, selStart_.column) &&
           Before(cell.number, cell.column, selEnd_.number, selEnd_.column);
}

// --- Selecting ---

void SECEditView::OnSelectAll() {
    SyncLines();
    if (selecting_)
        ClearSelection(true);
    MoveTop();
    StartSelection();
    MoveBottom();
    SetSelectionToCaret();
    UpdateAll();
    PlaceCaret();
    NotifyViews(SECEditHintScrolled, caret_.number);
}

// Selects the found text with the caret at its end. The caret column is
// that of the text's end (a found text may hold tabs), and the text is
// brought into view with some context on either side.
void SECEditView::SelectFound(SECEditPos pos, int length, bool redraw) {
    SECEditBuffer* buffer = Buffer();
    if (!buffer || !pos.line)
        return;
    SyncLines();
    if (selecting_)
        ClearSelection(redraw);
    SetCaret(pos.line, buffer->OffsetToColumn(pos.line, pos.offset));
    selectionMode_ = 1;
    StartSelection();
    caretColumn_ = buffer->OffsetToColumn(pos.line, pos.offset + length);
    SetSelectionToCaret();
    const int oldLeft = leftColumn_;
    const int columns = visibleColumns();
    if (caretColumn_ + 3 < columns) {
        leftColumn_ = 0;
    } else {
        if (anchor_.column < leftColumn_)
            leftColumn_ = std::max(anchor_.column - 10, 0);
        if (caretColumn_ >= leftColumn_ + columns)
            leftColumn_ = std::max(caretColumn_ - columns + 10, 0);
    }
    if (leftColumn_ != oldLeft)
        UpdateAll();
    PlaceCaret();
    if (redraw)
        UpdateRows(selStart_.number, selEnd_.number);
}

// The word under the caret (language word characters and "_"): it starts
// at a start character, ends before a terminator, and the caret goes to its
// end. A caret on any other byte selects nothing.
void SECEditView::SelectWordAtCaret() {
    const SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    const int end = line->text ? buffer.TextEnd(line) : 0;
    const int offset = buffer.ColumnToOffset(line, caretColumn_);
    auto isWord = [&buffer](char c) {
        return buffer.IsWordChar(static_cast<unsigned char>(c)) || c == '_';
    };
    if (offset >= end || !isWord(line->text[offset]))
        return;
    int from = offset;
    while (from > 0 && !buffer.startChars[static_cast<uint8_t>(line->text[from])] &&
           isWord(line->text[from - 1]))
        --from;
    int to = offset;
    while (to < end && isWord(line->text[to]) &&
           !buffer.terminatorChars[static_cast<uint8_t>(line->text[to])])
        ++to;
    selectionMode_ = 1;
    SetCaret(line, buffer.OffsetToColumn(line, from));
    StartSelection();
    caretColumn_ = buffer.OffsetToColumn(line, to);
    SetSelectionToCaret();
    UpdateRows(caret_.number, caret_.number);
    PlaceCaret();
}

// The caret line, from its start to the start of the next line (the end of
// the text on the last line).
void SECEditView::SelectCaretLine() {
    SECEditLine* line = caret_.line;
    selectionMode_ = 1;
    SetCaret(line, 0);
    StartSelection();
    if (line->next)
        SetCaret(line->next, 0);
    else
        caretColumn_ = TextEndColumn(line);
    SetSelectionToCaret();
    UpdateRows(selStart_.number, selEnd_.number);
    PlaceCaret();
}

// --- The selected text ---

SECEditPos SECEditView::PositionOf(const Mark& mark) const {
    return {mark.line, Buffer()->ColumnToOffset(mark.line, mark.column)};
}

// A block's corners, both offsets taken on its first line: the engine
// finds the block's columns from them there.
std::pair<SECEditPos, SECEditPos> SECEditView::BlockCorners() const {
    const SECEditBuffer& buffer = *Buffer();
    const int left = std::min(selStart_.column, selEnd_.column);
    const int right = std::max(selStart_.column, selEnd_.column);
    SECEditLine* first = selStart_.line;
    return {{first, buffer.ColumnToOffset(first, left)},
            {selEnd_.line, buffer.ColumnToOffset(first, right)}};
}

std::string SECEditView::SelectionText() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer || !hasSelection())
        return {};
    SyncLines();
    if (selectionMode_ == 2) {
        const auto [first, last] = BlockCorners();
        return std::string(kColumnBlockMarker) + "\r\n" + buffer->GetColumnText(first, last);
    }
    return buffer->GetText(PositionOf(selStart_), PositionOf(selEnd_));
}

// --- Deleting and inserting at the caret ---

// After an edit: the scroll range follows the line count, the caret shows,
// the view is repainted and the other views are told.
void SECEditView::AfterEdit(int hint, int firstNumber) {
    if (rangeLineCount_ != Buffer()->lineCount)
        UpdateScrollRange();
    PlaceCaret();
    UpdateAll();
    NotifyViews(hint, firstNumber);
}

int SECEditView::DeleteSelection() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return SECEditErrNoText;
    SyncLines();
    if (!hasSelection() || SelectionIsEmpty())
        return SECEditErrNoText;
    const Mark start = selStart_;
    int column = start.column;
    int result = 0;
    if (selectionMode_ == 2) {
        const auto [first, last] = BlockCorners();
        result = buffer->DeleteColumnBlock(first, last, 1);
        column = std::min(selStart_.column, selEnd_.column);
    } else {
        result = buffer->DeleteRange(PositionOf(selStart_), PositionOf(selEnd_), 1);
    }
    selecting_ = false;
    anchor_ = selStart_ = selEnd_ = {};
    selectionMode_ = 1;
    SyncLines();  // the removed lines may have held the view's records
    SetCaret(LineAt(start.number), column);
    if (top_.number > caret_.number)
        top_ = caret_;
    ShowCaret(hasFocus());
    AfterEdit(SECEditHintLinesRemoved, start.number);
    return result;
}

int SECEditView::InsertAtCaret(const std::string& text) {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return 0;
    SyncLines();
    const int number = caret_.number;
    const size_t markerLength = std::strlen(kColumnBlockMarker);
    const int result = text.compare(0, markerLength, kColumnBlockMarker) == 0
                           ? InsertBlockText(text.substr(markerLength))
                           : InsertStreamText(text);
    AfterEdit(SECEditHintTextChanged, number);
    return result;
}

// Stream text at the caret; the caret goes to its end. Text without line
// ends must leave the line narrower than the maximum.
int SECEditView::InsertStreamText(const std::string& text) {
    SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    const SECEditPos at{line, buffer.ColumnToOffset(line, caretColumn_)};
    const size_t lastBreak = text.find_last_of("\r\n");
    if (lastBreak == std::string::npos) {
        if (TextEndColumn(line) + static_cast<int>(text.size()) >= SECEditMaxLineLength)
            return SECEditErrLineTooLong;
        const int result = buffer.InsertString(at, text.c_str(), 1, 1);
        if (!result) {
            const int offset = buffer.ColumnToOffset(line, caretColumn_);
            caretColumn_ = buffer.OffsetToColumn(line, offset + static_cast<int>(text.size()));
        }
        return result;
    }
    const int number = caret_.number;
    const int linesBefore = buffer.lineCount;
    const int result =
        buffer.InsertText(at, text.data(), static_cast<int>(text.size()), 1);
    SyncLines();  // joining the pieces freed lines
    if (!result) {
        SECEditLine* last = LineAt(number + buffer.lineCount - linesBefore);
        const int tail = static_cast<int>(text.size() - lastBreak - 1);
        SetCaret(last, buffer.OffsetToColumn(last, tail));
    }
    return result;
}

// A column block (the text after the marker line) at the caret's column,
// its rows on consecutive lines; the caret stays at its top left.
int SECEditView::InsertBlockText(const std::string& block) {
    SECEditBuffer& buffer = *Buffer();
    size_t skip = 0;  // the marker line's end: CR LF, or a single CR or LF
    if (block.compare(0, 2, "\r\n") == 0 || block.compare(0, 2, "\n\r") == 0)
        skip = 2;
    else if (!block.empty() && (block[0] == '\r' || block[0] == '\n'))
        skip = 1;
    const SECEditPos at{caret_.line, buffer.ColumnToOffset(caret_.line, caretColumn_)};
    const int result = buffer.InsertColumnText(at, block.data() + skip,
                                               static_cast<int>(block.size() - skip), 1);
    SyncLines();
    return result;
}
