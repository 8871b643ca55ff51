// The line arena: bump allocation from 1 MB chunks kept sorted by address,
// so Owns is a binary search.
#include "line_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kChunkSize = 1 << 20;
constexpr size_t kAlignment = 16;

}  // namespace

void* SECEditLineArena::Allocate(size_t size) {
    size = (size + kAlignment - 1) & ~(kAlignment - 1);
    if (static_cast<size_t>(limit_ - next_) < size) {
        const size_t chunkSize = std::max(kChunkSize, size);
        auto* begin = static_cast<char*>(std::aligned_alloc(kAlignment, chunkSize));
        if (!begin) {
            return nullptr;
        }
        AddChunk({begin, begin + chunkSize});
        next_ = begin;
        limit_ = begin + chunkSize;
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
    return after != chunks_.begin() && address < std::prev(after)->end;
}

void SECEditLineArena::Adopt(SECEditLineArena& other) {
    for (const Chunk& chunk : other.chunks_) {
        AddChunk(chunk);
    }
    other.chunks_.clear();
    other.next_ = other.limit_ = nullptr;
}

void SECEditLineArena::Release() {
    for (const Chunk& chunk : chunks_) {
        std::free(chunk.begin);
    }
    chunks_.clear();
    next_ = limit_ = nullptr;
}
