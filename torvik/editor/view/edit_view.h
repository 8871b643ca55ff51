// edit_view.h - SECEditView, the editor window over one SECEditBuffer: a
// fixed-pitch display of the text with its bookmark gutter and colouring,
// one caret and at most one selection (stream or column block), the
// movement and selection commands 45000-45034, mouse selection, text drag
// and drop, the column-block clipboard text, and the scroll bars.
//
// The buffer belongs to the document; a derived view (the application's)
// hands it over through GetEditBuffer. Several views may show one buffer;
// a view that changes the buffer calls NotifyViews, which the derived view
// forwards to its document, and the document calls OnUpdate on each other
// view.
//
// Lines are referred to by number. The view also keeps the records of its
// top and caret lines to walk from, but trusts them only while the buffer has
// freed no line since they were taken (SECEditBuffer::freedLineCount); after
// that it finds them again by number. So a view never touches a line that
// another view or an undo removed, even when nobody told it.
//
// The implementation is split by concern: edit_view.cpp (life cycle, hints,
// focus, command table, messages), edit_view_paint.cpp (font, metrics and
// painting), edit_view_caret.cpp (caret model and movement),
// edit_view_select.cpp (selections and the clipboard), edit_view_mouse.cpp
// (mouse selection and auto-scroll), edit_view_drag.cpp (drag and drop),
// edit_view_scroll.cpp (scroll bars, resizing, wheel).
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <string>

#include "command_target.h"
#include "edit_buffer.h"

class QMimeData;

class SECEditView : public QAbstractScrollArea, public ViewTarget {
    Q_OBJECT
  public:
    explicit SECEditView(QWidget* parent = nullptr);
    ~SECEditView() override;

    // The buffer shown; null in this class (a derived view returns its
    // document's). Every operation of the view does nothing without one.
    virtual SECEditBuffer* GetEditBuffer();

    // Initialisation of the view: caret and top at line 1, column 0, no
    // selection; font and metrics from the buffer's font settings; the
    // buffer's bookmark count recounted; scroll ranges set. Run it once the
    // buffer holds its text, and again after the font settings changed.
    void OnInitialUpdate();

    // Tells the document's other views about a change made through this
    // view. hint: 0 text changed, 22590 lines removed (lineNumber: the first
    // changed line), 49054 caret or scroll position moved. No-op here.
    virtual void NotifyViews(int hint, int lineNumber);
    // A change made through another view (sender, may be null) or by the
    // document: the view finds its lines again and repaints.
    void OnUpdate(SECEditView* sender, int hint, int lineNumber);

    // Shows an engine message (22575-22590) when the view is interactive.
    // Default: a message box with the exclamation icon and the engine's text.
    virtual void ShowMessage(int id);

    // --- Command routing (ViewTarget) ---
    CommandTarget* documentTarget() override { return nullptr; }
    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;
    // Keys of the view (its accelerator table) and its context menu run
    // their commands through this router's chain; without one, through the
    // view and its documentTarget.
    void setCommandRouter(class CommandRouter* router) { router_ = router; }

    // --- Caret and selection state ---
    int caretNumber() const { return caretNumber_; }  // 1-based line number
    int caretColumn() const { return caretColumn_; }  // display column, tabs expanded
    int leftColumn() const { return leftColumn_; }    // first visible display column
    int topNumber() const { return topNumber_; }      // line number of the first row
    int selectionMode() const { return selectionMode_; }  // 1 stream, 2 column block
    // Both ends of the selection are set (an empty selection counts while
    // the mouse button that started it is held).
    bool hasSelection() const { return selStart_.number != 0 && selEnd_.number != 0; }
    // The selection, start not after end (line numbers and display columns).
    int selStartNumber() const { return selStart_.number; }
    int selStartColumn() const { return selStart_.column; }
    int selEndNumber() const { return selEnd_.number; }
    int selEndColumn() const { return selEnd_.column; }
    bool interactive() const { return interactive_; }
    // While false, commands neither repaint nor show messages.
    void setInteractive(bool on) { interactive_ = on; }
    bool freeCaret() const { return freeCaret_; }
    void setFreeCaret(bool on) { freeCaret_ = on; }

