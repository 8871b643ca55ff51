// Lines and positions of the editor's text. A document is a doubly linked
// list of line records; each record owns one block of bytes holding the
// line's characters, then its line-end bytes, then a NUL. Records are made
// and freed only by SECEditBuffer.
#pragma once

#include <cstdint>

// Widest line, in display columns (tabs counted by their expansion).
constexpr int SECEditMaxLineLength = 16384;

// Line-end conventions and the bytes they stand for.
enum SECEditLineEnd : int {
    SECEditLineEndCrLf = 0,  // CR LF
    SECEditLineEndLfCr = 1,  // LF CR
    SECEditLineEndLf = 2,    // LF
    SECEditLineEndCr = 3,    // CR
};

// Bits of SECEditLine::flags.
constexpr uint32_t SECEditLineBookmark = 0x4;
constexpr uint32_t SECEditLineSelectionStart = 0x800;  // start column in selectionMarks
constexpr uint32_t SECEditLineSelectionEnd = 0x1000;   // end column in selectionMarks
constexpr uint32_t SECEditLineLandmark = 0x10000;      // in the buffer's line index (GetLine)

struct SECEditLine {
    SECEditLine* next;  // following line, null for the last line
    SECEditLine* prev;  // preceding line, null for the first line
    // Characters, then the line-end bytes (when the line has them), then NUL.
    // Null for a record made without a block.
    char* text;
    int32_t length;    // bytes in use in text, line end included, NUL excluded
    int32_t capacity;  // size of the text block; invariant: length < capacity
    // Pending selection repaint: low 16 bits start column, high 16 bits end column.
    uint32_t selectionMarks;
    uint32_t flags;  // SECEditLineBookmark, SECEditLineSelectionStart/End, SECEditLineLandmark

  private:
    // The numbering of SECEditBuffer: the 1-based line number of a landmark
    // line; stale on every other line. Everybody else asks the buffer
    // (SECEditBuffer::GetLineNumber).
    friend class SECEditBuffer;
    int32_t number;
    // A record cut from a line batch (line_batch.h): its distance from the
    // start of its chunk, in 16-byte units; 0 for any other record.
    friend class SECEditLineBatch;
    uint32_t batchUnits;
};

// A place in the text: a line record and a 0-based byte offset into its text.
// The offset may lie beyond the line's text (virtual space after the end).
struct SECEditPos {
    SECEditLine* line = nullptr;
    int32_t offset = 0;
};
