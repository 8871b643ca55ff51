// control_bar.h - control bars (dockable windows) of a frame: ids, docking
// and the persistence of the whole bar layout.
//
// A control bar is any QDockWidget or QToolBar of the frame that carries a
// numeric bar id. The id lives in the object name ("Bar<id>"), which is also
// what Qt's layout state uses to find the bar again at the next start.
//
// The layout is stored under a base name in the settings store:
//   "<base>-Summary"  "Bars" (count), "State" (the frame's dock state)
//   "<base>-Bar<n>"   "BarID", "Title", "Visible", "Floating", "DockSide"
#pragma once

#include <QString>
#include <Qt>

class QDockWidget;
class QMainWindow;
class QSettings;
class QWidget;

namespace control_bar {

inline constexpr int kMaxIdTries = 1000;

// Gives a bar its id (through its object name).
void setBarId(QWidget* bar, int id);
// The id of a bar; 0 when it has none.
int barId(const QWidget* bar);
// The bar of the frame with this id, or nullptr.
QWidget* findBar(const QMainWindow& frame, int id);
// The first id from `first` on that no bar of the frame uses; at most
// kMaxIdTries tries, 0 when none is free.
int findFreeId(const QMainWindow& frame, int first);

// Docks a bar into an area along its full length, `depth` pixels deep.
void dock(QMainWindow& frame, QDockWidget* bar, Qt::DockWidgetArea area, int depth);

void saveLayout(const QMainWindow& frame, QSettings& store, const QString& base);
// False when nothing was stored (the built-in layout stays).
bool restoreLayout(QMainWindow& frame, QSettings& store, const QString& base);

}  // namespace control_bar
