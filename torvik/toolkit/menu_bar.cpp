// menu_bar.cpp - building the known menus from the item table and swapping
// them in the frame's menu bar.
#include "menu_bar.h"

#include "command_router.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

SECMDIMenuBar::SECMDIMenuBar(CommandRouter& router, QObject* parent)
    : QObject(parent), router_(router) {}

// Top-level menus are created without a parent, so the bar deletes them here; submenus added
// through addMenu belong to their parent menu and go with it.
SECMDIMenuBar::~SECMDIMenuBar() {
    for (const QList<QMenu*>& menus : std::as_const(menus_))
        qDeleteAll(menus);
}

// With a parent, its submenu of that title is reused or added; without, the known menu's top-level
// list is searched. Titles are compared with their '&'. Only top-level menus are watched, since
// updateMenu also walks their submenus.
QMenu* SECMDIMenuBar::submenuOf(QList<QMenu*>& menus, const QString& title, QMenu* parent) {
    const QList<QAction*> siblings = parent ? parent->actions() : QList<QAction*>();
    if (parent) {
        for (QAction* sibling : siblings) {
            if (sibling->menu() && sibling->menu()->title() == title)
                return sibling->menu();
        }
        QMenu* created = parent->addMenu(title);
        return created;
    }
    for (QMenu* menu : menus) {
        if (menu->title() == title)
            return menu;
    }
    auto* created = new QMenu(title);
    router_.watchMenu(created);
    menus.append(created);
    return created;
}

void SECMDIMenuBar::setMenus(const QList<int>& menuIds, const QList<MenuItemDef>& items) {
    for (int i = 0; i < menuIds.size(); ++i) {
        QList<QMenu*>& menus = menus_[menuIds[i]];
        for (const MenuItemDef& item : items) {
            // Bit i picks menuIds[i]: menus 0b101 puts the row into the menus of menuIds[0] and
            // menuIds[2].
            if (!(item.menus & (1u << i)))
                continue;
            QMenu* menu = submenuOf(menus, QString::fromUtf8(item.menu), nullptr);
            if (item.submenu)
                menu = submenuOf(menus, QString::fromUtf8(item.submenu), menu);
            // A separator row still creates its menu and any named submenu first, so the separator
            // lands in the submenu when one is named.
            if (!item.id) {
                menu->addSeparator();
                continue;
            }
            // The text is set on the shared action each time, so when several rows name the same
            // id, the last row's text shows in every menu.
            QAction* action = router_.action(item.id);
            action->setText(QString::fromUtf8(item.text));
            menu->addAction(action);
        }
    }
}

void SECMDIMenuBar::showMenu(int menuId, QMenuBar* bar) {
    // The same menu is not rebuilt unless the bar was emptied elsewhere; an id with no known menus
    // clears the bar and leaves it empty.
    if (current_ == menuId && !bar->actions().isEmpty())
        return;
    bar->clear();  // removes the menus' actions only; the menus stay ours
    for (QMenu* menu : menus_.value(menuId))
        bar->addMenu(menu);
    current_ = menuId;
}

QMenu* SECMDIMenuBar::findMenu(int menuId, const QString& title) const {
    for (QMenu* menu : menus_.value(menuId)) {
        if (menu->title() == title)
            return menu;
    }
    return nullptr;
}
