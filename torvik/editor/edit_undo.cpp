// The undo list of SECEditBuffer: a fixed block of entries, oldest first,
// with the applied ones before undoPosition and the redoable ones after it.
// Entries made in one group share a stamp and are undone and redone together,
// as are runs of single-byte edits of one kind on one line.
#include <cstdlib>
#include <cstring>

#include "edit_buffer.h"

namespace {

// Open groups across all buffers of the process; stamps stay per buffer.
int undoGroupDepth = 0;
// Source of group stamps: every group opened at depth 0 gets a new one, so
// two groups never merge however close in time they are; never 0.
uint32_t lastGroupStamp = 0;

bool CarriesText(int kind) {
    return kind == SECEditUndoDeleteText || kind == SECEditUndoInsertText ||
           kind == SECEditUndoDeleteColumn || kind == SECEditUndoInsertColumn ||
           kind == SECEditUndoInsertFile;
}

bool IsSingleByteKind(int kind) {
    return kind == SECEditUndoInsertChar || kind == SECEditUndoDeleteChar ||
           kind == SECEditUndoOverwrite;
}

// Whether undoing or redoing one of two neighbouring entries carries on with
// the other. A line end given to the last line belongs to the edit after it.
bool BelongTogether(const SECEditUndoEntry& earlier, const SECEditUndoEntry& later) {
    if (earlier.kind == SECEditUndoLineEnd) {
        return true;
    }
    if (earlier.groupStamp != 0 && earlier.groupStamp == later.groupStamp) {
        return true;
    }
    return IsSingleByteKind(earlier.kind) && earlier.kind == later.kind &&
           earlier.startLine == later.startLine;
}

char* CopyText(const char* text, size_t length) {
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

}  // namespace

void SECEditBuffer::DropOldestUndo() {
    for (int i = 0; i < SECEditUndoDropCount; ++i) {
        std::free(undoEntries[i].text);
    }
    const int kept = SECEditUndoCapacity - SECEditUndoDropCount;
    std::memmove(undoEntries, undoEntries + SECEditUndoDropCount, kept * sizeof(SECEditUndoEntry));
    std::memset(static_cast<void*>(undoEntries + kept), 0,
                SECEditUndoDropCount * sizeof(SECEditUndoEntry));
    undoPosition -= SECEditUndoDropCount;
    undoCount -= SECEditUndoDropCount;
    if (savedUndoPosition >= 0) {
        savedUndoPosition -= SECEditUndoDropCount;
        savedUndoPosition = savedUndoPosition < 0 ? -1 : savedUndoPosition;
    }
}

int SECEditBuffer::RecordUndo(const SECEditUndoEntry& entry, const char* text) {
    return RecordUndo(entry, text, text ? std::strlen(text) : 0);
}

int SECEditBuffer::RecordUndo(const SECEditUndoEntry& entry, const char* text, size_t length) {
    if (!undoEntries) {
        return 0;
    }
    if (undoPosition == SECEditUndoCapacity) {
        DropOldestUndo();
    }
    SECEditUndoEntry& slot = undoEntries[undoPosition];
    std::free(slot.text);
    slot = SECEditUndoEntry{};
    slot.kind = entry.kind;
    slot.startLine = entry.startLine;
    slot.startOffset = entry.startOffset;
    slot.groupStamp = groupStamp;
    int result = 1;
    if (entry.kind == SECEditUndoSplitLine || entry.kind == SECEditUndoJoinLines) {
        slot.endLine = entry.endLine;
        slot.endOffset = entry.endOffset;
    } else if (entry.kind == SECEditUndoInsertChar || entry.kind == SECEditUndoDeleteChar) {
        slot.newChar = entry.newChar;
    } else if (entry.kind == SECEditUndoOverwrite) {
        slot.newChar = entry.newChar;
        slot.oldChar = entry.oldChar;
    } else if (CarriesText(entry.kind)) {
        slot.endLine = entry.endLine;
        slot.endOffset = entry.endOffset;
        const bool emptyRange =
            slot.startLine == slot.endLine && slot.startOffset == slot.endOffset;
        if (text && !emptyRange) {
            slot.text = CopyText(text, length);
            result = slot.text ? 1 : 0;
        }
        if (slot.endLine < slot.startLine) {
            std::swap(slot.startLine, slot.endLine);
            std::swap(slot.startOffset, slot.endOffset);
        }
    }
    // A new edit discards the redo branch, and with it a saved position
    // that lay in it.
    if (savedUndoPosition > undoPosition) {
        savedUndoPosition = -1;
    }
    for (int i = undoPosition + 1; i < undoCount; ++i) {
        std::free(undoEntries[i].text);
        undoEntries[i].text = nullptr;
    }
    undoPosition = undoCount = undoPosition + 1;
    return result;
}

int SECEditBuffer::UndoGroup(int open) {
    if (open) {
        if (undoGroupDepth == 0) {
            if (++lastGroupStamp == 0) {
                ++lastGroupStamp;
            }
            groupStamp = lastGroupStamp;
        }
        return ++undoGroupDepth;
    }
    if (undoGroupDepth > 0 && --undoGroupDepth == 0) {
        groupStamp = 0;
    }
    return undoGroupDepth;
}

void SECEditBuffer::ResetUndo() {
    if (undoEntries) {
        for (int i = 0; i < SECEditUndoCapacity; ++i) {
            std::free(undoEntries[i].text);
            undoEntries[i].text = nullptr;
            undoEntries[i].kind = SECEditUndoNone;
        }
    }
    undoPosition = undoCount = 0;
    groupStamp = 0;
    savedUndoPosition = 0;
}

void SECEditBuffer::MarkSaved() {
    savedUndoPosition = undoPosition;
    SetModified(0);
}

// After an undo or redo the text equals the saved one exactly when the list
// stands where it stood at the last load or save.
void SECEditBuffer::UpdateModifiedFromUndo() {
    SetModified(undoPosition == savedUndoPosition ? 0 : 1);
}

// The positions and text an entry is applied with.
struct SECEditBuffer::EntryPlaces {
    SECEditPos start;
    SECEditPos end;
    const char* text;
    int textLength;
};

SECEditBuffer::EntryPlaces SECEditBuffer::PlacesOf(const SECEditUndoEntry& entry) {
    const char* text = entry.text ? entry.text : "";
    return {{GetLine(entry.startLine), entry.startOffset},
            {GetLine(entry.endLine), entry.endOffset},
            text,
            static_cast<int>(std::strlen(text))};
}

// Runs the inverse of one entry, with recording off.
void SECEditBuffer::UndoEntry(const SECEditUndoEntry& entry) {
    auto [start, end, text, length] = PlacesOf(entry);
    switch (entry.kind) {
        case SECEditUndoInsertChar:
            DeleteChar(start, 0);
            break;
        case SECEditUndoDeleteChar:
            InsertChar(start, entry.newChar, 1, 0);
            break;
        case SECEditUndoDeleteText:
            InsertText(start, text, length, 0);
            break;
        case SECEditUndoInsertText:
        case SECEditUndoInsertFile:
            DeleteRange(start, end, 0);
            break;
        case SECEditUndoSplitLine:
            JoinLines(start, 0);
            break;
        case SECEditUndoJoinLines:
            SplitLine(start, 0);
            break;
        case SECEditUndoOverwrite:
            // Overwriting at the text end had inserted the byte before the
            // line end (whatever its bytes) or at the end of a line without
            // one; taking it out again restores the line.
            if (entry.oldChar == '\r' || entry.oldChar == '\n' || entry.oldChar == 0) {
                DeleteChar(start, 0);
            } else {
                InsertChar(start, entry.oldChar, 0, 0);
            }
            break;
        case SECEditUndoDeleteColumn:
            InsertColumnText(start, text, length, 0);
            break;
        case SECEditUndoInsertColumn:
            if (entry.endLine != entry.startLine) {
                end.line = GetLine(entry.endLine - 1);
            }
            DeleteColumnBlock(start, end, 0);
            break;
        case SECEditUndoLineEnd:
            RemoveLineEnd(start.line);
            SetModified(1);
            break;
        default:
            break;
    }
}

// Applies one entry again, with recording off.
void SECEditBuffer::RedoEntry(const SECEditUndoEntry& entry) {
    auto [start, end, text, length] = PlacesOf(entry);
    switch (entry.kind) {
        case SECEditUndoInsertChar:
            InsertChar(start, entry.newChar, 1, 0);
            break;
        case SECEditUndoDeleteChar:
            DeleteChar(start, 0);
            break;
        case SECEditUndoDeleteText:
            DeleteRange(start, end, 0);
            break;
        case SECEditUndoInsertText:
            InsertText(start, text, length, 0);
            break;
        case SECEditUndoSplitLine:
            SplitLine(start, 0);
            break;
        case SECEditUndoJoinLines:
            JoinLines(start, 0);
            break;
        case SECEditUndoOverwrite:
            InsertChar(start, entry.newChar, 0, 0);
            break;
        case SECEditUndoDeleteColumn:
            DeleteColumnBlock(start, end, 0);
            break;
        case SECEditUndoInsertColumn:
            InsertColumnText(start, text, length, 0);
            break;
        case SECEditUndoInsertFile:
            InsertFile(start, text, 0);
            break;
        case SECEditUndoLineEnd:
            AppendLineEnd(start.line);
            SetModified(1);
            break;
        default:
            break;
    }
}

int SECEditBuffer::Undo() {
    if (undoPosition == 0) {
        return 0;
    }
    replaying_ = true;
    for (;;) {
        const SECEditUndoEntry& taken = undoEntries[--undoPosition];
        UndoEntry(taken);
        if (undoPosition == 0 || !BelongTogether(undoEntries[undoPosition - 1], taken)) {
            replaying_ = false;
            UpdateModifiedFromUndo();
            return 1;
        }
    }
}

int SECEditBuffer::Redo() {
    if (undoCount == 0 || undoPosition >= undoCount) {
        return 0;
    }
    replaying_ = true;
    for (;;) {
        const SECEditUndoEntry& applied = undoEntries[undoPosition++];
        RedoEntry(applied);
        if (undoPosition >= undoCount || !BelongTogether(applied, undoEntries[undoPosition])) {
            replaying_ = false;
            UpdateModifiedFromUndo();
            return 1;
        }
    }
}
