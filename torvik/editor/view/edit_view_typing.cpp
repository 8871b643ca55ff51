// edit_view_typing.cpp - typed characters (insert and overwrite), Escape,
// Enter with automatic indentation, ReplaceSelection and the
// insert/overwrite toggle with its "OVR" indicator.
#include <QApplication>
#include <QKeyEvent>

#include <cstring>

#include "ansi_text.h"
#include "edit_undo_group.h"
#include "edit_view.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Offset of the first byte of a line's text that is not white space (the
// text end when there is none).
int FirstTextOffset(const SECEditBuffer& buffer, const SECEditLine* line) {
    const int end = line->text ? buffer.TextEnd(line) : 0;
    int offset = 0;
    while (offset < end && IsBlank(line->text[offset]))
        ++offset;
    return offset;
}

// Whether typing c may change the colouring of the lines after the caret:
// a quote, or a byte of a comment delimiter.
bool ChangesFollowingColours(const SECEditBuffer& buffer, char c) {
    if (!buffer.colouring)
        return false;
    if (c == '"' || c == '\'')
        return true;
    auto holds = [c](const std::string& delimiter) {
        return delimiter.find(c) != std::string::npos;
    };
    if (holds(buffer.commentStart1) || holds(buffer.commentEnd1) ||
        holds(buffer.commentStart2) || holds(buffer.commentEnd2))
        return true;
    for (const auto& [start, end] : buffer.commentPairs) {
        if (holds(start) || holds(end))
            return true;
    }
    return false;
}

}  // namespace

bool SECEditView::PrimaryButtonHeld() {
    return QApplication::mouseButtons() & Qt::LeftButton;
}

void SECEditView::OnChar(unsigned char c) {
    SECEditBuffer* buffer = Buffer();
    if (!buffer || buffer->IsReadOnly() || PrimaryButtonHeld())
        return;
    SyncLines();
    if (c == 27) {
        if (hasSelection())
            ClearSelection();
        return;
    }
    if (c == '\r') {
        SECEditUndoGroup group(*buffer);
        if (hasSelection())
            CutForNewLine();
        Report(InsertNewLine());
        return;
    }
    if (c < 32 || c == 127)
        return;
    Report(TypeChar(static_cast<char>(c)));
}

// Enter over a selection: the selected text goes to the clipboard, as Cut
// puts it there, and is deleted.
void SECEditView::CutForNewLine() {
    OnCopy();
    DeleteSelection();
}

// A printable byte at the caret, in the buffer's insert mode; the caret
// moves past it.
int SECEditView::TypeChar(char c) {
    SECEditBuffer& buffer = *Buffer();
    SECEditUndoGroup group(buffer);
    if (buffer.OffsetToColumn(caret_.line, caret_.line->length) >= SECEditMaxLineLength)
        return SECEditErrLineTooLong;
    if (hasSelection())
        DeleteSelection();
    SECEditLine* line = caret_.line;
    const int number = caret_.number;
    const int result =
        buffer.InsertChar({line, buffer.ColumnToOffset(line, caretColumn_)}, c,
                          buffer.GetInsertMode(), 1);
    if (result)
        return result;
    // Padding before the byte ends exactly at the caret's column.
    const int offset = buffer.ColumnToOffset(line, caretColumn_);
    caretColumn_ = buffer.OffsetToColumn(line, offset + 1);
    RepaintAfterTyping(c, number);
    return 0;
}

void SECEditView::RepaintAfterTyping(char c, int number) {
    if (ChangesFollowingColours(*Buffer(), c))
        UpdateAll();
    else
        UpdateRows(number, number);
    PlaceCaret();
    NotifyViews(SECEditHintTextChanged, number);
}

int SECEditView::ReplaceSelection(const std::string& text) {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return 0;
    if (buffer->IsReadOnly())
        return SECEditErrReadOnly;
    SyncLines();
    SECEditUndoGroup group(*buffer);
    if (hasSelection())
        DeleteSelection();
    const int number = caret_.number;
    const int result = InsertStreamText(text);
    AfterEdit(SECEditHintTextChanged, number);
    return result;
}

int SECEditView::InsertNewLine(bool redraw, bool record) {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return 0;
    SECEditUndoGroup group(*buffer);
    if (buffer->IsReadOnly())
        return SECEditErrReadOnly;
    SyncLines();
    SECEditLine* line = caret_.line;
    const int number = caret_.number;
    const int result =
        buffer->SplitLine({line, buffer->ColumnToOffset(line, caretColumn_)}, record ? 1 : 0);
    if (result)
        return result;
    SetCaret(line->next, 0);
    ScrollLineForCaret();
    NotifyViews(SECEditHintScrolled, caret_.number);
    if (buffer->autoIndent)
        AutoIndent(record);
    if (rangeLineCount_ != buffer->lineCount)
        UpdateScrollRange();
    if (redraw) {
        UpdateRows(number, top_.number + visibleRows());
        PlaceCaret();
    }
    NotifyViews(SECEditHintTextChanged, number);
    return 0;
}

// The new caret line takes the indentation of the nearest line above that
// has text. A line with text of its own is re-indented; on an empty line
// the caret only stands at the indentation, and the first byte typed there
// pads the gap.
void SECEditView::AutoIndent(bool record) {
    SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    SECEditLine* reference = line->prev;
    while (reference && FirstTextOffset(buffer, reference) == buffer.TextEnd(reference))
        reference = reference->prev;
    if (!reference)
        return;
    const int target = buffer.OffsetToColumn(reference, FirstTextOffset(buffer, reference));
    const int first = FirstTextOffset(buffer, line);
    if (line->text && first < buffer.TextEnd(line)) {
        int current = buffer.OffsetToColumn(line, first);
        while (current > target && IsBlank(line->text[0])) {
            buffer.DeleteChar({line, 0}, record);
            current = buffer.OffsetToColumn(line, FirstTextOffset(buffer, line));
        }
        if (current < target) {
            const int gap = target - current;
            const std::string fill = buffer.keepTabs
                                         ? std::string(gap / buffer.tabSize, '\t') +
                                               std::string(gap % buffer.tabSize, ' ')
                                         : std::string(gap, ' ');
            buffer.InsertString({line, 0}, fill.c_str(), 1, record);
        }
    }
    caretColumn_ = target;
}

void SECEditView::OnToggleInsert() {
    SECEditBuffer& buffer = *Buffer();
    buffer.SetInsertMode(buffer.GetInsertMode() ? 0 : 1);
    emit caretMoved();
}

void SECEditView::OnUpdateToggleInsert(CmdUI& ui) {
    const SECEditBuffer* buffer = Buffer();
    ui.setText(buffer && !const_cast<SECEditBuffer*>(buffer)->GetInsertMode() ? "OVR" : "");
}

// Keys without a command of their own type their text: Enter and Escape as
// the bytes 13 and 27, other keys as their characters (not with Ctrl or
// Alt, whose combinations are commands or nothing). False for a key that
// types nothing.
bool SECEditView::TypeKeyText(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnChar('\r');
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        OnChar(27);
        return true;
    }
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || event->text().isEmpty())
        return false;
    for (char c : QStringToAnsi(event->text()))
        OnChar(static_cast<unsigned char>(c));
    return true;
}
