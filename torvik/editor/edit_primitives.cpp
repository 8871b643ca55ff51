// The editing primitives of SECEditBuffer: inserting and deleting bytes,
// splitting and joining lines, padding, and inserting multi-line and column
// text. Each fails with 22575 on a read-only buffer before touching anything,
// records an undo entry when asked, and marks the buffer modified.
//
// Line numbers: undo entries store 1-based line numbers. Every primitive
// that links or unlinks lines tells the numbering (edit_numbering.cpp), which
// keeps GetLineNumber and lineCount current at a cost independent of the
// document's length.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_buffer.h"
#include "edit_undo_group.h"
#include "edit_line_block.h"

// --- Helpers ---

SECEditUndoEntry SECEditBuffer::EntryAt(int kind, const SECEditLine* line, int offset) const {
    SECEditUndoEntry entry{};
    entry.kind = kind;
    entry.startLine = GetLineNumber(line);
    entry.startOffset = offset;
    return entry;
}

void SECEditBuffer::RecordRange(int kind, SECEditPos start, SECEditPos end, std::string_view text) {
    SECEditUndoEntry entry = EntryAt(kind, start.line, start.offset);
    entry.endLine = end.line == start.line ? entry.startLine : GetLineNumber(end.line);
    entry.endOffset = end.offset;
    RecordUndo(entry, text.data(), text.size());
}

// Gives a line without a line end (only the last line can lack one) the
// buffer's line end, recorded so that undoing takes it off again and the
// bytes come back exactly. Undo and Redo replay those entries themselves, so
// the operations they run add no line end.
int SECEditBuffer::EnsureLineEnd(SECEditLine* line, int record) {
    if (replaying_ || TextEnd(line) != line->length) {
        return 0;
    }
    if (!AppendLineEnd(line)) {
        return SECEditErrOutOfMemory;
    }
    if (record) {
        RecordUndo(EntryAt(SECEditUndoLineEnd, line, TextEnd(line)), nullptr);
    }
    return 0;
}

bool SECEditBuffer::AppendLineEnd(SECEditLine* line) {
    if (TextEnd(line) != line->length) {
        return true;
    }
    if (!GrowLine(line, line->length + lineEndLength)) {
        return false;
    }
    std::memcpy(line->text + line->length, lineEnd, lineEndLength + 1);
    line->length += lineEndLength;
    return true;
}

void SECEditBuffer::RemoveLineEnd(SECEditLine* line) {
    line->length = TextEnd(line);
    line->text[line->length] = 0;
}

// A line removed by an edit takes its bookmark with it.
void SECEditBuffer::DropLine(SECEditLine* line) {
    if (line->flags & SECEditLineBookmark) {
        --bookmarkCount;
    }
    FreeLine(line);
}

// Takes the consecutive lines first to last out of the list (first is never
// the head) and frees them.
void SECEditBuffer::UnlinkAndDrop(SECEditLine* first, SECEditLine* last) {
    int count = 1;
    for (const SECEditLine* line = first; line != last; line = line->next) {
        ++count;
    }
    SECEditLine* after = last->next;
    LinesUnlinking(first, count, after);
    first->prev->next = after;
    if (after) {
        after->prev = first->prev;
    }
    last->next = nullptr;
    while (first) {
        SECEditLine* next = first->next;
        DropLine(first);
        first = next;
    }
}

// --- PadToPosition ---

int SECEditBuffer::PadToPosition(SECEditPos& pos, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    return PadLine(pos, record);
}