    // --- Layout (pixels of the viewport) ---
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int textLeft() const { return textLeft_; }  // width of the bookmark gutter
    const QFont& editFont() const { return editFont_; }
    // Where the caret bar is drawn (x is -10 while the caret lies left of
    // leftColumn); whether it is currently shown at all.
    QPoint caretPoint() const { return caretPoint_; }
    bool caretShown() const { return caretShown_; }
    // Rows that fit the viewport entirely, and the visible columns.
    int visibleRows() const;
    int visibleColumns() const;

    // --- Caret operations ---
    // The column the caret may take on the caret line: a column inside a
    // tab moves to the tab's start; unless freeCaret or a column selection,
    // it is limited to the end of the line's text.
    int ClampCaretColumn(int column);
    // Scrolls the caret into view and positions the caret bar.
    void PlaceCaret();
    // Moves the caret to a line number and display column (clamped to the
    // document) without selecting, and scrolls it into view.
    void GoTo(int lineNumber, int column);
    // Removes the selection; 22584 when there was none.
    int ClearSelection(bool redraw = true);
    // Selects length bytes from pos (a found text) in stream mode, with the
    // caret at its end.
    void SelectFound(SECEditPos pos, int length, bool redraw = true);
    // The selected display columns of a line whose display length is
    // lineLength: 1 with the start column and width, else 0.
    int GetSelectionColumns(const SECEditLine* line, int lineLength, int* start, int* width) const;
    // The position (line number, display column) of a point of the viewport.
    struct Cell {
        int number;
        int column;
    };
    Cell PointToPosition(QPoint point);

    // --- Text of the selection ---
    // The selection as clipboard text in the buffer's single-byte code page:
    // stream text, or the column-block marker line and the block's rows.
    std::string SelectionText();
    // Deletes the selected text; the caret goes to the selection start.
    // 22584 without a selection.
    int DeleteSelection();
    // Inserts text at the caret: a text starting with the column-block
    // marker as a block, other text as stream text. The caret goes to the
    // end of stream text and stays at the block's top left corner.
    int InsertAtCaret(const std::string& text);

    // Clipboard text of a column block starts with this line.
    static constexpr char kColumnBlockMarker[] = "*SECEdit Column Block*";

  signals:
    // The caret or the selection moved (for the status pane).
    void caretMoved();

  protected:
    // The command table of this class: movement, selection and clipboard
    // commands. A derived view's table inherits it (CommandMap::inherit).
    static const CommandMap<SECEditView>& commandMap();

    // Gutter (bookmark margin) drawing hooks.
    virtual QColor GetGutterColor() const;
    virtual void DrawGutter(class QPainter& painter, const QRect& rowRect, const SECEditLine* line);

    // Runs a drag of the selection text; returns the action the drop
    // target took. Tests replace it to drop on a view without a drag loop.
    virtual Qt::DropAction ExecDrag(QMimeData* data, Qt::DropActions actions);

    // Qt events.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

  private:
    // A line of the view: its number (the truth) and its record, valid while
    // the buffer's freedLineCount equals linesStamp_.
    struct LineRef {
        SECEditLine* line = nullptr;
        int number = 1;
    };
    // A selection end or anchor: line number (0 = unset) and display column.
    struct Mark {
        int number = 0;
        int column = 0;
    };

    // edit_view.cpp
    SECEditBuffer* Buffer();
    void SyncLines();
    SECEditLine* LineAt(int number);
    void Report(int result);
    void RouteCommand(int id);
    void EndCommand();
    void MarkFocusView();

