// docking_wnd.h - CDockingWnd, the spare "Docking Window" bar: a tab window
// with two tabs, "Tab 1" and "Tab 2", each a plain multi-line text field.
// The frame docks it on the left and hides it; only the stored bar layout
// can bring it back.
#pragma once

#include <QDockWidget>

class QTabWidget;

class CDockingWnd : public QDockWidget {
    Q_OBJECT
  public:
    static constexpr int kFirstTextId = 3094;  // "Tab 1"; "Tab 2" is 3095

    explicit CDockingWnd(const QString& title, QWidget* parent = nullptr);
    QTabWidget* tabWindow() const { return tabs_; }

  private:
    QTabWidget* tabs_;
};