// Every insertion pads through here, so positions are made safe here too: a
// negative offset means the line start, and padding never reaches beyond the
// widest line (a caller's wild offset must not allocate gigabytes).
int SECEditBuffer::PadLine(SECEditPos& pos, int record) {
    SECEditLine* line = pos.line;
    if (!line->text && !GrowLine(line, lineEndLength)) {
        return SECEditErrOutOfMemory;
    }
    pos.offset = std::max(pos.offset, 0);
    const int textEnd = TextEnd(line);
    const int gap = pos.offset - textEnd;
    if (gap <= 0) {
        return 0;
    }
    if (OffsetToColumn(line, textEnd) + gap > SECEditMaxLineLength) {
        return SECEditErrLineTooLong;
    }
    int tabs = 0;
    int spaces = gap;
    if (keepTabs) {
        const int column = OffsetToColumn(line, textEnd);
        const int target = column + gap;
        tabs = gap / tabSize;
        // Without a whole tab stop in the gap only spaces fit; otherwise the
        // tabs reach the stop tabSize * (tabs + column / tabSize).
        spaces = tabs ? target - tabSize * (tabs + column / tabSize) : gap;
    }
    const int padding = tabs + spaces;
    if (int result = EnsureLineEnd(line, record)) {
        return result;
    }
    if (!GrowLine(line, line->length + padding)) {
        return SECEditErrOutOfMemory;
    }
    char* at = line->text + textEnd;
    std::memmove(at + padding, at, line->length - textEnd + 1);
    std::memset(at, '\t', tabs);
    std::memset(at + tabs, ' ', spaces);
    line->length += padding;
    pos.offset = textEnd + padding;
    if (record) {
        std::string text(at, padding);
        RecordRange(SECEditUndoInsertText, {line, textEnd}, pos, text);
    }
    SetModified(1);
    return 0;
}

// --- Characters ---

int SECEditBuffer::InsertChar(SECEditPos pos, char c, int insert, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    return InsertCharAt(pos, c, insert, record);
}

int SECEditBuffer::InsertCharAt(SECEditPos pos, char c, int insert, int record) {
    SECEditLine* line = pos.line;
    int result = PadLine(pos, record);
    if (!result) {
        result = EnsureLineEnd(line, record);
    }
    if (result) {
        return result;
    }
    if (!GrowLine(line, line->length + 1)) {
        return SECEditErrOutOfMemory;
    }
    char* at = line->text + pos.offset;
    // Beyond the text the padding is an entry of its own; what is overwritten
    // there is the line end, so undoing takes the byte out again.
    const char oldChar = *at;
    if (insert || pos.offset >= TextEnd(line)) {
        // Overwriting at the text end moves the line end right instead.
        std::memmove(at + 1, at, line->length - pos.offset + 1);
        ++line->length;
    }
    *at = c;
    if (record) {
        SECEditUndoEntry entry =
            EntryAt(insert ? SECEditUndoInsertChar : SECEditUndoOverwrite, line, pos.offset);
        entry.newChar = c;
        entry.oldChar = oldChar;
        RecordUndo(entry, nullptr);
    }
    SetModified(1);
    return 0;
}

// In insert mode the string is one undo entry that deletes it again. In
// overwrite mode deleting would lose the bytes it replaced, so each byte is
// recorded as an overwrite of its own, all in one group.
int SECEditBuffer::InsertString(SECEditPos pos, const char* text, int insert, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    const bool group = record && !insert;
    if (group) {
        UndoGroup(1);
    }
    int result = PadLine(pos, record);
    if (!result && *text) {
        result = EnsureLineEnd(pos.line, record);
    }
    const SECEditPos start = pos;
    for (; !result && *text; ++text, ++pos.offset) {
        result = InsertCharAt(pos, *text, insert, group);
    }
    if (record && insert && pos.offset > start.offset) {
        std::string inserted(start.line->text + start.offset, pos.offset - start.offset);
        RecordRange(SECEditUndoInsertText, start, pos, inserted);
    }
    if (group) {
        UndoGroup(0);
    }
    return result;
}

int SECEditBuffer::DeleteChar(SECEditPos pos, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    SECEditLine* line = pos.line;
    if (!line->text || pos.offset < 0 || pos.offset >= TextEnd(line)) {
        return SECEditErrJoinLine;
    }
    char* at = line->text + pos.offset;
    const char removed = *at;
    std::memmove(at, at + 1, line->length - pos.offset);
    --line->length;
    if (record) {
        SECEditUndoEntry entry = EntryAt(SECEditUndoDeleteChar, line, pos.offset);
        entry.newChar = removed;
        RecordUndo(entry, nullptr);
    }
    SetModified(1);
    return 0;
}

