// menu_table.h - the frame's command table: the items of menu 128 (no
// document open) and menu 129 (a document open), the accelerators and the
// buttons of the two default toolbars.
#pragma once

#include "menu_bar.h"

#include <QKeySequence>
#include <QList>

namespace menu_table {

// Bits of MenuItemDef::menus.
inline constexpr unsigned kNoDocument = 1u << 0;  // menu 128
inline constexpr unsigned kDocument = 1u << 1;    // menu 129
inline constexpr unsigned kBoth = kNoDocument | kDocument;

QList<int> menuIds();
const QList<MenuItemDef>& items();

struct Accelerator {
    QKeySequence keys;
    int command;
};
const QList<Accelerator>& accelerators();

QList<int> fileToolBarButtons();
QList<int> helpToolBarButtons();
// Every command of the menus, each once, in menu order.
QList<int> menuCommands();

}  // namespace menu_table
