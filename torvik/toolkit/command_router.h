// command_router.h - one QAction per command id, shared by every menu,
// toolbar and accelerator that shows the command, and routed along the
// chain of CommandTargets.
//
// Enable and check states are evaluated the way the classic frameworks do:
// for a menu just before it opens, and for everything when the program goes
// idle (the event loop is about to wait).
#pragma once

#include "command_target.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QMenu;

class CommandRouter : public QObject {
    Q_OBJECT
  public:
    using Chain = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRouter(Chain chain, QObject* parent = nullptr);

    // The action of a command, created on first use; triggering it executes
    // the command.
    QAction* action(int id);
    // The command id an action stands for; 0 for a foreign action.
    static int commandId(const QAction* action);

    // Runs the command along the chain; false when no link handles it.
    bool execute(int id);
    // The state of a command along the chain.
    CmdUI query(int id) const;

    // Applies the current states to the actions of a menu (and its submenus)
    // or to every action.
    void updateMenu(QMenu* menu);
    void updateAll();
    // Updates a menu's actions each time before it opens.
    void watchMenu(QMenu* menu);
    // Calls updateAll whenever the GUI thread's event loop goes idle.
    void updateWhenIdle();

  signals:
    // After each idle update, for other idle work of the frame.
    void idle();

  private:
    void apply(QAction* action) const;

    Chain chain_;
    QHash<int, QAction*> actions_;
};
