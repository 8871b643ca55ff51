// worksheet.h - SECWorksheet: one document window of the workbook.
//
// The window holds a widget (a view, or a container of views) and knows
// which of its views is active: that view is the first link of the command
// chain while the window is the workbook's active one. The window itself is
// the third link (after the view's document); by default it handles no
// command.
#pragma once

#include "command_target.h"

#include <QMdiSubWindow>

class SECWorksheet : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
  public:
    explicit SECWorksheet(QWidget* parent = nullptr);

    // The view commands go to first; nullptr when the window shows none.
    ViewTarget* activeView() const { return activeView_; }
    void setActiveView(ViewTarget* view) { activeView_ = view; }

    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;

  private:
    ViewTarget* activeView_ = nullptr;
};
