// edit_view_commands.cpp - the editor view's accelerator table and status
// texts.
#include "edit_view_commands.h"

using namespace edit_cmd;

// Each entry pairs a command id with its key sequences (none, one or several) and a status text,
// which is null for some entries; the part after the newline is the command's short name. A key is
// looked up in table order, so if two entries held the same sequence, the earlier one would win.
const QList<SECEditViewCommand>& SECEditViewCommands() {
    // A function-local static is built once, on the first call, and lives until the program ends.
    // Since C++11 that first build is safe even if two threads call at the same time.
    static const QList<SECEditViewCommand> table = {
        {Down, {Qt::Key_Down}, "Moves the current position down one line\nDown"},
        {Up, {Qt::Key_Up}, "Moves the current position up one line\nUp"},
        {Left, {Qt::Key_Left}, "Moves the current position one character to the left\nLeft"},
        {Right, {Qt::Key_Right}, "Moves the current position one character to the right\nRight"},
        {PageUp, {Qt::Key_PageUp}, "Moves the current position one screenful up\nPage Up"},
        {PageDown, {Qt::Key_PageDown}, "Moves the current position one screenful down\nPage Down"},
        {Home, {Qt::Key_Home}, "Moves the current position to the beginning of the line\nHome"},
        {End, {Qt::Key_End}, "Moves the current position to the end of the line\nEnd"},
        {TopOfFile, {Qt::CTRL | Qt::Key_Home},
         "Moves the current position to the top of the file\nTop of File"},
        {BottomOfFile, {Qt::CTRL | Qt::Key_End},
         "Moves the current position or selection to the bottom of the file\nBottom of File"},
        {WordLeft, {Qt::CTRL | Qt::Key_Left},
         "Moves the current position one word to the left\nWord Left"},
        {WordRight, {Qt::CTRL | Qt::Key_Right},
         "Moves the current position one word to the right\nWord Right"},
        {SelectUp, {Qt::SHIFT | Qt::Key_Up}, "Extends the selection one line up\nSelect Up"},
        {SelectLeft, {Qt::SHIFT | Qt::Key_Left},
         "Extends the selection one character to the left\nSelect Left"},
        {SelectDown, {Qt::SHIFT | Qt::Key_Down}, "Extends the selection down one line\nSelect Down"},
        {SelectEnd, {Qt::SHIFT | Qt::Key_End},
         "Extends the selection to the end of the line\nSelect End"},
        {SelectHome, {Qt::SHIFT | Qt::Key_Home},
         "Extends the selection to the beginning of the line\nSelect Home"},
        {SelectPageDown, {Qt::SHIFT | Qt::Key_PageDown},
         "Extends the selection one screenful down\nSelect Page Down"},
        {SelectWordLeft, {Qt::CTRL | Qt::SHIFT | Qt::Key_Left},
         "Extends the selection one word to the left\nSelect Word Left"},
        {SelectPageUp, {Qt::SHIFT | Qt::Key_PageUp},
         "Extends the selection one screenful up\nSelect Page Up"},
        {SelectRight, {Qt::SHIFT | Qt::Key_Right},
         "Extends the selection one character to the right\nSelect Right"},
        {SelectWordRight, {Qt::CTRL | Qt::SHIFT | Qt::Key_Right},
         "Extends the selection one word to the right\nSelect Word Right"},
        {SelectBottom, {Qt::CTRL | Qt::SHIFT | Qt::Key_End}, nullptr},
        {SelectTop, {Qt::CTRL | Qt::SHIFT | Qt::Key_Home}, nullptr},
        {SelectAll, {Qt::CTRL | Qt::Key_A}, nullptr},
        {Copy, {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
         "Copy the selection and put it on the Clipboard\nCopy"},
        {Cut, {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
         "Cut the selection and put it on the Clipboard\nCut"},
        {Paste, {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}, "Insert Clipboard contents\nPaste"},
        {Merge, {},
         "Merges the contents of a disk file into this document at the current position\nMerge"},
        {Backspace, {Qt::Key_Backspace, Qt::SHIFT | Qt::Key_Backspace},
         "Deletes the character to the left of the current position\nBackspace"},
        {Erase, {Qt::Key_Delete}, "Erase the selection\nErase"},
        {Tab, {Qt::Key_Tab},
         "Moves the current position or selection one tabstop to the right\nTab"},
        {BackTab, {Qt::SHIFT | Qt::Key_Backtab, Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Tab},
         "Moves the current position or selection one tabstop to the left\nBackTab "},
        {Undo, {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}, "Undo the last action\nUndo"},
        {Redo, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z}, "Redo the previously undone action\nRedo"},
        {ToggleInsert, {Qt::Key_Insert}, nullptr},
        {ToggleBookmark, {Qt::CTRL | Qt::Key_F2},
         "Toggles a bookmark at the current line\nToggle Bookmark"},
        {NextBookmark, {Qt::Key_F2}, "Moves to the next bookmark\nNext Bookmark"},
        {PrevBookmark, {}, "Moves to the previous bookmark\nPrevious Bookmark"},
        {ClearBookmarks, {}, "Clears all bookmarks in this window\nClear All Bookmarks"},
        {FindNext, {Qt::Key_F3}, "Finds the next occurence of the search text\nFind Next"},
        {Find, {Qt::CTRL | Qt::Key_F}, "Find the specified text\nFind"},
        {Replace, {Qt::CTRL | Qt::Key_H}, "Replace specific text with different text\nReplace"},
    };
    // The returned reference stays valid for every caller because the table is static.
    return table;
}

// Finds the command bound to a pressed key combination. It returns 0 when no entry binds that key.
int SECEditViewCommandOfKey(QKeyCombination key) {
    // The keypad flag is dropped so that keypad keys match the same entries as the main keys. For
    // example, Home from the numeric keypad arrives with KeypadModifier and matches the Home entry
    // like the main Home key. Ctrl, Shift and Alt are kept, so Ctrl+Home still finds TopOfFile and
    // not Home. The pressed key becomes a one-key sequence, so only single-key bindings can match.
    const QKeySequence pressed(
        QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    // A linear scan of the whole table on each call. Entries are checked in the order they are
    // written, and the first one that lists the sequence is returned.
    for (const SECEditViewCommand& command : SECEditViewCommands()) {
        // contains() compares whole sequences, so this works for entries listing several keys.
        // Copy, for instance, matches on both Ctrl+C and Ctrl+Insert.
        if (command.keys.contains(pressed))
            return command.id;
    }
    // A key that no entry binds ends here, for example a plain letter with no modifier.
    return 0;
}
