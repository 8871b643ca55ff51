// edit_view_tabs.cpp - Tab and Back-tab: a tab (or spaces up to the next
// stop) at the caret, a move one stop left, and the indenting and
// unindenting of every line of a stream selection as one undo step.
#include <algorithm>

#include "edit_undo_group.h"
#include "edit_view.h"

void SECEditView::OnTab() {
    SECEditBuffer& buffer = *Buffer();
    if (buffer.IsReadOnly())
        return;
    if (hasSelection()) {
        Report(selectionMode_ == 2 ? SECEditErrStreamOnly : IndentSelection(true));
        return;
    }
    SECEditLine* line = caret_.line;
    const int tabSize = buffer.tabSize;
    if (buffer.OffsetToColumn(line, line->length) + tabSize >= SECEditMaxLineLength) {
        Report(SECEditErrLineTooLong);
        return;
    }
    const int offset = buffer.ColumnToOffset(line, caretColumn_);
    int result = 0;
    if (buffer.keepTabs) {
        result = buffer.InsertChar({line, offset}, '\t', 1, 1);
        if (!result)
            caretColumn_ = tabSize * ((caretColumn_ + tabSize) / tabSize);
    } else {
        const int count = tabSize - offset % tabSize;
        result = buffer.InsertString({line, offset}, std::string(count, ' ').c_str(), 1, 1);
        if (!result)
            caretColumn_ = buffer.OffsetToColumn(line, offset + count);
    }
    if (!result)
        RepaintAfterTyping('\t', caret_.number);
    Report(result);
}

void SECEditView::OnBackTab() {
    SECEditBuffer& buffer = *Buffer();
    if (hasSelection()) {
        if (!buffer.IsReadOnly())
            Report(selectionMode_ == 2 ? SECEditErrStreamOnly : IndentSelection(false));
        return;
    }
    if (caretColumn_ > 0)
        caretColumn_ = (caretColumn_ - 1) / buffer.tabSize * buffer.tabSize;
    PlaceCaret();
    NotifyViews(SECEditHintScrolled, caret_.number);
}

// Indents or unindents the lines of the stream selection (its last line
// only when the selection ends inside it), in one undo group; afterwards
// the selection covers those lines whole.
int SECEditView::IndentSelection(bool indent) {
    SECEditBuffer& buffer = *Buffer();
    SECEditUndoGroup group(buffer);
    SECEditLine* first = selStart_.line;
    SECEditLine* last = selEnd_.line;
    if (last != first && selEnd_.column == 0)
        last = last->prev;
    int result = 0;
    for (SECEditLine* line = first; !result; line = line->next) {
        result = IndentLine(line, indent);
        if (line == last)
            break;
    }
    const int firstNumber = buffer.GetLineNumber(first);
    const Mark start{first, firstNumber, 0};
    const Mark end = last != selEnd_.line
                         ? Mark{selEnd_.line, buffer.GetLineNumber(selEnd_.line), 0}
                         : Mark{last, buffer.GetLineNumber(last), TextEndColumn(last)};
    anchor_ = start;
    SetSelection(start, end);
    SetCaret(end.line, end.column);
    AfterEdit(SECEditHintTextChanged, firstNumber);
    return result;
}

// One tab stop more (a tab, or tabSize spaces) or less (up to tabSize
// leading spaces, or one leading tab) at the start of a line.
int SECEditView::IndentLine(SECEditLine* line, bool indent) {
    SECEditBuffer& buffer = *Buffer();
    const int tabSize = buffer.tabSize;
    if (indent) {
        if (buffer.OffsetToColumn(line, line->length) + tabSize >= SECEditMaxLineLength)
            return SECEditErrLineTooLong;
        const std::string fill = buffer.keepTabs ? "\t" : std::string(tabSize, ' ');
        return buffer.InsertString({line, 0}, fill.c_str(), 1, 1);
    }
    const int end = buffer.TextEnd(line);
    int count = 0;
    if (end > 0 && line->text[0] == '\t')
        count = 1;
    else
        while (count < std::min(tabSize, end) && line->text[count] == ' ')
            ++count;
    return count ? buffer.DeleteChars({line, 0}, count, 1) : 0;
}
