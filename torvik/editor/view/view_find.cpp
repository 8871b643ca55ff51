// view_find.cpp - SECEditView's find and replace: the Find and Replace
// commands with their modeless dialogs, the actions of the dialogs' buttons
// (Find Next with wrap-around and the end of a run, Mark All, Replace,
// Replace All), Find Next (F3) without a dialog, and keeping a found text
// clear of the Replace dialog.
//
// A run of a dialog starts with its first successful search and ends when a
// dialog closes, after Mark All and Replace All, and when a search finds
// nothing more ("Finished searching"). searchActive_ and firstFoundText_
// track it for the whole process.
//
// Choices made here: the Replace button in regular-expression mode inserts
// the template's expansion for the selected match, as Replace All does; after
// a Replace in a backward search the caret stands before the inserted text,
// so the next search neither skips text before it nor finds the replacement
// itself; "Match Whole Word Only" works and is kept as "Whole word"; search
// and replacement texts longer than 16384 bytes are refused with a message.
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstring>

#include "ansi_text.h"
#include "edit_finder.h"
#include "edit_search_history.h"
#include "edit_view.h"
#include "find_dialog.h"

namespace {

constexpr char kWholeWordKey[] = "Whole word";

bool SamePlace(SECEditPos a, SECEditPos b) {
    return a.line == b.line && a.offset == b.offset;
}

// The last search string ("Find1"), empty when there is none.
std::string LastSearchString(SECEditProfile& profile) {
    const std::vector<std::string> history = SECEditReadHistory(profile, SECEditFindKey);
    return history.empty() ? std::string() : history.front();
}

// The wait cursor for the life of a long command.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

SECEditFindDialog* SECEditView::findDialog() const {
    return findDialog_;
}

SECEditPos SECEditView::CaretPosition() const {
    return {caret_.line, Buffer()->ColumnToOffset(caret_.line, caretColumn_)};
}

// --- Opening the dialogs ---

void SECEditView::OnFind() {
    OpenFindDialog(false);
}

void SECEditView::OnReplace() {
    OpenFindDialog(true);
}

bool SECEditView::GetSearchDefault(std::string& text) {
    SECEditBuffer* buffer = Buffer();
    text.clear();
    if (!buffer)
        return false;
    SyncLines();
    if (hasSelection() && selStart_.number == selEnd_.number) {
        const int left = std::min(selStart_.column, selEnd_.column);
        const int right = std::max(selStart_.column, selEnd_.column);
        const SECEditPos end{selEnd_.line, buffer->ColumnToOffset(selEnd_.line, right)};
        if (end.offset < SECEditMaxLineLength) {
            text = buffer->GetText({selStart_.line, buffer->ColumnToOffset(selStart_.line, left)},
                                   end);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
                text.pop_back();
            return !text.empty();
        }
    }
    const SECEditLine* line = caret_.line;
    const int end = line->text ? buffer->TextEnd(line) : 0;
    const int offset = buffer->ColumnToOffset(line, caretColumn_);
    auto isWord = [buffer](char c) {
        return buffer->IsWordChar(static_cast<unsigned char>(c)) || c == '_';
    };
    if (offset >= end || !isWord(line->text[offset]))
        return false;
    int from = offset;
    while (from > 0 && isWord(line->text[from - 1]))
        --from;
    int to = offset;
    while (to < end && isWord(line->text[to]))
        ++to;
    text.assign(line->text + from, to - from);
    return true;
}

void SECEditView::InitFindDialog(SECEditFindDialog& dialog) {
    SECEditProfile& profile = Buffer()->Profile();
    const SECEditFindOptions options = SECEditFindOptions::Load(profile);
    SECEditFindData data;
    GetSearchDefault(data.findWhat);
    data.regex = options.regex;
    data.matchCase = options.matchCase;
    data.forward = options.forward;
    data.wrap = options.wrap;
    data.wholeWord = profile.GetProfileInt(SECEditFindSection, kWholeWordKey, 0);
    dialog.setData(data, SECEditReadHistory(profile, SECEditFindKey),
                   SECEditReadHistory(profile, SECEditReplaceKey));
}

// One dialog per view: the command gives its own open dialog the focus and
// does nothing while the other one is open.
void SECEditView::OpenFindDialog(bool replace) {
    if (!Buffer())
        return;
    if (findDialog_) {
        if (findDialog_->isReplace() == replace) {
            findDialog_->raise();
            findDialog_->activateWindow();
            findDialog_->focusFindWhat();
        }
        return;
    }
    // The dialog works on this view: its found texts show here, also when
    // the view never had the focus (a command from the menu).
    MarkFocusView();
    auto* dialog = new SECEditFindDialog(replace, this);
    findDialog_ = dialog;
    InitFindDialog(*dialog);
    connect(dialog, &SECEditFindDialog::action, this, &SECEditView::OnFindAction);
    connect(dialog, &SECEditFindDialog::helpRequested, this, [this] { ShowSearchHelp(); });
    dialog->show();
    PlaceFindDialog(*dialog);
    dialog->raise();
    dialog->activateWindow();
    dialog->focusFindWhat();
}

// The dialog keeps its size (it is placed once shown, when its layout has
// given it its size) and is centred over the main window; it goes to
// the main window's top edge, or down to just above its bottom edge when the
// caret row lies in the window's upper half, so it starts clear of the caret.
void SECEditView::PlaceFindDialog(SECEditFindDialog& dialog) {
    const QRect frame = window()->frameGeometry();
    // The dialog's frame is taken to be as thick as the main window's.
    const QSize size = dialog.size() + (frame.size() - window()->size());
    const int caretY =
        viewport()->mapToGlobal(QPoint(0, (caret_.number - top_.number) * lineHeight_)).y();
    int y = frame.top();
    if (caretY + lineHeight_ / 2 < frame.center().y()) {
        y = frame.bottom() + 1 - size.height();
        if (const QScreen* screen = window()->screen())
            y = std::min(y, screen->availableGeometry().bottom() + 1 - size.height());
        y = std::max(y, frame.top());
    }
    dialog.move(frame.center().x() - size.width() / 2, y);
}

void SECEditView::CloseFindDialog() {
    if (!findDialog_)
        return;
    findDialog_->close();
    window()->activateWindow();
    setFocus();
}

// The dialog has gone: its run ends.
void SECEditView::EndSearchRun() {
    findDialog_ = nullptr;
    searchActive_ = 0;
    firstFoundText_.clear();
    lastFoundText_.clear();
}

// --- The dialogs' actions ---

bool SECEditView::ReadDialog(SECEditFindData& data) {
    data = findDialog_->data();
    if (data.findWhat.size() <= static_cast<size_t>(SECEditSearchMaxPattern) &&
        data.replaceWith.size() <= static_cast<size_t>(SECEditSearchMaxPattern))
        return true;
    ReportError(SECEditMsgSearchTooLong, std::string());
    if (findDialog_)
        findDialog_->focusFindWhat();
    return false;
}

void SECEditView::SaveFindSettings(const SECEditFindData& data) {
    SECEditProfile& profile = Buffer()->Profile();
    SECEditFindOptions options;
    options.regex = data.regex;
    options.matchCase = data.matchCase;
    options.forward = data.forward;
    options.wrap = data.wrap;
    options.Save(profile);
    profile.WriteProfileInt(SECEditFindSection, kWholeWordKey, data.wholeWord);
    SECEditPushHistory(profile, SECEditFindKey, data.findWhat);
    if (findDialog_->isReplace())
        SECEditPushReplaceHistory(profile, data.replaceWith);
    findDialog_->setHistories(SECEditReadHistory(profile, SECEditFindKey),
                              SECEditReadHistory(profile, SECEditReplaceKey));
}

void SECEditView::OnFindAction(int action) {
    if (action == SECEditFindDialog::Closing) {
        EndSearchRun();
        return;
    }
    if (!Buffer() || !findDialog_)
        return;
    SyncLines();
    SECEditFindData data;
    if (!ReadDialog(data))
        return;
    SaveFindSettings(data);
    SECEditFindOptions options;
    options.regex = data.regex;
    options.matchCase = data.matchCase;
    options.forward = data.forward;
    const std::string replacement =
        data.replaceWith == SECEditEmptyReplacement ? std::string() : data.replaceWith;
    SECEditFinder finder(*Buffer(), data.findWhat, replacement, options.SearchFlags(),
                         data.wholeWord != 0);
    wrapSearch_ = data.wrap;
    switch (action) {
        case SECEditFindDialog::MarkAll:
            MarkAllFromDialog(finder);
            break;
        case SECEditFindDialog::Replace:
            ReplaceFromDialog(finder);
            break;
        case SECEditFindDialog::ReplaceAll:
            ReplaceAllFromDialog(finder);
            break;
        default:
            FindFromDialog(finder);
            break;
    }
}

// Where a search starts when a selection exists: the caret goes to the
// selection's end (forward) or start (backward); the selection goes unless
// asked to stay. Returns the selection's start (the caret without one).
SECEditPos SECEditView::StartFromSelection(bool forward, bool keepSelection) {
    if (!hasSelection())
        return CaretPosition();
    const SECEditPos start = PositionOf(selStart_);
    const SECEditPos end = PositionOf(selEnd_);
    if (!keepSelection)
        ClearSelection(true);
    const SECEditPos at = forward ? end : start;
    SetCaret(at.line, Buffer()->OffsetToColumn(at.line, at.offset));
    return start;
}

// Find Next from a dialog. During a run the found text stays selected while
// the search goes on; when the wrapped pass comes back to the text found
// last, that was the only match and the run is finished.
void SECEditView::FindFromDialog(SECEditFinder& finder) {
    const SECEditPos origin = StartFromSelection(finder.Forward(), searchActive_ != 0);
    SECEditPos pos = CaretPosition();
    bool wrapped = false;
    if (!finder.FindWrapping(pos, wrapSearch_ != 0, &wrapped)) {
        NotFoundInDialog(finder);
        return;
    }
    if (wrapped && searchActive_ && SamePlace(pos, origin)) {
        ReportError(SECEditMsgFinishedSearch, firstFoundText_);
        CloseFindDialog();
        return;
    }
    firstFoundText_ = finder.Pattern();
    FoundInDialog(pos, finder.MatchLength());
}

void SECEditView::NotFoundInDialog(const SECEditFinder& finder) {
    if (finder.Outcome() == SECEditSearchOutcome::TooComplex) {
        ReportError(SECEditMsgTooComplex, finder.Pattern());
    } else if (searchActive_) {
        ReportError(SECEditMsgFinishedSearch, finder.Pattern());
        CloseFindDialog();
        return;
    } else {
        ReportError(SECEditMsgNotFound, finder.Pattern());
    }
    if (!findDialog_)
        return;
    findDialog_->focusFindWhat();
    findDialog_->enableReplace(false);
}

// A found text is selected; the Find dialog has done its work and closes,
// the Replace dialog stays for the next step of the run.
void SECEditView::FoundInDialog(SECEditPos found, int length) {
    const bool replace = findDialog_->isReplace();
    findDialog_->enableReplace(true);
    searchActive_ = 1;
    if (replace)
        dialogRect_ = findDialog_->frameGeometry();
    SelectFound(found, length, true);
    lastFoundText_ = SelectionText();
    if (!replace) {
        CloseFindDialog();
        searchActive_ = 0;
    }
}

// Every line holding a match gets a bookmark; the caret then goes to the
// first bookmark below the document's first line (that line itself when it
// holds the only one).
void SECEditView::MarkAllFromDialog(SECEditFinder& finder) {
    StartFromSelection(finder.Forward(), searchActive_ != 0);
    CloseFindDialog();
    searchActive_ = 0;
    finder.MarkAll();
    if (finder.Outcome() == SECEditSearchOutcome::TooComplex)
        ReportError(SECEditMsgTooComplex, finder.Pattern());
    if (Buffer()->bookmarkCount == 0)
        return;
    GoToFirstBookmark();
}

void SECEditView::GoToFirstBookmark() {
    if (selecting_)
        ClearSelection(true);
    if (caret_.number != 1 || caretColumn_ != 0) {
        SetCaret(Buffer()->head, 0);
        top_ = caret_;
        leftColumn_ = 0;
    }
    OnNextBookmark();
    UpdateAll();
}

// Replaces the found text at the selection with text (an empty match has
// nothing to delete); false when the buffer refused, its message shown.
bool SECEditView::ReplaceSelectionText(const std::string& text) {
    if (SelectionIsEmpty())
        ClearSelection(true);
    const int result = ReplaceSelection(text);
    Report(result);
    return result == 0;
}

// Replace: only the text the last search selected is replaced; anything
// else makes the button act as Find Next.
void SECEditView::ReplaceFromDialog(SECEditFinder& finder) {
    if (!hasSelection() || SelectionText() != lastFoundText_) {
        FindFromDialog(finder);
        return;
    }
    SECEditBuffer& buffer = *Buffer();
    const SECEditPos start = PositionOf(selStart_);
    std::string text = finder.Template();
    if (finder.Flags() & SECEditSearchRegex) {
        SECEditFinder here(buffer, finder.Pattern(), finder.Template(),
                           finder.Flags() | SECEditSearchForward, finder.WholeWord());
        SECEditPos at = start;
        if (here.Find(at) && SamePlace(at, start))
            text = here.Replacement();
    }
    const int width = TextEndColumn(selStart_.line);
    if (width + static_cast<int>(text.size()) < SECEditMaxLineLength) {
        if (!ReplaceSelectionText(text))
            return;
        if (!finder.Forward())
            SetCaret(start.line, buffer.OffsetToColumn(start.line, start.offset));
    }
    if (!findDialog_)
        return;
    findDialog_->enableReplace(true);
    findDialog_->focusReplaceButton();
    searchActive_ = 1;
    FindFromDialog(finder);
}

void SECEditView::ClearLineMarks() {
    for (SECEditLine* line = Buffer()->head; line; line = line->next)
        line->flags &= ~(SECEditLineSelectionStart | SECEditLineSelectionEnd);
}

// Replace All runs over the whole document from its start; the caret ends
// after the last replacement, or returns where it was when none was made.
void SECEditView::ReplaceAllFromDialog(SECEditFinder& finder) {
    WaitCursor wait;
    const int number = caret_.number;
    const int column = caretColumn_;
    if (selecting_)
        ClearSelection(true);
    const SECEditFinder::ReplaceResult result = finder.ReplaceAll();
    SyncLines();
    if (result.count == 0) {
        GoTo(number, column);
        if (result.error)
            Report(result.error);
        else
            ReportError(finder.Outcome() == SECEditSearchOutcome::TooComplex
                            ? SECEditMsgTooComplex
                            : SECEditMsgNotFound,
                        finder.Pattern());
        return;
    }
    ClearLineMarks();
    CloseFindDialog();
    SetCaret(result.end.line, Buffer()->OffsetToColumn(result.end.line, result.end.offset));
    ShowCaret(hasFocus());
    AfterEdit(SECEditHintTextChanged, 1);
    Report(result.error);
    searchActive_ = 0;
}

// --- Find Next (F3) ---

void SECEditView::OnFindNext() {
    foundFlag_ = 0;
    if (findDialog_ && !findDialog_->isReplace()) {
        OpenFindDialog(false);  // gives it the focus
        return;
    }
    SECEditProfile& profile = Buffer()->Profile();
    const std::string pattern = LastSearchString(profile);
    if (pattern.empty()) {
        OpenFindDialog(findDialog_ != nullptr);  // the open Replace dialog, or Find
        return;
    }
    const SECEditFindOptions options = SECEditFindOptions::Load(profile);
    wrapSearch_ = options.wrap;
    SECEditFinder finder(*Buffer(), pattern, std::string(), options.SearchFlags(),
                         profile.GetProfileInt(SECEditFindSection, kWholeWordKey, 0) != 0);
    StartFromSelection(finder.Forward(), false);
    MarkFocusView();
    SECEditPos pos = CaretPosition();
    if (finder.FindWrapping(pos, wrapSearch_ != 0)) {
        SelectFound(pos, finder.MatchLength(), true);
        foundFlag_ = 1;
        return;
    }
    ReportError(finder.Outcome() == SECEditSearchOutcome::TooComplex ? SECEditMsgTooComplex
                                                                       : SECEditMsgNotFound,
                pattern);
}

void SECEditView::OnUpdateFindNext(CmdUI& ui) {
    SECEditBuffer* buffer = Buffer();
    ui.enable(buffer && !LastSearchString(buffer->Profile()).empty());
}

// --- Messages and the dialog's rectangle ---

void SECEditView::ReportError(int id, const std::string& argument) {
    if (!interactive_)
        return;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    AnsiToQString(SECEditFormatMessage(id, argument)), QMessageBox::Ok, this);
    box.exec();
}

// After a find from the Replace dialog, the caret row is kept from lying
// under the dialog: the view scrolls so that the row stands above it (when
// more rows fit there) or below it. The rectangle serves once.
void SECEditView::AvoidDialogRect() {
    if (dialogRect_.isNull() || !lineHeight_)
        return;
    const QRect dialog = dialogRect_;
    dialogRect_ = QRect();
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    const QRect area(origin, viewport()->size());
    const int rowTop = origin.y() + (caret_.number - top_.number) * lineHeight_;
    if (!dialog.intersects(area) || rowTop + lineHeight_ <= dialog.top() ||
        rowTop > dialog.bottom())
        return;
    const int rowsAbove = std::max(dialog.top() - origin.y(), 0) / lineHeight_;
    const int rowsBelow = std::max(area.bottom() - dialog.bottom(), 0) / lineHeight_;
    if (rowsBelow < rowsAbove) {
        top_ = caret_;
        return;
    }
    const int row = (dialog.bottom() + 1 - origin.y() + lineHeight_ - 1) / lineHeight_;
    const int number = std::max(caret_.number - row, 1);
    top_ = {LineAt(number), number};
}
