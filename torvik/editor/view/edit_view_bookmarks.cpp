// edit_view_bookmarks.cpp - bookmarks: toggled on the caret line, visited
// forwards and backwards with wrap-around (a far one is centred in the
// view), cleared all at once. They belong to the buffer, so every view of a
// document shows the same ones.
#include <algorithm>

#include "edit_view.h"

void SECEditView::OnToggleBookmark() {
    SECEditBuffer& buffer = *Buffer();
    SECEditLine* line = caret_.line;
    line->flags ^= SECEditLineBookmark;
    buffer.bookmarkCount += (line->flags & SECEditLineBookmark) ? 1 : -1;
    UpdateRows(caret_.number, caret_.number);
    NotifyViews(SECEditHintTextChanged, caret_.number);
}

void SECEditView::OnNextBookmark() {
    VisitBookmark(true);
}

void SECEditView::OnPrevBookmark() {
    VisitBookmark(false);
}

// The nearest bookmarked line after (before) the caret line, else the first
// (last) one of the document: the caret line itself when it is the only one.
void SECEditView::VisitBookmark(bool forward) {
    SECEditBuffer& buffer = *Buffer();
    if (buffer.bookmarkCount <= 0)
        return;
    auto step = [forward](SECEditLine* line) { return forward ? line->next : line->prev; };
    auto seek = [&step](SECEditLine* line) {
        while (line && !(line->flags & SECEditLineBookmark))
            line = step(line);
        return line;
    };
    SECEditLine* line = seek(step(caret_.line));
    if (!line)
        line = seek(forward ? buffer.head : SECEditBuffer::LastLine(buffer.head));
    if (line)
        GoToBookmark(line);
}

// The caret goes to column 0 of the line; a line out of sight is shown in
// the middle of the view (or as far down as the document's start allows).
void SECEditView::GoToBookmark(SECEditLine* line) {
    BeginMove();
    SetCaret(line, 0);
    const int rows = std::max(visibleRows(), 1);
    if (caret_.number < top_.number || caret_.number >= top_.number + rows)
        SetTop(LineAt(std::max(caret_.number - rows / 2, 1)));
    PlaceCaret();
    UpdateAll();
    NotifyViews(SECEditHintScrolled, caret_.number);
}

void SECEditView::OnClearBookmarks() {
    SECEditBuffer& buffer = *Buffer();
    for (SECEditLine* line = buffer.head; line; line = line->next)
        line->flags &= ~SECEditLineBookmark;
    buffer.bookmarkCount = 0;
    UpdateAll();
    NotifyViews(SECEditHintTextChanged, caret_.number);
}

void SECEditView::OnUpdateBookmarkMoves(CmdUI& ui) {
    ui.enable(Buffer() && Buffer()->bookmarkCount > 0);
}
