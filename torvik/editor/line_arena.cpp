// The line arena: bump allocation from 1 MB chunks kept sorted by address,
// so Owns is a binary search; recycled chunks are reused before new ones.
#include "line_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The standard chunk size; Recycle keeps only chunks of exactly this size in spare_, and Allocate
// takes a spare chunk only for requests that fit it.
constexpr size_t kChunkSize = 1 << 20;
constexpr size_t kAlignment = 16;

}  // namespace

void* SECEditLineArena::Allocate(size_t size) {
    // Rounds up to a multiple of 16 (20 becomes 32, 16 stays 16), so next_ stays 16-aligned
    // because every chunk begins aligned.
    size = (size + kAlignment - 1) & ~(kAlignment - 1);
    // With no current chunk next_ and limit_ are both null, so any nonzero request takes a chunk;
    // the unused tail of the previous chunk is abandoned.
    if (static_cast<size_t>(limit_ - next_) < size) {
        Chunk chunk{};
        if (size <= kChunkSize && !spare_.empty()) {
            chunk = spare_.back();
            spare_.pop_back();
        } else {
            // An oversized request gets a chunk of exactly its own size (3 MB in, a 3 MB chunk
            // out, nothing left over); both sizes are multiples of 16, as aligned_alloc requires.
            const size_t chunkSize = std::max(kChunkSize, size);
            chunk.begin = static_cast<char*>(std::aligned_alloc(kAlignment, chunkSize));
            if (!chunk.begin) {
                return nullptr;
            }
            chunk.end = chunk.begin + chunkSize;
        }
        // Sorted insertion keeps the invariant Owns relies on.
        AddChunk(chunk);
        next_ = chunk.begin;
        limit_ = chunk.end;
    }
    void* block = next_;
    next_ += size;
    return block;
}

void SECEditLineArena::AddChunk(Chunk chunk) {
    auto at = std::upper_bound(chunks_.begin(), chunks_.end(), chunk.begin,
                               [](const char* p, const Chunk& c) { return p < c.begin; });
    chunks_.insert(at, chunk);
}

bool SECEditLineArena::Owns(const void* p) const {
    const auto* address = static_cast<const char*>(p);
    auto after = std::upper_bound(chunks_.begin(), chunks_.end(), address,
                                  [](const char* q, const Chunk& c) { return q < c.begin; });
    // after is the first chunk starting above the address, so only the one before it can hold it:
    // with a chunk at A of 1 MB, A+10 finds that chunk and A+10 < end gives true.
    return after != chunks_.begin() && address < std::prev(after)->end;
}

void SECEditLineArena::Adopt(SECEditLineArena& other) {
    // The other arena's spare_ stays with it; our next_ and limit_ are untouched, so we keep
    // cutting our own current chunk.
    for (const Chunk& chunk : other.chunks_) {
        AddChunk(chunk);
    }
    other.chunks_.clear();
    other.next_ = other.limit_ = nullptr;
}

void SECEditLineArena::Release() {
    Recycle();
    ReleaseSpare();
}

void SECEditLineArena::Recycle() {
    for (const Chunk& chunk : chunks_) {
        // Oversized chunks are freed, never kept as spares.
        if (static_cast<size_t>(chunk.end - chunk.begin) == kChunkSize) {
            spare_.push_back(chunk);
        } else {
            std::free(chunk.begin);
        }
    }
    chunks_.clear();
    // Cleared so the next Allocate takes a chunk, from spare_ when one is there.
    next_ = limit_ = nullptr;
}

void SECEditLineArena::ReleaseSpare() {
    for (const Chunk& chunk : spare_) {
        std::free(chunk.begin);
    }
    spare_.clear();
}
