// The line batch: chunks from the heap, each starting with the count of its
// live records (the batch's own hold on the chunk being cut counts as one),
// the records cut from the rest in order.
#include "line_batch.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kUnit = 16;  // alignment of records, and the unit of batchUnits
constexpr size_t kMaxChunk = 1 << 20;
// Bytes of chunk per byte of text still to come: a record and the slack of
// its block take about 80 bytes besides the text, so lines of 27 bytes and
// more fit (shorter ones take a further chunk).
constexpr size_t kChunkPerTextByte = 4;
constexpr size_t kMinChunk = 256;

struct alignas(kUnit) ChunkHeader {
    size_t live;
};
static_assert(sizeof(ChunkHeader) == kUnit);
static_assert(alignof(std::max_align_t) >= kUnit, "malloc must align records");
static_assert(sizeof(SECEditLine) % kUnit == 0, "text blocks must stay aligned");

std::atomic<size_t> liveChunks{0};

ChunkHeader* HeaderOf(char* chunk) {
    return reinterpret_cast<ChunkHeader*>(chunk);
}

}  // namespace

SECEditLineBatch::~SECEditLineBatch() {
    if (chunk_) {
        Drop(chunk_);
    }
}

SECEditLine* SECEditLineBatch::Allocate(size_t size, size_t textLeft) {
    size = (size + kUnit - 1) & ~(kUnit - 1);
    if (static_cast<size_t>(limit_ - next_) < size && !NewChunk(size, textLeft)) {
        return nullptr;
    }
    auto* line = new (next_) SECEditLine{};
    line->batchUnits = static_cast<uint32_t>((next_ - chunk_) / kUnit);
    ++HeaderOf(chunk_)->live;
    next_ += size;
    return line;
}

// A chunk for a record of size bytes and about as much of the text left as
// fits in kMaxChunk; the one cut so far is let go.
bool SECEditLineBatch::NewChunk(size_t size, size_t textLeft) {
    const size_t wanted = std::clamp(textLeft * kChunkPerTextByte, kMinChunk, kMaxChunk);
    const size_t bytes = sizeof(ChunkHeader) + std::max(size, wanted);
    auto* chunk = static_cast<char*>(std::malloc(bytes));
    if (!chunk) {
        return false;
    }
    HeaderOf(chunk)->live = 1;  // the batch's hold
    liveChunks.fetch_add(1, std::memory_order_relaxed);
    if (chunk_) {
        Drop(chunk_);
    }
    chunk_ = chunk;
    next_ = chunk + sizeof(ChunkHeader);
    limit_ = chunk + bytes;
    return true;
}

void SECEditLineBatch::Free(SECEditLine* line) {
    Drop(reinterpret_cast<char*>(line) - size_t{line->batchUnits} * kUnit);
}

void SECEditLineBatch::Drop(char* chunk) {
    if (--HeaderOf(chunk)->live == 0) {
        std::free(chunk);
        liveChunks.fetch_sub(1, std::memory_order_relaxed);
    }
}

size_t SECEditLineBatch::LiveChunks() {
    return liveChunks.load(std::memory_order_relaxed);
}
