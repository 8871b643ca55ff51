// window_list_menu.h - SECWindowListMenu: the list of open document windows
// below the fixed items of a frame's window menu.
//
// After a separator come the workbook's document windows in the order they
// were opened, numbered "&1 name" to "&9 name", the active one checked;
// choosing one activates it. With more than nine windows the ninth place
// shows the active window when it is not among the first nine, and
// "&More Windows..." lets the user pick any window from a list. The list
// follows opening, closing, renaming and activation as they happen.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QMdiSubWindow;
class QMenu;
class QWidget;
class SECWorkbook;

class SECWindowListMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr int kNumberedItems = 9;

    // Asks the user to pick one of the titles (current: the index of the
    // active one); the index chosen, or -1 when cancelled.
    using Chooser =
        std::function<int(QWidget* parent, const QStringList& titles, int current)>;

    // The items are appended to menu, which must outlive this object.
    SECWindowListMenu(SECWorkbook& workbook, QMenu* menu);

    // Replaces the "Select Window" dialog of "&More Windows..." (tests).
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // Rebuilds the items from the workbook's windows.
    void refresh();

  private:
    QList<QMdiSubWindow*> shownWindows(const QList<QMdiSubWindow*>& windows) const;
    void clearItems();
    void activate(QMdiSubWindow* window);
    void chooseFromAll();

    SECWorkbook& workbook_;
    QMenu* menu_;
    QList<QAction*> items_;  // the separator, the numbered windows, "&More Windows..."
    Chooser chooser_;
};
