// edit_view.cpp - SECEditView: life cycle, finding lines again, change
// hints, focus, keys, the command table and messages.
#include "edit_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "command_router.h"
#include "edit_view_commands.h"

namespace {

// The views alive in the process. A buffer's focusView may name a view that
// is gone; it is touched only when it is still in this set.
std::unordered_set<const void*>& LiveViews() {
    // A function-local static, so the set exists before the first view registers.
    static std::unordered_set<const void*> views;
    return views;
}

}  // namespace

SECEditView::SECEditView(QWidget* parent) : QAbstractScrollArea(parent) {
    LiveViews().insert(this);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(&blinkTimer_, &QTimer::timeout, this, &SECEditView::BlinkCaret);
    scrollTimer_.setInterval(100);
    connect(&scrollTimer_, &QTimer::timeout, this, &SECEditView::OnAutoScroll);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            &SECEditView::OnVerticalAction);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            &SECEditView::OnHorizontalAction);
}

SECEditView::~SECEditView() {
    // Removed first so no buffer's stale focusView can reach this view through MarkFocusView.
    LiveViews().erase(this);
    // A drag that started here must not refer to the view once it is gone.
    if (dragSource_ == this)
        dragSource_ = nullptr;
    if (findDialog())
        EndSearchRun();  // the dialog goes with the view
}

SECEditBuffer* SECEditView::GetEditBuffer() {
    // Without a derived view this is null, so Buffer() is null and commands and updates return
    // early.
    return nullptr;
}

void SECEditView::OnInitialUpdate() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return;
    // The records taken below are fresh, so they are stamped with the current freedLineCount.
    linesStamp_ = buffer->freedLineCount;
    top_ = caret_ = {buffer->head, 1};
    caretColumn_ = leftColumn_ = 0;
    selecting_ = false;
    anchor_ = selStart_ = selEnd_ = {};
    selectionMode_ = 1;
    // Recounted from the line flags, since the buffer's text may have been replaced since the
    // count was last kept.
    buffer->bookmarkCount = 0;
    for (const SECEditLine* line = buffer->head; line; line = line->next)
        buffer->bookmarkCount += (line->flags & SECEditLineBookmark) ? 1 : 0;
    // The font comes first: it sets the character and line metrics the scroll range and caret
    // point are computed from.
    CreateFont();
    UpdateScrollRange();
    UpdateScrollPos();
    UpdateCaretPoint();
    UpdateAll();
}

// --- Lines ---

// Takes the records of the view's lines from their numbers, or the numbers
// from the records. While the buffer has freed no line since the records
// were taken they are alive: the view follows them (their numbers change
// when lines are inserted or removed above). Otherwise any of them may be
// gone, and every line is found again by its number.
void SECEditView::SyncLines() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return;
    Mark* marks[] = {&anchor_, &selStart_, &selEnd_};
    // Fast path: the records are alive, but their numbers are read again because insertions or
    // removals above them shift them; marks with number 0 are unset and stay so.
    if (linesStamp_ == buffer->freedLineCount && top_.line && caret_.line) {
        top_.number = buffer->GetLineNumber(top_.line);
        caret_.number = buffer->GetLineNumber(caret_.line);
        for (Mark* mark : marks) {
            if (mark->number)
                mark->number = buffer->GetLineNumber(mark->line);
        }
        return;
    }
    // The stamp is renewed and the records cleared before LineAt runs, so LineAt never starts a
    // walk from a dead record; caret_ can then walk from the top_ record just found.
    linesStamp_ = buffer->freedLineCount;
    top_.line = caret_.line = nullptr;
    top_.line = LineAt(top_.number);
    top_.number = buffer->GetLineNumber(top_.line);
    caret_.line = LineAt(caret_.number);
    caret_.number = buffer->GetLineNumber(caret_.line);
    for (Mark* mark : marks) {
        if (mark->number) {
            mark->line = LineAt(mark->number);
            mark->number = buffer->GetLineNumber(mark->line);
        }
    }
}

