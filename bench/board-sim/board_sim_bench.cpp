// board_sim_bench.cpp - what the simulated board costs a host on the line:
// echo round trip, flood throughput, record acknowledgement rate and the
// output of a running BASIC program, each beside a minimal responder on a
// bare pseudo-terminal as its floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host_line.h"

namespace {

using boardsim::host::HostLine;

// With 16 data bytes a record is 1 + 5 + 16 = 22 bytes, and the bare responder acknowledges one
// record for every 22 bytes it receives.
constexpr std::size_t kRecordData = 16;
constexpr std::size_t kRecordSize = 1 + 5 + kRecordData;  // marker, header, data, checksum

// A write on a pseudo-terminal may take only part of the buffer, so this loops over the rest. A
// zero or negative return throws, so a closed line ends the run instead of spinning here.
void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            throw std::runtime_error("write failed");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The floor: a bare pseudo-terminal whose master side a thread serves with
// one poll and read per turn, answering through the given function.
class BareResponder {
  public:
    using Answer = std::function<std::string(const char* data, std::size_t size)>;

    // The slave path is handed to a HostLine before the serving thread starts, so the host side is
    // open before any answer can be written. The pipe is the stop channel that the destructor
    // writes to.
    explicit BareResponder(Answer answer) : answer_(std::move(answer)) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(master_);
        ::unlockpt(master_);
        host_ = std::make_unique<HostLine>(::ptsname(master_));
        ::pipe(stop_);
        thread_ = std::thread([this] { serve(); });
    }
    // The one byte written to the pipe wakes the thread's poll. The join must come before master_
    // is closed, because until then the thread may still read or write it.
    ~BareResponder() {
        char stop = 1;
        [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &stop, 1);
        thread_.join();
        for (int fd : {master_, stop_[0], stop_[1]})
            ::close(fd);
    }
    HostLine& host() { return *host_; }
    // Writes on the master as the board side would, without going through answer_; the flood floor
    // uses this.
    void send(const std::string& bytes) { write_all(master_, bytes.data(), bytes.size()); }

  private:
    // Each turn reads at most 4096 bytes and writes that chunk's whole answer before polling
    // again. A readable stop pipe ends the thread even when master data is still pending, and a
    // read of 0 or an error also ends it.
    void serve() {
        char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[1].revents)
                return;
            ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0)
                return;
            std::string answer = answer_(buffer, static_cast<std::size_t>(got));
            write_all(master_, answer.data(), answer.size());
        }
    }

    Answer answer_;
    int master_ = -1;
    std::unique_ptr<HostLine> host_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

// The same 16 bytes, 0 to 15, on every call, so every iteration sends an identical record.
std::string data_record() {
    std::vector<std::uint8_t> data(kRecordData);
    for (std::size_t i = 0; i < kRecordData; ++i)
        data[i] = static_cast<std::uint8_t>(i);
    return boardsim::host::wire_record(':', 0, 0, data);
}

// One iteration is one write followed by a blocking read of exactly answer bytes. A shorter count
// marks the benchmark with an error.
void round_trips(benchmark::State& state, HostLine& line, const std::string& request,
                 std::size_t answer) {
    for (auto _ : state) {
        line.write(request);
        if (line.read_count(answer) != answer)
            state.SkipWithError("line closed");
    }
}

void BM_EchoRoundTrip_Board(benchmark::State& state) {
    boardsim::host::OpenBoard open({.keep_log = false});
    // One byte out and one byte back is a full round trip through the board's echo.
    round_trips(state, *open.line, "x", 1);
}
BENCHMARK(BM_EchoRoundTrip_Board)->UseRealTime();

void BM_EchoRoundTrip_Bare(benchmark::State& state) {
    // The floor answers each read with its own bytes, so the one-byte request comes back as one
    // byte.
    BareResponder bare([](const char* data, std::size_t size) { return std::string(data, size); });
    round_trips(state, bare.host(), "x", 1);
}
BENCHMARK(BM_EchoRoundTrip_Bare)->UseRealTime();

