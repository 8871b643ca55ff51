// control_bar.cpp - bar ids, docking and layout persistence.
#include "control_bar.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>
#include <QToolBar>

namespace control_bar {
namespace {

// A bar's object name is this prefix followed by its decimal id, e.g. "Bar12" for id 12.
const QString kPrefix = QStringLiteral("Bar");

// Dock widgets come first, then toolbars; saveLayout numbers its per-bar records in this order, so
// "-Bar0" is the first dock widget found.
QList<QWidget*> bars(const QMainWindow& frame) {
    QList<QWidget*> found;
    for (QDockWidget* dock : frame.findChildren<QDockWidget*>())
        found.append(dock);
    for (QToolBar* toolBar : frame.findChildren<QToolBar*>())
        found.append(toolBar);
    return found;
}

// The area enum is returned as a plain int; a widget that is neither kind gives 0.
int dockSide(const QMainWindow& frame, QWidget* bar) {
    if (auto* dock = qobject_cast<QDockWidget*>(bar))
        return frame.dockWidgetArea(dock);
    if (auto* toolBar = qobject_cast<QToolBar*>(bar))
        return frame.toolBarArea(toolBar);
    return 0;
}

bool isFloating(QWidget* bar) {
    if (auto* dock = qobject_cast<QDockWidget*>(bar))
        return dock->isFloating();
    if (auto* toolBar = qobject_cast<QToolBar*>(bar))
        return toolBar->isFloating();
    return false;
}

QString barTitle(QWidget* bar) {
    return bar->windowTitle();
}

}  // namespace

void setBarId(QWidget* bar, int id) {
    bar->setObjectName(kPrefix + QString::number(id));
}

// A name without the prefix gives 0, and so does one whose rest is not a number, since toInt
// returns 0 on failure: "Bar12" gives 12, "Barx" gives 0.
int barId(const QWidget* bar) {
    const QString name = bar->objectName();
    if (!name.startsWith(kPrefix))
        return 0;
    return name.mid(kPrefix.size()).toInt();
}

// A linear scan over all bars; when two bars share an id, the first in bars() order is returned.
QWidget* findBar(const QMainWindow& frame, int id) {
    for (QWidget* bar : bars(frame)) {
        if (barId(bar) == id)
            return bar;
    }
    return nullptr;
}

// Example: with first 100 and bars 100 and 101 present, ids 100 and 101 are found and 102 is
// returned; if every id from 100 through 1099 is taken, the result is 0.
int findFreeId(const QMainWindow& frame, int first) {
    for (int id = first; id < first + kMaxIdTries; ++id) {
        if (!findBar(frame, id))
            return id;
    }
    return 0;
}

// resizeDocks sizes the bar across its area, which is its width in a left or right area and its
// height in a top or bottom one, so depth is always the extent away from the frame edge.
void dock(QMainWindow& frame, QDockWidget* bar, Qt::DockWidgetArea area, int depth) {
    frame.addDockWidget(area, bar);
    const Qt::Orientation across =
        (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) ? Qt::Horizontal
                                                                            : Qt::Vertical;
    frame.resizeDocks({bar}, {depth}, across);
}

// Records are numbered by position in bars(), not by id; restoreLayout reads them back through the
// stored BarID, so a change in the order of bars between runs does not mismatch them.
void saveLayout(const QMainWindow& frame, QSettings& store, const QString& base) {
    const QList<QWidget*> all = bars(frame);
    store.beginGroup(base + QStringLiteral("-Summary"));
    store.setValue(QStringLiteral("Bars"), int(all.size()));
    store.setValue(QStringLiteral("State"), frame.saveState());
    store.endGroup();
    for (int n = 0; n < all.size(); ++n) {
        QWidget* bar = all[n];
        store.beginGroup(base + QStringLiteral("-Bar%1").arg(n));
        store.setValue(QStringLiteral("BarID"), barId(bar));
        store.setValue(QStringLiteral("Title"), barTitle(bar));
        // isHidden is the bar's own hidden flag, so a bar that is hidden only because the frame is
        // hidden still stores as visible.
        store.setValue(QStringLiteral("Visible"), int(!bar->isHidden()));
        store.setValue(QStringLiteral("Floating"), int(isFloating(bar)));
        store.setValue(QStringLiteral("DockSide"), dockSide(frame, bar));
        store.endGroup();
    }
}

// A missing summary reads as count -1, so a first start returns false and the built-in layout
// stays; a state that restoreState rejects also returns false, before any visibility is changed.
bool restoreLayout(QMainWindow& frame, QSettings& store, const QString& base) {
    store.beginGroup(base + QStringLiteral("-Summary"));
    const int count = store.value(QStringLiteral("Bars"), -1).toInt();
    const QByteArray state = store.value(QStringLiteral("State")).toByteArray();
    store.endGroup();
    if (count < 0 || !frame.restoreState(state))
        return false;
    // The per-bar records decide visibility, also for bars the dock state
    // does not know (it only covers bars that existed when it was saved).
    for (int n = 0; n < count; ++n) {
        store.beginGroup(base + QStringLiteral("-Bar%1").arg(n));
        const int id = store.value(QStringLiteral("BarID")).toInt();
        const bool visible = store.value(QStringLiteral("Visible"), 1).toInt() != 0;
        store.endGroup();
        // A record whose id matches no bar of the frame is skipped; a record without "Visible"
        // counts as shown.
        if (QWidget* bar = findBar(frame, id))
            bar->setVisible(visible);
    }
    return true;
}

}  // namespace control_bar
