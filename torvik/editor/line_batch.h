// Storage for the lines that one insertion makes (a paste, the text an undo
// puts back). Their records, each with its first text block, are cut from
// chunks of up to 1 MB, so building a line costs no heap allocation of its
// own and the lines of one insertion lie next to each other in memory.
// Unlike the line arena, whose memory lives as long as the document, a
// chunk counts the records cut from it that are still alive and goes back
// to the heap as soon as the last of them is freed; a record finds its
// chunk through SECEditLine::batchUnits. A line that outlives its
// neighbours thus keeps its chunk (at most 1 MB) until it goes too.
#pragma once

#include <cstddef>

#include "edit_line.h"

class SECEditLineBatch {
  public:
    SECEditLineBatch() = default;
    SECEditLineBatch(const SECEditLineBatch&) = delete;
    SECEditLineBatch& operator=(const SECEditLineBatch&) = delete;
    // Lets go of the chunk being cut; the lines made keep it alive.
    ~SECEditLineBatch();

    // A cleared record followed by room for a text block, size bytes in
    // all; null when memory is exhausted. textLeft is the text still to be
    // made into lines after this one, which sizes a new chunk.
    SECEditLine* Allocate(size_t size, size_t textLeft);
    // Frees a record made by Allocate (batchUnits != 0); the text block that
    // came with it goes too, a later one is the caller's.
    static void Free(SECEditLine* line);
    // Chunks alive in the process, across all buffers (a leak shows here).
    static size_t LiveChunks();

  private:
    bool NewChunk(size_t size, size_t textLeft);
    static void Drop(char* chunk);

    char* chunk_ = nullptr;  // the chunk being cut, held by the batch too
    char* next_ = nullptr;   // its free space: [next_, limit_)
    char* limit_ = nullptr;
};
