// Storage for the lines read from a file. Reading a file makes one record
// (with its first text block) per line; taking them from large chunks
// instead of one heap allocation each makes loading about as fast as the
// bare read loop and saves the allocator's per-block overhead. A record in
// the arena is never freed on its own: the buffer releases the whole arena
// when it drops its entire line list (loading another file, destruction), so
// lines deleted by editing keep their arena bytes until then. Text blocks
// that grow later come from the heap as usual.
#pragma once

#include <cstddef>
#include <vector>

class SECEditLineArena {
  public:
    SECEditLineArena() = default;
    SECEditLineArena(const SECEditLineArena&) = delete;
    SECEditLineArena& operator=(const SECEditLineArena&) = delete;
    ~SECEditLineArena() { Release(); }

    // size bytes aligned to 16, or null when memory is exhausted.
    void* Allocate(size_t size);
    // Whether p lies in one of the arena's chunks.
    bool Owns(const void* p) const;
    // Takes over the chunks of other (whose lines moved to our owner).
    void Adopt(SECEditLineArena& other);
    // Frees every chunk; nothing allocated from the arena may be used after.
    void Release();
    // Keeps the chunks for the next allocations instead (reading the next
    // file then reuses memory already mapped); nothing allocated before may
    // be used after. ReleaseSpare frees what was not reused.
    void Recycle();
    void ReleaseSpare();

  private:
    struct Chunk {
        char* begin;
        char* end;
    };
    void AddChunk(Chunk chunk);

    std::vector<Chunk> chunks_;  // invariant: sorted by begin, not overlapping
    std::vector<Chunk> spare_;   // recycled chunks of the standard size, unused
    char* next_ = nullptr;       // free space of the newest chunk: [next_, limit_)
    char* limit_ = nullptr;
};
