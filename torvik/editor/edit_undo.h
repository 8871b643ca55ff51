// One entry of a buffer's undo list. Entries are plain data so the list can
// be one fixed block and dropping old history is a single block move.
#pragma once

#include <cstdint>

// Entry kinds: what was done, and so what undo and redo do.
enum SECEditUndoKind : int32_t {
    SECEditUndoNone = 0,           // empty slot
    SECEditUndoInsertChar = 1,     // InsertChar in insert mode
    SECEditUndoDeleteChar = 2,     // DeleteChar
    SECEditUndoDeleteText = 3,     // DeleteChars, DeleteRange
    SECEditUndoInsertText = 4,     // InsertString, InsertText, PadToPosition
    SECEditUndoMarker = 5,         // undo and redo do nothing
    SECEditUndoSplitLine = 6,      // SplitLine
    SECEditUndoJoinLines = 7,      // JoinLines
    SECEditUndoOverwrite = 8,      // InsertChar in overwrite mode
    SECEditUndoDeleteColumn = 9,   // DeleteColumnBlock
    SECEditUndoInsertColumn = 10,  // InsertColumnText
    SECEditUndoInsertFile = 11,    // InsertFile
    // The last line was given a line end that it lacked (the first insertion
    // into it); undone and redone with the entry after it.
    SECEditUndoLineEnd = 12,
};

constexpr int SECEditUndoCapacity = 2048;  // entries in the list
constexpr int SECEditUndoDropCount = 512;  // oldest entries dropped when it is full

struct SECEditUndoEntry {
    int32_t kind;         // SECEditUndoKind
    int32_t startLine;    // 1-based line number of the start position
    int32_t startOffset;  // byte offset of the start position
    int32_t endLine;      // kinds 3, 4, 6, 7, 9, 10, 11
    int32_t endOffset;
    char newChar;         // kinds 1, 2: the byte inserted or deleted; 8: the new byte
    char oldChar;         // kind 8: the byte overwritten
    uint32_t groupStamp;  // stamp of the group the entry was made in; 0 outside groups
    char* text;           // kinds 3, 4, 9, 10, 11: owned copy (malloc), null for an empty range
};
