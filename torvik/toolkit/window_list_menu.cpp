// window_list_menu.cpp - the numbered window items and the "Select Window"
// dialog behind "&More Windows...".
#include "window_list_menu.h"

#include "workbook.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A window's name as a menu item: a '&' in it is shown, not a mnemonic.
QString itemText(int number, const QMdiSubWindow* window) {
    // Doubling each '&' keeps it literal: number 3 with the title "R&D" gives "&3 R&&D", shown as
    // "3 R&D" with 3 as the mnemonic.
    QString name = window->windowTitle();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(name);
}

// Shows a modal list of all titles and returns the selected row, or -1 on cancel; an accepted
// dialog with no current row also gives -1.
int selectWindow(QWidget* parent, const QStringList& titles, int current) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Select Window"));
    auto* list = new QListWidget(&dialog);
    list->addItems(titles);
    list->setCurrentRow(current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-click or Enter on an item accepts the dialog, just like OK.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

}  // namespace

SECWindowListMenu::SECWindowListMenu(SECWorkbook& workbook, QMenu* menu)
    : QObject(menu), workbook_(workbook), menu_(menu), chooser_(selectWindow) {
    connect(&workbook_, &SECWorkbook::windowListChanged, this, &SECWindowListMenu::refresh);
    // Fills the menu at once instead of waiting for the first change.
    refresh();
}

// Only the items this object added are removed and deleted; the menu's fixed items stay.
void SECWindowListMenu::clearItems() {
    for (QAction* item : std::as_const(items_)) {
        menu_->removeAction(item);
        delete item;
    }
    items_.clear();
}

// The first nine windows; the active one takes the ninth place when it
// stands further down.
QList<QMdiSubWindow*> SECWindowListMenu::shownWindows(const QList<QMdiSubWindow*>& windows) const {
    // For example, with twelve windows and the active one eleventh, the first eight stay and the
    // active window becomes item nine.
    QList<QMdiSubWindow*> shown = windows.mid(0, kNumberedItems);
    QMdiSubWindow* active = workbook_.activeDocumentWindow();
    if (active && windows.size() > kNumberedItems && !shown.contains(active))
        shown.back() = active;
    return shown;
}

void SECWindowListMenu::refresh() {
    clearItems();
    const QList<QMdiSubWindow*> windows = workbook_.mdiArea()->subWindowList();
    // With no windows, not even the separator is added.
    if (windows.isEmpty())
        return;
    items_.append(menu_->addSeparator());
    QMdiSubWindow* active = workbook_.activeDocumentWindow();
    const QList<QMdiSubWindow*> shown = shownWindows(windows);
    for (int i = 0; i < shown.size(); ++i) {
        QAction* item = menu_->addAction(itemText(i + 1, shown[i]));
        item->setCheckable(true);
        item->setChecked(shown[i] == active);
        connect(item, &QAction::triggered, this,
                [this, window = QPointer<QMdiSubWindow>(shown[i])] { activate(window); });
        items_.append(item);
    }
    if (windows.size() > kNumberedItems) {
        QAction* more = menu_->addAction(QStringLiteral("&More Windows..."));
        connect(more, &QAction::triggered, this, &SECWindowListMenu::chooseFromAll);
        items_.append(more);
    }
}

// A minimized window comes back to its size, as when it is picked from the
// window list of the classic frames.
void SECWindowListMenu::activate(QMdiSubWindow* window) {
    if (!window)
        return;
    // A minimized window is restored first.
    if (window->isMinimized())
        window->showNormal();
    workbook_.mdiArea()->setActiveSubWindow(window);
    // Focus goes to the window's widget so that keyboard input lands in the document.
    if (QWidget* view = window->widget())
        view->setFocus();
}

void SECWindowListMenu::chooseFromAll() {
    const QList<QMdiSubWindow*> listed = workbook_.mdiArea()->subWindowList();
    QStringList titles;
    QList<QPointer<QMdiSubWindow>> windows;  // a window may close while the user picks
    for (QMdiSubWindow* window : listed) {
        titles.append(window->windowTitle());
        windows.append(window);
    }
    // current is -1 when the active window is not in the list.
    const int chosen =
        chooser_(&workbook_, titles, int(listed.indexOf(workbook_.activeDocumentWindow())));
    // The bounds check rejects an out-of-range index from the chooser; a window that closed
    // meanwhile arrives as nullptr.
    if (chosen >= 0 && chosen < windows.size())
        activate(windows[chosen]);
}