// The line of a number (limited to the document), walked to from the
// nearest line whose record the view trusts, or found through the buffer's
// line index when all of those are far.
SECEditLine* SECEditView::LineAt(int number) {
    SECEditBuffer* buffer = Buffer();
    // An empty buffer (lineCount 0) still clamps to 1; number 0 becomes 1.
    number = std::clamp(number, 1, std::max(buffer->lineCount, 1));
    SECEditLine* line = buffer->head;
    int at = 1;
    if (linesStamp_ == buffer->freedLineCount) {
        for (SECEditLine* known : {top_.line, caret_.line}) {
            const int knownNumber = known ? buffer->GetLineNumber(known) : 0;
            if (known && std::abs(knownNumber - number) < std::abs(at - number)) {
                line = known;
                at = knownNumber;
            }
        }
    }
    // Beyond the landmark spacing the buffer's index is cheaper than walking record by record.
    if (std::abs(at - number) > SECEditLandmarkSpacing)
        return buffer->GetLine(number);
    // Each walk stops at the list's ends, so a short list yields its last or first line.
    for (; at < number && line->next; ++at)
        line = line->next;
    for (; at > number && line->prev; --at)
        line = line->prev;
    return line;
}

void SECEditView::SetCaret(SECEditLine* line, int column) {
    caret_ = {line, Buffer()->GetLineNumber(line)};
    caretColumn_ = column;
}

void SECEditView::SetTop(SECEditLine* line) {
    // An unchanged top needs no repaint.
    if (line == top_.line)
        return;
    top_ = {line, Buffer()->GetLineNumber(line)};
    UpdateAll();
}

// --- Change hints ---

void SECEditView::NotifyViews(int, int) {}

void SECEditView::OnUpdate(SECEditView* sender, int hint, int) {
    SECEditBuffer* buffer = Buffer();
    // The sending view has already updated itself.
    if (!buffer || sender == this)
        return;
    SyncLines();
    // The lines are synced even for a scroll hint; only the repaint is skipped.
    if (hint == SECEditHintScrolled)
        return;  // no panes share this view's scroll position
    // The scroll range is rebuilt only when the line count changed since it was last set.
    if (rangeLineCount_ != buffer->lineCount)
        UpdateScrollRange();
    UpdateScrollPos();
    UpdateCaretPoint();
    UpdateAll();
}

// --- Messages ---

void SECEditView::Report(int result) {
    // 0 means success; a non-interactive view shows nothing.
    if (result && interactive_)
        ShowMessage(result);
}

void SECEditView::ShowMessage(int id) {
    ReportError(id, std::string());
}

// --- Focus ---

void SECEditView::MarkFocusView() {
    SECEditBuffer* buffer = Buffer();
    if (!buffer)
        return;
    void* previous = buffer->focusView;
    buffer->focusView = this;
    // previous may name a destroyed view, so it is cast only when still in LiveViews; the repaint
    // hides its selection now that this view has focus.
    if (previous && previous != this && LiveViews().count(previous))
        static_cast<SECEditView*>(previous)->UpdateAll();  // its selection goes out of sight
}

void SECEditView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    MarkFocusView();
    // The caret bar shows only when there is no selection.
    ShowCaret(!hasSelection());
    UpdateAll();
}

void SECEditView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    ShowCaret(false);
    UpdateAll();
}

// --- Commands ---

