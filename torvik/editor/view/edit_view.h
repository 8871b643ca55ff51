// edit_view.h - SECEditView, the editor window over one SECEditBuffer: a
// fixed-pitch display of the text with its bookmark gutter and colouring,
// one caret and at most one selection (stream or column block), the
// movement and selection commands 45000-45034, Copy/Cut/Paste with the
// column-block clipboard text, mouse selection with auto-scroll, text drag
// and drop, and the scroll bars.
//
// The buffer belongs to the document; a derived view (the application's)
// hands it over through GetEditBuffer. Several views may show one buffer.
// A view that changes the buffer calls NotifyViews, which the derived view
// forwards to its document; the document calls OnUpdate on each other view.
//
// Lines are referred to by number; the view also keeps the records of the
// lines it uses (top, caret, selection ends) to walk from and to follow when
// lines are inserted above them. It trusts those records only while the
// buffer has freed no line since it took them (SECEditBuffer::
// freedLineCount); otherwise it finds its lines again by number. So a view
// never touches a line that another view or an undo removed, even when
// nobody told it.
//
// The buffer's focusView is the view of that buffer that last had the
// keyboard focus; only it shows its selection. Only SECEditViews set it.
//
// The implementation is split by concern (see README.md in this folder).
#pragma once

#include <QAbstractScrollArea>
#include <QBrush>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "command_target.h"
#include "edit_buffer.h"

class CommandRouter;
class SECEditFinder;
class SECEditFindDialog;
struct SECEditFindData;
class QMimeData;
class QPainter;

// Hints of NotifyViews and OnUpdate.
enum SECEditViewHint : int {
    SECEditHintTextChanged = 0,                     // repaint, find the lines again
    SECEditHintLinesRemoved = SECEditHintDeleteLine,  // 22590: lines were removed
    SECEditHintScrolled = 49054,                    // caret or scroll position moved
};

class SECEditView : public QAbstractScrollArea, public ViewTarget {
    Q_OBJECT
  public:
    explicit SECEditView(QWidget* parent = nullptr);
    ~SECEditView() override;

    // The buffer shown; null in this class (a derived view returns its
    // document's). Without one the view shows nothing and its commands do
    // nothing.
    virtual SECEditBuffer* GetEditBuffer();

    // Initialisation of the view: caret and top at line 1, column 0, no
    // selection; font and metrics from the buffer's font settings; the
    // buffer's bookmark count recounted; scroll ranges set. Run once the
    // buffer holds its text, and again after its font settings changed.
    void OnInitialUpdate();

    // Tells the document's other views about a change made through this
    // view: hint 0 text changed, 22590 lines removed (lineNumber: the first
    // changed line), 49054 caret or scroll position moved. No-op here.
    virtual void NotifyViews(int hint, int lineNumber);
    // A change made through another view (sender, may be null) or by the
    // document itself: the view finds its lines again and repaints.
    void OnUpdate(SECEditView* sender, int hint, int lineNumber);

    // Shows an engine message (22575-22590). Called only while the view is
    // interactive. Default: ReportError without an argument.
    virtual void ShowMessage(int id);

    // --- Command routing (ViewTarget) ---
    CommandTarget* documentTarget() override { return nullptr; }
    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;
    // The view's keys (its accelerator table) and its context menu run their
    // commands through this router; without one, along the view and its
    // documentTarget.
    void setCommandRouter(CommandRouter* router) { router_ = router; }