// Deleting count bytes one at a time at the same place removes the bytes up
// to the text end and then stops having an effect; done as one move.
int SECEditBuffer::DeleteChars(SECEditPos pos, int count, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    SECEditLine* line = pos.line;
    const int available = line->text && pos.offset >= 0 ? TextEnd(line) - pos.offset : 0;
    const int n = std::min(count, available);
    if (n > 0) {
        char* at = line->text + pos.offset;
        if (record) {
            std::string removed(at, n);
            RecordRange(SECEditUndoDeleteText, pos, {line, pos.offset + n}, removed);
        }
        std::memmove(at, at + n, line->length - pos.offset - n + 1);
        line->length -= n;
    }
    SetModified(1);
    return 0;
}

// --- Lines ---

// The line is cut at the position (at most at its text end); the bytes after
// the cut, with the line end, go to a new line after it, and the cut line
// gets the line end. Cutting a line that has no line end (the last line)
// thus gives it one and leaves the new last line without one, so no line in
// the middle of the list ever lacks its line end.
int SECEditBuffer::SplitLine(SECEditPos pos, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    SECEditLine* line = pos.line;
    if (!line->text && !GrowLine(line, lineEndLength)) {
        return SECEditErrOutOfMemory;
    }
    const int cut = std::clamp(pos.offset, 0, TextEnd(line));
    const int moved = line->length - cut;
    SECEditLine* newLine = NewLine(moved + lineEndLength);
    if (!newLine || !GrowLine(line, cut + lineEndLength)) {
        FreeLine(newLine);
        return SECEditErrOutOfMemory;
    }
    std::memcpy(newLine->text, line->text + cut, moved);
    newLine->length = moved;
    line->length = cut;
    std::memcpy(line->text + cut, lineEnd, lineEndLength + 1);
    line->length += lineEndLength;
    LinkAfter(newLine, line);
    LinesLinked(newLine, 1);
    if (record) {
        RecordRange(SECEditUndoSplitLine, {line, cut}, {newLine, 0});
    }
    SetModified(1);
    return 0;
}

int SECEditBuffer::JoinLines(SECEditPos pos, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    SECEditLine* line = pos.line;
    SECEditLine* next = line->next;
    if (!next) {
        return SECEditErrEndOfFile;
    }
    if (OffsetToColumn(line, line->length) + OffsetToColumn(next, next->length) >
        SECEditMaxLineLength) {
        return SECEditErrLineTooLong;
    }
    UndoGroup(1);
    int result = JoinLinesUnchecked(pos, record);
    UndoGroup(0);
    return result;
}

int SECEditBuffer::JoinLinesUnchecked(SECEditPos pos, int record) {
    SECEditLine* line = pos.line;
    SECEditLine* next = line->next;
    const bool firstIsEmpty = line->length == 2 && line->text[0] == '\r' && line->text[1] == '\n';
    if (int result = PadLine(pos, record)) {
        return result;
    }
    const int nextLength = next->text ? next->length : 0;
    // The lines meet at the text end, also when the position lies inside the
    // text: that is where undoing splits them again.
    const int joinAt = TextEnd(line);
    if (!GrowLine(line, joinAt + nextLength + 1)) {
        return SECEditErrOutOfMemory;
    }
    RemoveLineEnd(line);
    if (nextLength) {
        std::memcpy(line->text + line->length, next->text, nextLength + 1);
    }
    line->length += nextLength;
    if ((next->flags & SECEditLineBookmark) && firstIsEmpty &&
        !(line->flags & SECEditLineBookmark)) {
        line->flags |= SECEditLineBookmark;
        next->flags &= ~SECEditLineBookmark;
    }
    UnlinkAndDrop(next, next);
    if (record) {
        SECEditUndoEntry entry = EntryAt(SECEditUndoJoinLines, line, joinAt);
        entry.endLine = entry.startLine + 1;
        RecordUndo(entry, nullptr);
    }
    SetModified(1);
    return 0;
}

