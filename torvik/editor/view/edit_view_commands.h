// edit_view_commands.h - the editor view's commands (ids in the engine's
// edit_commands.h): their keys (the view's accelerator table) and status
// texts, in one table.
#pragma once

#include <QKeySequence>
#include <QList>

#include "edit_commands.h"


struct SECEditViewCommand {
    int id;
    QList<QKeySequence> keys;  // empty for a command of the toolbar or menu only
    const char* statusText;  // "prompt\ntooltip"; null where the command has none
};

// Every command of the view's accelerator table.
const QList<SECEditViewCommand>& SECEditViewCommands();

// The command of a key press (modifiers of the keypad ignored); 0 for none.
int SECEditViewCommandOfKey(QKeyCombination key);
