// command_router.cpp - routing of commands and their enable/check states.
#include "command_router.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>
#include <QThread>

CommandRouter::CommandRouter(Chain chain, QObject* parent)
    : QObject(parent), chain_(std::move(chain)) {}

// Each id gets at most one action, parented to the router, and every menu, toolbar or shortcut
// asking for the id receives that same object, so a state set on it shows everywhere; the id kept
// in the action's data is what commandId reads back.
QAction* CommandRouter::action(int id) {
    if (QAction* existing = actions_.value(id))
        return existing;
    auto* created = new QAction(this);
    created->setData(id);
    connect(created, &QAction::triggered, this, [this, id] { execute(id); });
    actions_.insert(id, created);
    return created;
}

// An action whose data holds no integer converts to 0, the same as a null action, and updateMenu
// skips such items.
int CommandRouter::commandId(const QAction* action) {
    return action ? action->data().toInt() : 0;
}

bool CommandRouter::execute(int id) {
    // The command runs only when its rule allows it: a greyed command stays
    // inert also when reached through a stale button or shortcut.
    if (!query(id).enabled)
        return false;
    // The chain function is called afresh on each execute and query, so a change of active view
    // takes effect at once; null links are skipped and the first link that handles the id stops
    // the walk.
    for (CommandTarget* target : chain_()) {
        if (target && target->executeCommand(id))
            return true;
    }
    return false;
}

CmdUI CommandRouter::query(int id) const {
    CmdUI ui;
    ui.id = id;
    for (CommandTarget* target : chain_()) {
        // The first link that claims the command fills ui and ends the search, so a rule further
        // along the chain is never consulted.
        if (target && target->updateCommand(ui))
            return ui;
    }
    ui.enabled = false;  // nobody handles it
    return ui;
}

void CommandRouter::apply(QAction* action) const {
    const CmdUI ui = query(commandId(action));
    action->setEnabled(ui.enabled);
    // An action becomes checkable only once a rule sets a check; when no rule sets one, the
    // action's checkable and checked state are left as they were.
    if (ui.checked) {
        action->setCheckable(true);
        action->setChecked(*ui.checked);
    }
}

void CommandRouter::updateMenu(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (item->menu())
            updateMenu(item->menu());
        else if (commandId(item))
            apply(item);
    }
}

void CommandRouter::updateAll() {
    for (QAction* item : std::as_const(actions_))
        apply(item);
}

void CommandRouter::watchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
}

void CommandRouter::updateWhenIdle() {
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    // aboutToBlock fires each time the loop is about to wait, so updateAll and then idle run once
    // per idle moment, on the router's own thread.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        updateAll();
        emit idle();
    });
}