    // --- Caret and selection ---
    int caretNumber() const { return caret_.number; }  // 1-based line number
    int caretColumn() const { return caretColumn_; }   // display column, tabs expanded
    int leftColumn() const { return leftColumn_; }     // first visible display column
    int topNumber() const { return top_.number; }      // line number of the first row
    int selectionMode() const { return selectionMode_; }  // 1 stream, 2 column block
    // Both ends of the selection are set (an empty selection counts while
    // the mouse button that started it is held).
    bool hasSelection() const { return selStart_.number != 0 && selEnd_.number != 0; }
    // The selection: start not after end in line order (for a stream also
    // in column order on one line); a column block's columns are its corners.
    int selStartNumber() const { return selStart_.number; }
    int selStartColumn() const { return selStart_.column; }
    int selEndNumber() const { return selEnd_.number; }
    int selEndColumn() const { return selEnd_.column; }
    // While false, commands neither repaint nor show messages.
    bool interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }
    // While true, vertical moves keep the caret column beyond line ends.
    bool freeCaret() const { return freeCaret_; }
    void setFreeCaret(bool on) { freeCaret_ = on; }

    // --- Layout (pixels of the viewport) ---
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int textLeft() const { return textLeft_; }  // width of the bookmark gutter
    const QFont& editFont() const { return editFont_; }
    // Top left of the caret bar (x is -10 while the caret lies left of
    // leftColumn), and whether the bar exists (focus and no selection).
    QPoint caretPoint() const { return caretPoint_; }
    bool caretShown() const { return caretShown_; }
    int visibleRows() const;     // rows that fit the viewport entirely
    int visibleColumns() const;  // (viewport width div charWidth) - 1

    // --- Caret operations ---
    // The column the caret may take on the caret line: a column inside a
    // tab moves to the tab's start; unless freeCaret or a column selection,
    // it is limited to the end of the line's text.
    int ClampCaretColumn(int column);
    // Scrolls the caret into view and positions the caret bar.
    void PlaceCaret();
    // Moves the caret to a line number and display column (limited to the
    // document), removing any selection, and scrolls it into view.
    void GoTo(int lineNumber, int column);
    // Removes the selection; 22584 when there was none.
    int ClearSelection(bool redraw = true);
    // Selects length bytes from pos (a found text) as a stream, the caret at
    // its end; pos.line must be a line of the buffer.
    void SelectFound(SECEditPos pos, int length, bool redraw = true);
    // The selected display columns of a line whose display length is
    // lineLength: 1 with the start column and width, else 0.
    int GetSelectionColumns(const SECEditLine* line, int lineLength, int* start,
                            int* width) const;
    // The cell (line number, display column) under a point of the viewport.
    struct Cell {
        int number;
        int column;
    };
    Cell PointToPosition(QPoint point);

    // --- Text ---
    // The selection as clipboard text (single-byte, CR LF line ends): stream
    // text, or the column-block marker line and the block's rows.
    std::string SelectionText();
    // Deletes the selected text; the caret goes to the selection start.
    // 22584 without a selection.
    int DeleteSelection();
    // Inserts clipboard or dropped text at the caret: text starting with the
    // column-block marker as a block (the caret stays at its top left), other
    // text as stream text (the caret goes to its end).
    int InsertAtCaret(const std::string& text);

    // --- Editing (edit_view_typing.cpp, edit_view_delete.cpp) ---
    // One typed character (the character message): Escape removes the
    // selection, Enter starts a new line, printable bytes are inserted or
    // overwrite; other control bytes are ignored. Nothing on a read-only
    // document or while the mouse button is held.
    void OnChar(unsigned char c);
    // Replaces the selection (if any) by a one-line text at the caret, the
    // caret after it, as one undo step. 22578 when the line would become
    // too wide.
    virtual int ReplaceSelection(const std::string& text);
    // Splits the caret line at the caret and indents the new line like the
    // nearest line above with text (when the buffer's autoIndent is on).
    virtual int InsertNewLine(bool redraw = true, bool record = true);
    // Inserts a file's lines before the caret line as one undo step (the
    // Merge command, after the user chose the file).
    int MergeFile(const std::string& path);

    // --- Find and replace (view_find.cpp) ---
    // The view's open Find or Replace dialog, or null.
    SECEditFindDialog* findDialog() const;
    // Fills a new dialog from the profile and the search default.
    virtual void InitFindDialog(SECEditFindDialog& dialog);
    // The selected text when it lies on one line, else the word at the
    // caret; false when there is neither.
    virtual bool GetSearchDefault(std::string& text);
    // Shows a message with its argument (22586 with the search string, ...),
    // when the view is interactive. Default: a message box with the
    // exclamation icon and the engine's text.
    virtual void ReportError(int id, const std::string& argument);
    // The Help button of the dialogs; nothing here.
    virtual void ShowSearchHelp() {}
    // 1 after Find Next (F3) found something.
    int foundFlag() const { return foundFlag_; }
    // A dialog of the process has found something in its current run.
    static int searchActive() { return searchActive_; }

    // Clipboard text of a column block starts with this line.
    static constexpr char kColumnBlockMarker[] = "*SECEdit Column Block*";

  signals:
    // The caret or the selection moved (the status pane follows it).
    void caretMoved();

  protected:
    // This class's command table. A derived view's table inherits it
    // (CommandMap::inherit) and may replace entries.
    static const CommandMap<SECEditView>& commandMap();

    // The foreground of the gutter's checkerboard.
    virtual QColor GetGutterColor() const;
    // The marks of one line in its gutter cell; default: the bookmark.
    virtual void DrawGutter(QPainter& painter, const QRect& rowRect, const SECEditLine* line);

    // Runs a drag of the selection; returns the action the drop target
    // took. Tests replace it to drop on a view without a drag loop.
    virtual Qt::DropAction ExecDrag(QMimeData* data);

    // Qt events (the viewport's arrive here through QAbstractScrollArea).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab and Shift+Tab are editing keys here, not focus moves.
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // A line the view uses: its number and its record (see SyncLines).
    struct LineRef {
        SECEditLine* line = nullptr;
        int number = 1;
    };
    // A selection end or anchor: a line (number 0 = unset) and a column.
    struct Mark {
        SECEditLine* line = nullptr;
        int number = 0;
        int column = 0;
    };
    // Buffers of one painted row, kept between paints.
    struct RowScratch {
        std::string bytes;  // the row, tabs expanded
        QString text;       // the same as displayed characters
        std::vector<uint8_t> attrs;
        std::vector<SECEditKeywordRun> keywords;
        std::vector<uint32_t> colors;
    };

    // edit_view.cpp
    SECEditBuffer* Buffer() { return GetEditBuffer(); }
    const SECEditBuffer* Buffer() const { return const_cast<SECEditView*>(this)->GetEditBuffer(); }
    void SyncLines();
    SECEditLine* LineAt(int number);
    void SetCaret(SECEditLine* line, int column);
    void SetTop(SECEditLine* line);
    void Report(int result);
    CommandRouter& Router();
    void RouteCommand(int id);
    void MarkFocusView();

    // edit_view_paint.cpp
    void CreateFont();
    void PaintRow(QPainter& painter, int y, SECEditLine* line);
    void DrawRuns(QPainter& painter, int y, int from, int to);
    void PaintCaret(QPainter& painter);
    void UpdateRows(int fromNumber, int toNumber);
    void UpdateAll();
    void UpdateCaretPoint();
    void ShowCaret(bool on);
    void BlinkCaret();
    QRect CaretRect(QPoint point) const;

    // edit_view_caret.cpp
    void MoveDown();
    void MoveUp();
    void MoveLeft();
    void MoveRight();
    void MovePageUp();
    void MovePageDown();
    void MoveHome();
    void MoveEnd();
    void MoveTop();
    void MoveBottom();
    void MoveWordLeft();
    void MoveWordRight();
    void MoveToPreviousLineEnd();
    template <void (SECEditView::*Move)()>
    void Movement();
    void BeginMove();
    void FinishMove();
    void ScrollLineForCaret();
    int ClampColumn(const SECEditLine* line, int column) const;
    int TextEndColumn(const SECEditLine* line) const;
    bool IsWordByte(char c) const;

    // edit_view_select.cpp
    template <void (SECEditView::*Move)()>
    void Extension();
    void OnSelectAll();
    void StartSelection();
    void SetSelectionToCaret();
    void SetSelection(Mark start, Mark end);
    void RepaintSelectionChange(const Mark& oldStart, const Mark& oldEnd);
    Mark CaretMark() const;
    SECEditPos PositionOf(const Mark& mark) const;
    bool InSelection(Cell cell) const;
    bool SelectionIsEmpty() const;
    void SelectWordAtCaret();
    void SelectCaretLine();
    int InsertStreamText(const std::string& text);
    int InsertBlockText(const std::string& text);
    void AfterEdit(int hint, int firstNumber);
    std::pair<SECEditPos, SECEditPos> BlockCorners() const;

    // edit_view_clipboard.cpp
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUpdateCopy(CmdUI& ui);
    void OnUpdateCut(CmdUI& ui);
    void OnUpdatePaste(CmdUI& ui);

    // edit_view_typing.cpp
    int TypeChar(char c);
    void RepaintAfterTyping(char c, int number);
    void AutoIndent(bool record);
    void OnToggleInsert();
    void OnUpdateToggleInsert(CmdUI& ui);
    void CutForNewLine();
    bool TypeKeyText(QKeyEvent* event);
    static bool PrimaryButtonHeld();

    // edit_view_delete.cpp
    void OnBackspace();
    void OnErase();
    bool DeleteKeySettled();
    int JoinWithNext(SECEditLine* line);

    // edit_view_tabs.cpp
    void OnTab();
    void OnBackTab();
    int IndentSelection(bool indent);
    int IndentLine(SECEditLine* line, bool indent);

    // edit_view_undo.cpp
    void OnUndo();
    void OnRedo();
    void OnUpdateUndo(CmdUI& ui);
    void OnUpdateRedo(CmdUI& ui);
    void AfterUndoOrRedo(int lineNumber, int column);

    // edit_view_bookmarks.cpp
    void OnToggleBookmark();
    void OnNextBookmark();
    void OnPrevBookmark();
    void OnClearBookmarks();
    void VisitBookmark(bool forward);
    void OnUpdateBookmarkMoves(CmdUI& ui);
    void GoToBookmark(SECEditLine* line);

    // edit_view_merge.cpp
    void OnMerge();

    // edit_view_mouse.cpp
    void PressAt(QPoint point, Qt::KeyboardModifiers modifiers);
    void TrackMouse(QPoint point);
    void OnAutoScroll();
    void UpdateCursorShape(QPoint point);
    bool InMargin(QPoint point) const;
    Cell HitCell(QPoint point, bool tracking) const;
    void ShowContextMenu(QPoint globalPoint);

    // edit_view_drag.cpp
    void StartDrag();
    bool AcceptsDrop(const QMimeData* data);
    void ShowDropCaret(QPoint point);
    int DropText(const std::string& text, Cell at, bool move);
    Cell AfterRemovingSelection(Cell at) const;

    // view_find.cpp
    void OnFind();
    void OnReplace();
    void OnFindNext();
    void OnUpdateFindNext(CmdUI& ui);
    void OpenFindDialog(bool replace);
    void PlaceFindDialog(SECEditFindDialog& dialog);
    void OnFindAction(int action);
    bool ReadDialog(SECEditFindData& data);
    void SaveFindSettings(const SECEditFindData& data);
    void FindFromDialog(SECEditFinder& finder);
    void NotFoundInDialog(const SECEditFinder& finder);
    void FoundInDialog(SECEditPos found, int length);
    void MarkAllFromDialog(SECEditFinder& finder);
    void ReplaceFromDialog(SECEditFinder& finder);
    void ReplaceAllFromDialog(SECEditFinder& finder);
    bool ReplaceSelectionText(const std::string& text);
    void CloseFindDialog();
    void EndSearchRun();
    void AvoidDialogRect();
    void GoToFirstBookmark();
    void ClearLineMarks();
    SECEditPos CaretPosition() const;
    SECEditPos StartFromSelection(bool forward, bool keepSelection);

    // edit_view_scroll.cpp
    void UpdateScrollRange();
    void UpdateScrollPos();
    int ScrollScale() const;
    void ScrollRows(int rows);
    void ScrollToNumber(int number);
    void ScrollColumns(int leftColumn);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);

    // Caret and top line.
    LineRef top_;
    LineRef caret_;
    int caretColumn_ = 0;
    int leftColumn_ = 0;
    uint64_t linesStamp_ = 0;  // the buffer's freedLineCount when the records were taken
    int rangeLineCount_ = 0;   // line count the vertical scroll range was set for

    // Selection.
    int selectionMode_ = 1;
    bool selecting_ = false;  // a selection exists (also an empty one)
    Mark anchor_;
    Mark selStart_;
    Mark selEnd_;

    // Layout and painting.
    QFont editFont_;
    int charWidth_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    int textLeft_ = 0;
    QBrush gutterBrush_;
    QChar displayChars_[256];  // what each byte shows as in editFont_
    RowScratch scratch_;
    bool interactive_ = true;
    bool freeCaret_ = false;

    // Caret bar.
    QPoint caretPoint_{-10, 0};
    bool caretShown_ = false;
    bool caretOn_ = false;  // blink phase
    QTimer blinkTimer_;

    // Mouse.
    bool mouseCaptured_ = false;
    bool dragPending_ = false;  // pressed inside the selection: a move starts a drag
    QPoint pressPoint_;
    QPoint lastMousePoint_;
    bool skipNextTick_ = false;
    QTimer scrollTimer_;
    int wheelRemainder_ = 0;

    // A drag over this view shows a caret at the drop cell.
    bool dropCaret_ = false;
    QPoint dropPoint_;
    // The view a drag of this process started from, and whether an editor
    // view took its drop (then the source has nothing left to delete).
    static inline SECEditView* dragSource_ = nullptr;
    static inline bool dropTaken_ = false;

    // Find and replace: the open dialog, Find Next's wrap setting, the text
    // the last dialog search selected (what Replace replaces), and the
    // Replace dialog's screen rectangle, kept clear of the caret once by
    // PlaceCaret after a find.
    QPointer<SECEditFindDialog> findDialog_;
    int wrapSearch_ = 1;
    int foundFlag_ = 0;
    std::string lastFoundText_;
    QRect dialogRect_;
    // One run of a dialog, shared by every view: set when the run first
    // finds something, with the string it searched for.
    static inline int searchActive_ = 0;
    static inline std::string firstFoundText_;

    CommandRouter* router_ = nullptr;
    CommandRouter* ownRouter_ = nullptr;
};

// A movement command: the selection goes, the caret moves, the view follows.
template <void (SECEditView::*Move)()>
void SECEditView::Movement() {
    BeginMove();
    (this->*Move)();
    FinishMove();
}

// A selection extension: the caret moves exactly as the movement command
// does, and the selection follows it from its anchor.
template <void (SECEditView::*Move)()>
void SECEditView::Extension() {
    SyncLines();
    if (!selecting_)
        StartSelection();
    const Mark oldStart = selStart_;
    const Mark oldEnd = selEnd_;
    (this->*Move)();
    SetSelectionToCaret();
    RepaintSelectionChange(oldStart, oldEnd);
    FinishMove();
}
