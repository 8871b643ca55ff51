// board_source_links.h - the ways from the board back to the BASIC source:
//   - "Verify board program": LIST on the board, compared with the active
//     document as the board would hold it after a download; a match is
//     reported in the status bar, differences in the "Board program" pane;
//   - a double-click on a board message that names a line ("ERROR: SYNTAX
//     IN LINE 120", the pattern is a setting) shows that line of the
//     document last downloaded, or of the active one when nothing was;
//   - activating a row of the differences pane shows that line of the
//     document verified.
// A line the document lacks is reported with a beep and in the status bar.
#pragma once

#include "board_listing.h"

#include <QObject>
#include <QPointer>
#include <functional>

class BasicSource;
class FrameStatusBar;
class ProgramDifferencesPane;
class QMainWindow;
class TtyDockingBar;

class BoardSourceLinks : public QObject {
    Q_OBJECT
  public:
    // Opens (or brings forward) the document of a file; nullptr when it
    // cannot be opened (the opener has said why).
    using OpenSource = std::function<BasicSource*(const QString& path)>;
    // The active document, or nullptr.
    using ActiveSource = std::function<BasicSource*()>;

    BoardSourceLinks(QMainWindow& frame, TtyDockingBar& tty, FrameStatusBar& status,
                     ActiveSource active);

    void setOpenSource(OpenSource open) { open_ = std::move(open); }

    void verify(BasicSource& document);
    // A line of the terminal the user double-clicked.
    void jumpFromBoardLine(const QString& line);

    // The differences pane, once a verify has found differences.
    ProgramDifferencesPane* differencesPane() const { return pane_; }

  private:
    void reportListingFailure(board_listing::Result result);
    void showDifferencesPane();
    void goToLine(BasicSource* document, long number);

    QMainWindow& frame_;
    TtyDockingBar& tty_;
    FrameStatusBar& status_;
    ActiveSource active_;
    OpenSource open_;
    ProgramDifferencesPane* pane_ = nullptr;
    // The document last verified (a QObject, so a closed one is noticed).
    QPointer<QObject> verified_;
};