    // edit_view_paint.cpp
    void CreateFont();
    void PaintRow(class QPainter& painter, int y, SECEditLine* line, class RowScratch& scratch);
    void PaintCaret(class QPainter& painter);
    QRect RowRect(int number) const;
    void UpdateRows(int fromNumber, int toNumber);
    void UpdateCaretRect();
    void BlinkCaret();
    void ShowCaret(bool on);
    void RestartBlink();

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
    void BeginMove();
    void FinishMove(int hint = 49054);
    void SetCaretLine(SECEditLine* line);
    void ScrollLinesForCaret();
    int TextEndColumn(const SECEditLine* line) const;
    bool IsWordByte(char c) const;

    // edit_view_select.cpp
    template <void (SECEditView::*Move)()>
    void ExtendSelection();
    void OnSelectUp();
    void OnSelectDown();
    void OnSelectLeft();
    void OnSelectRight();
    void OnSelectHome();
    void OnSelectEnd();
    void OnSelectPageUp();
    void OnSelectPageDown();
    void OnSelectWordLeft();
    void OnSelectWordRight();
    void OnSelectTop();
    void OnSelectBottom();
    void OnSelectAll();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUpdateCopy(CmdUI& ui);
    void OnUpdateCut(CmdUI& ui);
    void OnUpdatePaste(CmdUI& ui);
    void StartSelection();
    void SetSelectionToCaret();
    void SelectRange(Mark start, Mark end);
    void InvalidateSelection(Mark oldStart, Mark oldEnd);
    SECEditPos PositionOf(Mark mark);
    bool InSelection(Cell cell);
    void SelectWordAtCaret();
    void SelectCaretLine();
    int InsertStreamText(const std::string& text);
    int InsertBlockText(const std::string& text);

    // edit_view_mouse.cpp
    void OnAutoScroll();
    void TrackMouse(QPoint point);
    void UpdateCursorShape(QPoint point);

    // edit_view_drag.cpp
    void StartDrag();
    int DropText(const std::string& text, Cell at, bool move);
    bool AcceptsDrop(const QMimeData* data) const;

    // edit_view_scroll.cpp
    void UpdateScrollRange();
    void UpdateScrollPos();
    int ScrollScale() const;
    void ScrollToTop(int number);
    void ScrollRows(int rows);
    void ScrollColumns(int leftColumn);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);

    // Caret and top line.
    LineRef top_;
    LineRef caret_;
    int caretNumber_ = 1;  // mirrors caret_.number for the accessors
    int topNumber_ = 1;    // mirrors top_.number
    int caretColumn_ = 0;
    int leftColumn_ = 0;
    uint64_t linesStamp_ = 0;  // the buffer's freedLineCount when top_ and caret_ were taken
    int knownLineCount_ = 0;   // line count the vertical scroll range was set for

    // Selection.
    int selectionMode_ = 1;
    bool selecting_ = false;  // a selection is in progress (hasSelection of the engine)
    Mark anchor_;
    Mark selStart_;
    Mark selEnd_;

    // Layout.
    QFont editFont_;
    int charWidth_ = 0;
    int lineHeight_ = 0;
    int textLeft_ = 0;
    bool interactive_ = true;
    bool freeCaret_ = false;

    // Caret bar.
    QPoint caretPoint_{-10, 0};
    bool caretShown_ = false;  // the caret exists (focus and no selection)
    bool caretOn_ = false;     // blink phase
    QTimer blinkTimer_;

    // Mouse.
    bool mouseCaptured_ = false;
    bool dragPending_ = false;  // pressed inside the selection; a move starts a drag
    QPoint pressPoint_;
    QPoint lastMousePoint_;
    bool mouseMovedSinceTick_ = false;
    QTimer scrollTimer_;
    int wheelRemainder_ = 0;

    // Drag and drop over this view.
    bool dropCaretActive_ = false;

    class CommandRouter* router_ = nullptr;
    class CommandRouter* ownRouter_ = nullptr;
};
