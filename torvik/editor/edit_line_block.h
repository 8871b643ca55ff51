// Allocation of line records and their text blocks, shared by the buffer's
// source files. A record made with a text block carries that first block in
// the same allocation, right after the record, so building a line costs one
// allocation; a block that has to grow later is a separate allocation.
#pragma once

#include "edit_line.h"

// Capacity of a block that holds size bytes: 16 to 31 bytes of slack, a
// multiple of 16.
inline int SECEditBlockSize(int size) {
    return (size + 31) & ~15;
}

// The text block allocated together with the record.
inline char* SECEditInlineText(SECEditLine* line) {
    return reinterpret_cast<char*>(line + 1);
}

// Largest size a block may be asked for without overflowing the rounding.
constexpr int SECEditMaxBlockRequest = 0x7FFFFFFF - 32;