// --- Ranges ---

int SECEditBuffer::DeleteRange(SECEditPos start, SECEditPos end, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    if (!start.line || !end.line || (start.line == end.line && start.offset == end.offset)) {
        return SECEditErrNoSelection;
    }
    if (start.line == end.line) {
        if (end.offset < start.offset) {
            std::swap(start, end);
        }
        return DeleteChars(start, end.offset - start.offset, record);
    }
    if (GetLineNumber(end.line) < GetLineNumber(start.line)) {
        std::swap(start, end);
    }
    SECEditLine* first = start.line;
    SECEditLine* last = end.line;
    // A start in the virtual space after the text deletes from the text end,
    // so undoing the deletion puts back exactly what was there.
    start.offset = std::clamp(start.offset, 0, first->text ? TextEnd(first) : 0);
    end.offset = std::clamp(end.offset, 0, last->text ? TextEnd(last) : 0);
    if (record) {
        RecordRange(SECEditUndoDeleteText, start, end, GetText(start, end));
    }
    if (first->text && start.offset < TextEnd(first)) {
        std::memmove(first->text + start.offset, first->text + TextEnd(first),
                     first->length - TextEnd(first) + 1);
        first->length -= TextEnd(first) - start.offset;
        EnsureLineEnd(first, 0);
    }
    if (last->text && end.offset > 0) {
        std::memmove(last->text, last->text + end.offset, last->length - end.offset + 1);
        last->length -= end.offset;
    }
    if (first->next != last) {
        UnlinkAndDrop(first->next, last->prev);
    }
    int result = JoinLines(start, 0);
    SetModified(1);
    return result == SECEditErrEndOfFile ? 0 : result;
}

int SECEditBuffer::DeleteColumnBlock(SECEditPos corner1, SECEditPos corner2, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    if (!IsBefore(corner1, corner2)) {
        std::swap(corner1, corner2);
    }
    const int leftOffset = std::min(corner1.offset, corner2.offset);
    const int count = std::abs(corner2.offset - corner1.offset);
    const int column = OffsetToColumn(corner1.line, leftOffset);
    if (record) {
        RecordRange(SECEditUndoDeleteColumn, {corner1.line, leftOffset},
                    {corner2.line, leftOffset + count}, GetColumnText(corner1, corner2));
    }
    for (SECEditLine* line = corner1.line; line; line = line->next) {
        DeleteChars({line, ColumnToOffset(line, column)}, count, 0);
        if (line == corner2.line) {
            break;
        }
    }
    SetModified(1);
    return 0;
}

// --- Multi-line text ---

int SECEditBuffer::InsertText(SECEditPos pos, const char* text, int length, int record,
                              int* outLength) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    if (outLength) {
        *outLength = 0;
    }
    if (length <= 0) {
        return 0;
    }
    // The lines are made straight from the caller's text unless its line
    // ends have to be converted first.
    std::string converted;
    std::string_view bytes(text, length);
    const int found = DetectLineEnd(text, length);
    if (found >= 0 && found != lineEndType) {
        converted.assign(bytes);
        ConvertLineEnds(converted, lineEndType);
        bytes = converted;
    }
    const Chain chain = SplitIntoChain(bytes.data(), static_cast<int>(bytes.size()));
    if (!chain.first) {
        return SECEditErrOutOfMemory;
    }
    return LinkChainInto(pos, chain, bytes, record, outLength);
}

