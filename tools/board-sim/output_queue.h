// output_queue.h - the bytes the simulated board has yet to put on the line,
// each chunk with the time it is due, written in order as the line takes them.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace boardsim {

using Clock = std::chrono::steady_clock;

class OutputQueue {
  public:
    // Queues bytes due at the given time, never before the bytes queued
    // earlier; with drop_every k, every k-th byte sent is lost.
    void push(std::string_view bytes, Clock::time_point due, unsigned drop_every);
    // The time the first chunk is due, if any is waiting.
    std::optional<Clock::time_point> next_due() const;
    bool has_due(Clock::time_point now) const;
    // Bytes queued and not yet written.
    std::size_t pending() const { return pending_; }
    // Writes the due chunks to the non-blocking descriptor until it is full.
    // False on a write error other than a full line.
    bool write_due(int fd, Clock::time_point now);

  private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
        std::size_t written;  // invariant: written < bytes.size()
    };
    // Counts bytes as sent and returns those the line doesn't lose.
    std::string without_dropped(std::string_view bytes, unsigned drop_every);

    std::deque<Chunk> chunks_;
    Clock::time_point last_due_{};
    unsigned long long sent_count_ = 0;  // bytes offered to the line so far
    std::size_t pending_ = 0;            // invariant: the unwritten bytes of chunks_
};

}  // namespace boardsim
