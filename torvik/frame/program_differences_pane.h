// program_differences_pane.h - the dockable pane "Board program" listing how
// the program on the board differs from the document it was verified
// against: one row per line number, with what the source has and what the
// board has ("(missing)" where one of them lacks the line). Activating a row
// (double-click, Enter) asks for that line in the document.
#pragma once

#include "board_program.h"

#include <QDockWidget>
#include <vector>

class QLabel;
class QTreeWidget;

class ProgramDifferencesPane : public QDockWidget {
    Q_OBJECT
  public:
    static constexpr char kMissing[] = "(missing)";

    explicit ProgramDifferencesPane(QWidget* parent = nullptr);

    // Replaces the rows; file names the document in the pane's heading.
    void showDifferences(const QString& file,
                         const std::vector<board_program::Difference>& differences);
    QTreeWidget* table() const { return table_; }
    QString heading() const;

  signals:
    // The BASIC line number of the row the user activated.
    void lineActivated(long number);

  private:
    QLabel* heading_;
    QTreeWidget* table_;
};