// Splits the position's line, links chain between the halves and joins the
// ends, so the chain's text stands at the position.
int SECEditBuffer::LinkChainInto(SECEditPos pos, const Chain& chain, std::string_view text,
                                 int record, int* outLength) {
    int result = PadLine(pos, record);
    if (!result) {
        result = SplitLine(pos, 0);
    }
    if (result) {
        FreeLines(chain.first);
        return result;
    }
    SECEditLine* first = pos.line;
    SECEditLine* second = first->next;
    SECEditLine* chainLast = chain.last;
    first->next = chain.first;
    chain.first->prev = first;
    chainLast->next = second;
    second->prev = chainLast;
    LinesLinked(chain.first, chain.count, chain.marks);

    SECEditLine* lastNew = chainLast == chain.first ? first : chainLast;
    const bool lastHasEnd = TextEnd(chainLast) != chainLast->length;
    const int endOffset = (lastNew == first ? pos.offset : 0) + chainLast->length;
    result = JoinLines(pos, 0);
    if (!result && !lastHasEnd) {
        result = JoinLines({lastNew, endOffset}, 0);
        if (result == SECEditErrEndOfFile) {
            result = 0;
        }
    }
    if (!result) {
        if (record) {
            SECEditPos end = lastHasEnd ? SECEditPos{second, 0} : SECEditPos{lastNew, endOffset};
            RecordRange(SECEditUndoInsertText, pos, end, text);
        }
        if (outLength) {
            *outLength = static_cast<int>(text.size());
        }
    }
    SetModified(1);
    return result;
}

// A tab whose cell covers column without starting there becomes as many
// spaces as it is wide, so that bytes can go in exactly at column.
int SECEditBuffer::SpreadTabAt(SECEditLine* line, int column, int record) {
    const int offset = ColumnToOffset(line, column);
    if (!line->text || offset >= TextEnd(line) || line->text[offset] != '\t' ||
        OffsetToColumn(line, offset) == column) {
        return 0;
    }
    const int width = OffsetToColumn(line, offset + 1) - OffsetToColumn(line, offset);
    const int result = DeleteChar({line, offset}, record);
    return result ? result : InsertString({line, offset}, std::string(width, ' ').c_str(), 1, record);
}

int SECEditBuffer::InsertColumnText(SECEditPos pos, const char* text, int length, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    SetModified(1);
    std::string converted(text, std::max(length, 0));
    int found = DetectLineEnd(converted.data(), static_cast<int>(converted.size()));
    if (found >= 0 && found != lineEndType) {
        ConvertLineEnds(converted, lineEndType);
    }
    SECEditLine* rows = SplitIntoLines(converted.data(), static_cast<int>(converted.size()));
    if (!rows) {
        return converted.empty() ? 0 : SECEditErrOutOfMemory;
    }
    // Column blocks are rectangular: every row is as wide as the first;
    // shorter rows are filled with spaces.
    const int width = TextEnd(rows);
    const int column = OffsetToColumn(pos.line, pos.offset);
    // First the room for the block: every line padded to the column (a tab
    // across the column turned into spaces, so every row starts exactly
    // there), and a line split off after the last line reached. These steps are recorded
    // (in one group with the block), the block's own entry after them, so
    // undoing it leaves the lines as they were before the rows went in, and
    // then the padding and the split are undone exactly.
    SECEditUndoGroup group(*this);
    int result = 0;
    SECEditLine* line = pos.line;
    for (SECEditLine* row = rows; row && line && !result; row = row->next) {
        result = SpreadTabAt(line, column, record);
        SECEditPos at{line, ColumnToOffset(line, column)};
        if (!result && (result = PadLine(at, record)) == 0 && !line->next) {
            result = SplitLine({line, TextEnd(line)}, record);
        }
        line = line->next;
    }
    SECEditPos start{};
    line = pos.line;
    for (SECEditLine* row = rows; row && line && !result; row = row->next) {
        std::string bytes(row->text, std::min(width, TextEnd(row)));
        bytes.resize(width, ' ');
        SECEditPos at{line, ColumnToOffset(line, column)};
        if ((result = InsertString(at, bytes.c_str(), 1, 0)) == 0 && !start.line) {
            start = at;
        }
        line = line->next;
    }
    FreeLines(rows);
    if (record && start.line && line) {
        RecordRange(SECEditUndoInsertColumn, start, {line, start.offset + width},
                    converted);
    }
    return result;
}