const CommandMap<SECEditView>& SECEditView::commandMap() {
    using V = SECEditView;
    using namespace edit_cmd;
    // Built once on first use; C++ makes the static's initialisation run once even with several
    // threads.
    static const CommandMap<SECEditView> map = [] {
        CommandMap<SECEditView> m;
        // Movement entries drop the selection before moving; Extension entries move the same way
        // but grow the selection from its anchor. A second member, where given, sets the command's
        // enabled state.
        m.on(Down, &V::Movement<&V::MoveDown>)
            .on(Up, &V::Movement<&V::MoveUp>)
            .on(Left, &V::Movement<&V::MoveLeft>)
            .on(Right, &V::Movement<&V::MoveRight>)
            .on(PageUp, &V::Movement<&V::MovePageUp>)
            .on(PageDown, &V::Movement<&V::MovePageDown>)
            .on(Home, &V::Movement<&V::MoveHome>)
            .on(End, &V::Movement<&V::MoveEnd>)
            .on(TopOfFile, &V::Movement<&V::MoveTop>)
            .on(BottomOfFile, &V::Movement<&V::MoveBottom>)
            .on(WordLeft, &V::Movement<&V::MoveWordLeft>)
            .on(WordRight, &V::Movement<&V::MoveWordRight>)
            .on(SelectUp, &V::Extension<&V::MoveUp>)
            .on(SelectLeft, &V::Extension<&V::MoveLeft>)
            .on(SelectDown, &V::Extension<&V::MoveDown>)
            .on(SelectEnd, &V::Extension<&V::MoveEnd>)
            .on(SelectHome, &V::Extension<&V::MoveHome>)
            .on(SelectPageDown, &V::Extension<&V::MovePageDown>)
            .on(SelectWordLeft, &V::Extension<&V::MoveWordLeft>)
            .on(SelectPageUp, &V::Extension<&V::MovePageUp>)
            .on(SelectRight, &V::Extension<&V::MoveRight>)
            .on(SelectWordRight, &V::Extension<&V::MoveWordRight>)
            .on(SelectBottom, &V::Extension<&V::MoveBottom>)
            .on(SelectTop, &V::Extension<&V::MoveTop>)
            .on(SelectAll, &V::OnSelectAll)
            .on(Copy, &V::OnCopy, &V::OnUpdateCopy)
            .on(Cut, &V::OnCut, &V::OnUpdateCut)
            .on(Paste, &V::OnPaste, &V::OnUpdatePaste)
            .on(Backspace, &V::OnBackspace)
            .on(Erase, &V::OnErase)
            .on(Tab, &V::OnTab)
            .on(BackTab, &V::OnBackTab)
            .on(Undo, &V::OnUndo, &V::OnUpdateUndo)
            .on(Redo, &V::OnRedo, &V::OnUpdateRedo)
            .on(ToggleInsert, &V::OnToggleInsert, &V::OnUpdateToggleInsert)
            .on(ToggleBookmark, &V::OnToggleBookmark)
            .on(NextBookmark, &V::OnNextBookmark, &V::OnUpdateBookmarkMoves)
            .on(PrevBookmark, &V::OnPrevBookmark, &V::OnUpdateBookmarkMoves)
            .on(ClearBookmarks, &V::OnClearBookmarks, &V::OnUpdateBookmarkMoves)
            .on(Merge, &V::OnMerge)
            .on(Find, &V::OnFind)
            .on(Replace, &V::OnReplace)
            .on(FindNext, &V::OnFindNext, &V::OnUpdateFindNext);
        return m;
    }();
    return map;
}

bool SECEditView::executeCommand(int id) {
    if (!Buffer())
        return false;
    // Commands use the line records, so they are made valid before any command runs.
    SyncLines();
    return commandMap().execute(*this, id);
}

bool SECEditView::updateCommand(CmdUI& ui) {
    // False for ids outside the table; known commands are disabled while there is no buffer.
    if (!commandMap().update(*this, ui))
        return false;
    if (!Buffer())
        ui.enable(false);
    return true;
}

CommandRouter& SECEditView::Router() {
    // Made only when no router was set, routing along this view and then its documentTarget.
    if (!router_ && !ownRouter_) {
        ownRouter_ = new CommandRouter(
            [this] { return std::vector<CommandTarget*>{this, documentTarget()}; }, this);
    }
    // A router set later through setCommandRouter takes precedence over the one made here.
    return router_ ? *router_ : *ownRouter_;
}

void SECEditView::RouteCommand(int id) {
    Router().execute(id);
}

void SECEditView::keyPressEvent(QKeyEvent* event) {
    // A key outside the command table is typed as text; whether the event counts as accepted
    // depends on TypeKeyText.
    const int id = SECEditViewCommandOfKey(event->keyCombination());
    if (!id) {
        event->setAccepted(TypeKeyText(event));
        return;
    }
    RouteCommand(id);
    event->accept();
}

bool SECEditView::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event uses Tab and Shift+Tab to move focus, so they are sent straight to
        // keyPressEvent and reported as handled.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}
