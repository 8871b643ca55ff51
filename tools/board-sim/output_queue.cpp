// output_queue.cpp - ordered, optionally delayed and lossy output of the
// simulated board.
#include "output_queue.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace boardsim {

// sent_count_ carries over between calls, so the loss pattern runs across the whole stream. With
// drop_every 3 and two bytes already sent, the first byte of the next call is the one lost. With 0
// nothing is lost, but the count still grows.
std::string OutputQueue::without_dropped(std::string_view bytes, unsigned drop_every) {
    if (drop_every == 0) {
        sent_count_ += bytes.size();
        return std::string(bytes);
    }
    std::string kept;
    kept.reserve(bytes.size());
    for (char byte : bytes) {
        if (++sent_count_ % drop_every != 0)
            kept.push_back(byte);
    }
    return kept;
}

void OutputQueue::push(std::string_view bytes, Clock::time_point due, unsigned drop_every) {
    std::string kept = without_dropped(bytes, drop_every);
    if (kept.empty())
        return;
    pending_ += kept.size();
    // Clamping to the latest due time keeps the chunks in order, so bytes pushed with an earlier
    // time still wait behind those queued before them. A push with the same due time as the last
    // chunk is merged into that chunk.
    last_due_ = std::max(last_due_, due);
    if (!chunks_.empty() && chunks_.back().due == last_due_) {
        chunks_.back().bytes += kept;
    } else {
        chunks_.push_back({last_due_, std::move(kept), 0});
    }
}

std::optional<Clock::time_point> OutputQueue::next_due() const {
    if (chunks_.empty())
        return std::nullopt;
    return chunks_.front().due;
}

bool OutputQueue::has_due(Clock::time_point now) const {
    return !chunks_.empty() && chunks_.front().due <= now;
}

// A partial write leaves the chunk at the front with its offset, and the next call resumes there.
// EINTR retries at once, while EAGAIN or EWOULDBLOCK ends the call with true.
bool OutputQueue::write_due(int fd, Clock::time_point now) {
    while (has_due(now)) {
        Chunk& chunk = chunks_.front();
        std::size_t left = chunk.bytes.size() - chunk.written;
        ssize_t written = ::write(fd, chunk.bytes.data() + chunk.written, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        chunk.written += static_cast<std::size_t>(written);
        pending_ -= static_cast<std::size_t>(written);
        if (chunk.written < chunk.bytes.size())
            return true;  // the line is full for now
        chunks_.pop_front();
    }
    return true;
}

}  // namespace boardsim