void BM_RecordAck_Board(benchmark::State& state) {
    boardsim::host::OpenBoard open({.script_size = 1, .monitor_size = 1, .keep_log = false});
    HostLine& line = *open.line;
    // The explicit length 3 is needed because the leading NUL would end a plain C-string
    // constructor. Records are timed only after the reply ends in exactly the expected bytes.
    line.write(std::string("\0sm", 3));
    if (line.read_until(">") != "\xC5#>")
        state.SkipWithError("the board did not reach its monitor");
    // Each record waits for a single acknowledgement byte, so items per second is records
    // acknowledged per second.
    round_trips(state, line, data_record(), 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordAck_Board)->UseRealTime();

void BM_RecordAck_Bare(benchmark::State& state) {
    // pending carries bytes across reads, because a record may arrive split over two reads. Only
    // whole records earn a dot: reads of 10 and then 12 bytes give no dot, then one dot, and
    // pending returns to 0.
    std::size_t pending = 0;
    BareResponder bare([&pending](const char*, std::size_t size) {
        pending += size;
        std::string dots(pending / kRecordSize, '.');
        pending %= kRecordSize;
        return dots;
    });
    round_trips(state, bare.host(), data_record(), 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordAck_Bare)->UseRealTime();

constexpr std::size_t kFlood = 1 << 20;

void BM_Flood_Board(benchmark::State& state) {
    boardsim::host::OpenBoard open({.keep_log = false});
    for (auto _ : state) {
        // The board sends kFlood = 1,048,576 bytes per iteration and the host must read them all.
        // Bytes processed then gives throughput over real time.
        open.board.send_flood(kFlood);
        if (open.line->read_count(kFlood) != kFlood)
            state.SkipWithError("line closed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFlood));
}
BENCHMARK(BM_Flood_Board)->UseRealTime();

void BM_Flood_Bare(benchmark::State& state) {
    BareResponder bare([](const char*, std::size_t) { return std::string(); });
    std::string flood(kFlood, 'x');
    for (auto _ : state) {
        // The 1 MiB write runs on its own thread because it fills the terminal's buffer and blocks
        // until the host reads. Written from this thread before reading, it would never finish.
        std::thread writer([&] { bare.send(flood); });
        if (bare.host().read_count(kFlood) != kFlood)
            state.SkipWithError("line closed");
        writer.join();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFlood));
}
BENCHMARK(BM_Flood_Bare)->UseRealTime();

// RUN of a 10,000-iteration FOR loop printing each value: the lines that
// reach the host per second, from the RUN to the prompt after the last.
constexpr int kLoopLines = 10000;

// Reads until the bytes read end with marker; returns the line feeds read.
std::size_t read_lines_through(int fd, std::string_view marker) {
    // tail keeps only the last marker.size() bytes, so a marker split across two reads is still
    // found without keeping the whole output. Line feeds are counted over every byte read. A read
    // of 0 or an error returns the count so far.
    std::string tail;
    std::size_t lines = 0;
    char buffer[65536];
    while (!tail.ends_with(marker)) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        std::string_view chunk(buffer, static_cast<std::size_t>(got));
        for (char c : chunk)
            lines += c == '\n';
        // The marker used here is 10 bytes long: a 4-byte chunk is appended whole, while a
        // 4096-byte chunk contributes its last 10 bytes and the erase trims tail back to 10.
        tail.append(chunk.substr(chunk.size() > marker.size() ? chunk.size() - marker.size() : 0));
        if (tail.size() > marker.size())
            tail.erase(0, tail.size() - marker.size());
    }
    return lines;
}

// What the board answers to RUN of the loop: the echo, every value, the prompt.
std::string loop_transcript() {
    // The echoed "RUN" line plus 10,000 values gives 10,001 line feeds, which is the kLoopLines +
    // 1 that run_loops expects.
    std::string text = "RUN\r\n";
    for (int i = 1; i <= kLoopLines; ++i)
        text += std::to_string(i) + "\r\n";
    return text + ">";
}

void run_loops(benchmark::State& state, int fd) {
    for (auto _ : state) {
        write_all(fd, "RUN\r", 4);
        // The count includes the echoed RUN line, hence kLoopLines + 1.
        if (read_lines_through(fd, "\r\n10000\r\n>") != kLoopLines + 1)
            state.SkipWithError("the loop's output did not arrive whole");
    }
    state.SetItemsProcessed(state.iterations() * kLoopLines);
}

void BM_RunForLoop_Board(benchmark::State& state) {
    boardsim::BoardSim board({.keep_log = false});
    board.start();
    int fd = open_raw(board.device_path());
    std::string program = "10 FOR I = 1 TO 10000\r20 PRINT I\r30 NEXT I\r";
    write_all(fd, program.data(), program.size());
    read_lines_through(fd, "30 NEXT I\r\n>");
    run_loops(state, fd);
    ::close(fd);
}
BENCHMARK(BM_RunForLoop_Board)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: the same transcript written at once for every CR received.
void BM_RunForLoop_Bare(benchmark::State& state) {
    // Declared before bare, so it outlives the serving thread that reads it through the captured
    // reference.
    const std::string transcript = loop_transcript();
    BareResponder bare([&transcript](const char* data, std::size_t size) {
        std::string answer;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == '\r')
                answer += transcript;
        }
        return answer;
    });
    run_loops(state, bare.host());
}
BENCHMARK(BM_RunForLoop_Bare)->UseRealTime()->Unit(benchmark::kMillisecond);

// The board idle with a host on the line for two seconds: its CPU time and
// context switches (the bench's own thread only sleeps meanwhile, once).
void BM_Idle_Board(benchmark::State& state) {
    boardsim::host::OpenBoard open({.keep_log = false});
    for (auto _ : state) {
        // RUSAGE_SELF sums every thread of this process, so whatever of the board runs here is
        // counted while this thread sleeps.
        rusage before{};
        rusage after{};
        ::getrusage(RUSAGE_SELF, &before);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::getrusage(RUSAGE_SELF, &after);
        // Converts both seconds fields to microseconds and adds both microsecond fields, summing
        // user and system time.
        auto micros = [](const rusage& usage) {
            return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000.0 +
                   usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        };
        state.counters["cpu_us"] = micros(after) - micros(before);
        // Voluntary plus involuntary switches, taken as the difference across the sleep.
        state.counters["switches"] = static_cast<double>((after.ru_nvcsw + after.ru_nivcsw) -
                                                         (before.ru_nvcsw + before.ru_nivcsw));
    }
}
// A single two-second window is the whole measurement.
BENCHMARK(BM_Idle_Board)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
