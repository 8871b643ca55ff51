// menu_bar.h - SECMDIMenuBar: the frame's menu bar, which knows several
// menus (by resource id) built from one table of items and shows one of
// them at a time.
//
// Each row of the table names its top-level menu, an optional submenu, the
// item text (accelerator after a tab), the command id (0 for a separator)
// and the menus (a bit mask of menu numbers) it belongs to. The menus keep
// the order of the rows. Items share the CommandRouter's action of their
// command, so a check mark set by id shows in every menu.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class CommandRouter;
class QMenu;
class QMenuBar;

struct MenuItemDef {
    const char* menu;     // top-level menu title, e.g. "&File"
    const char* submenu;  // nullptr, or the submenu title, e.g. "TT&Y"
    const char* text;     // nullptr for a separator
    int id;               // command id; 0 for a separator
    unsigned menus;       // bit i set: the item is in the i-th known menu
};

class SECMDIMenuBar : public QObject {
    Q_OBJECT
  public:
    SECMDIMenuBar(CommandRouter& router, QObject* parent = nullptr);
    ~SECMDIMenuBar() override;

    // The menus this bar knows, by resource id; bit i of MenuItemDef::menus
    // refers to menuIds[i]. Builds them from the table.
    void setMenus(const QList<int>& menuIds, const QList<MenuItemDef>& items);
    // Shows one of the known menus in the given menu bar.
    void showMenu(int menuId, QMenuBar* bar);
    int currentMenuId() const { return current_; }

    // The top-level menus of a known menu, in order.
    QList<QMenu*> menus(int menuId) const { return menus_.value(menuId); }
    // The top-level menu with this title (with its '&') in a known menu.
    QMenu* findMenu(int menuId, const QString& title) const;

  private:
    QMenu* submenuOf(QList<QMenu*>& menus, const QString& title, QMenu* parent);

    CommandRouter& router_;
    QHash<int, QList<QMenu*>> menus_;
    int current_ = 0;
};
