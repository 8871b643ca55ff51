// board_sim.cpp - runs the simulated board in its own thread: one poll over
// the pseudo-terminal's master side and a wake-up descriptor, the protocol
// machine under a mutex, and the read-outs the tests use.
#include "board_sim.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "board_machine.h"
#include "output_queue.h"
#include "platform/line_settings.h"
#include "pty.h"

namespace boardsim {

namespace {

constexpr std::size_t kReadChunk = 4096;
// A running program pauses while this much of its output waits for the line,
// so a host that reads slowly slows the program down instead of the board
// piling up output without bound.
constexpr std::size_t kRunBacklog = 4096;
constexpr const char kFloodPattern[] = "the quick brown fox jumps over the lazy dog\r\n";

// Milliseconds until a deadline for poll, rounded up so the wake-up is never
// early; -1 for no deadline.
int poll_timeout(std::optional<Clock::time_point> deadline, Clock::time_point now) {
    if (!deadline)
        return -1;
    if (*deadline <= now)
        return 0;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
    return static_cast<int>(std::min<long long>(wait, 60'000));
}

void append_hex(std::string& out, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xF]);
    }
}

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

}  // namespace

struct BoardSim::Impl {
    explicit Impl(const Options& options) : machine(options) {}

    void run();
    bool serve_once();
    std::optional<int> prepare_poll(pollfd& line, Clock::time_point now);
    void read_input();
    void wake() const;
    void queue_output(std::string_view bytes, Clock::time_point due) {
        output.push(bytes, due, faults.drop_every);
    }

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // guarded by mutex:
    BoardMachine machine;
    Faults faults;
    OutputQueue output;
    std::string log;
    Clock::time_point last_input{};
    bool stop_requested = false;
    bool hang_up_requested = false;
    bool line_down = false;  // the board thread has closed the line
    std::string path;
    // the board thread's own, and the owner's before start and after join:
    Pty pty;
    int wake_fd = -1;
    std::thread thread;
};

void BoardSim::Impl::wake() const {
    std::uint64_t one = 1;
    // A failed write means the counter is already non-zero: a wake-up is pending.
    [[maybe_unused]] ssize_t ignored = ::write(wake_fd, &one, sizeof one);
}

void BoardSim::Impl::run() {
    while (serve_once()) {
    }
    std::lock_guard lock(mutex);
    close_pty(pty);
    line_down = true;
    changed.notify_all();
}

// One turn of the loop: answer the quiet line, write what is due, wait for
// input, a writable line, a deadline or a wake-up. False ends the board.
bool BoardSim::Impl::serve_once() {
    pollfd fds[2] = {{pty.master, 0, 0}, {wake_fd, POLLIN, 0}};
    std::optional<int> timeout;
    {
        std::lock_guard lock(mutex);
        if (stop_requested || hang_up_requested)
            return false;
        timeout = prepare_poll(fds[0], Clock::now());
        if (!timeout)
            return false;
    }
    if (::poll(fds, 2, *timeout) < 0 && errno != EINTR)
        return false;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count;
        [[maybe_unused]] ssize_t ignored = ::read(wake_fd, &count, sizeof count);
    }
    if (fds[0].revents & POLLIN)
        read_input();
    // The board holds the slave open itself, so a hang-up or error here
    // means the line is gone; ending avoids spinning on it.
    return (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

// Under the lock: ends an upload on a quiet line, runs the program a slice,
// writes what is due, and sets up the poll. Returns the poll time-out,
// nothing when the line failed.
std::optional<int> BoardSim::Impl::prepare_poll(pollfd& line, Clock::time_point now) {
    std::optional<Clock::time_point> quiet_end;
    if (machine.waiting_for_quiet()) {
        quiet_end = last_input + machine.options().stage_gap;
        if (*quiet_end <= now) {
            queue_output(machine.on_quiet(faults), now);
            quiet_end.reset();
        }
    }
    if (output.pending() < kRunBacklog)
        queue_output(machine.run_slice(now, faults), now);
    if (!output.write_due(pty.master, now))
        return std::nullopt;
    bool blocked = output.has_due(now);
    line.events = static_cast<short>(POLLIN | (blocked ? POLLOUT : 0));
    auto next_output = blocked ? std::nullopt : output.next_due();
    auto run_due = output.pending() < kRunBacklog ? machine.run_due() : std::nullopt;
    return poll_timeout(earliest(earliest(quiet_end, next_output), run_due), now);
}

void BoardSim::Impl::read_input() {
    char buffer[kReadChunk];
    ssize_t count = ::read(pty.master, buffer, sizeof buffer);
    if (count <= 0)
        return;  // EAGAIN or EINTR: poll again
    // The rate the host has set on its end of the line (the pair shares one
    // set of line settings), read as the chunk arrives.
    int line_rate = tvk::readLineRate(pty.keeper);
    std::lock_guard lock(mutex);
    auto now = Clock::now();
    last_input = now;
    if (machine.options().keep_log)
        log.append(buffer, static_cast<std::size_t>(count));
    for (ssize_t i = 0; i < count; ++i) {
        std::string answer =
            machine.feed(static_cast<std::uint8_t>(buffer[i]), faults, line_rate);
        queue_output(answer, now + faults.echo_delay);
    }
    changed.notify_all();
}

BoardSim::BoardSim(Options options) : impl_(std::make_unique<Impl>(options)) {}

BoardSim::~BoardSim() {
    stop();
}

void BoardSim::start() {
    if (impl_->thread.joinable())
        throw std::logic_error("board already started");
    impl_->pty = open_pty();
    impl_->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (impl_->wake_fd < 0) {
        int error = errno;
        close_pty(impl_->pty);
        throw std::system_error(error, std::generic_category(), "eventfd");
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->path = impl_->pty.path;
        // Started again after stop(): a new line, the board as it was.
        impl_->stop_requested = impl_->hang_up_requested = impl_->line_down = false;
    }
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

void BoardSim::stop() {
    if (!impl_->thread.joinable())
        return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop_requested = true;
    }
    impl_->wake();
    impl_->thread.join();
    ::close(impl_->wake_fd);
    impl_->wake_fd = -1;
}

template <class Read>
auto BoardSim::read_locked(Read read) const {
    std::lock_guard lock(impl_->mutex);
    return read(*impl_);
}

std::string BoardSim::device_path() const {
    return read_locked([](const Impl& impl) { return impl.path; });
}

void BoardSim::set_faults(const Faults& faults) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults = faults;
}

void BoardSim::set_upload_sizes(std::size_t script, std::size_t monitor) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->machine.set_upload_sizes(script, monitor);
    }
    impl_->wake();  // an upload may no longer wait for a quiet line
}

Faults BoardSim::faults() const {
    return read_locked([](const Impl& impl) { return impl.faults; });
}

void BoardSim::send(std::string_view bytes) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queue_output(bytes, Clock::now());
    }
    impl_->wake();
}

void BoardSim::send_flood(std::size_t n) {
    std::string flood(kFloodPattern);
    while (flood.size() < n)
        flood += flood;  // doubling: a few large copies
    flood.resize(n);
    send(flood);
}

void BoardSim::hang_up() {
    std::unique_lock lock(impl_->mutex);
    if (!impl_->thread.joinable() || impl_->line_down)
        return;
    impl_->hang_up_requested = true;
    impl_->wake();
    impl_->changed.wait(lock, [this] { return impl_->line_down; });
}

Mode BoardSim::mode() const {
    return read_locked([](const Impl& impl) {
        return impl.line_down && impl.hang_up_requested ? Mode::HungUp : impl.machine.mode();
    });
}

std::string BoardSim::received() const {
    return read_locked([](const Impl& impl) { return impl.log; });
}

void BoardSim::clear_received() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

bool BoardSim::wait_for_received(std::string_view needle, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout,
                                   [&] { return impl_->log.find(needle) != std::string::npos; });
}

std::map<int, std::string> BoardSim::program() const {
    return read_locked([](const Impl& impl) { return impl.machine.interpreter().program(); });
}

std::string BoardSim::script() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().script(); });
}

std::string BoardSim::monitor_image() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().monitor_image(); });
}

std::map<std::uint32_t, std::uint8_t> BoardSim::memory() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().memory(); });
}

std::size_t BoardSim::records_received() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().records_received(); });
}

std::string BoardSim::record_markers() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().record_markers(); });
}

std::size_t BoardSim::checksum_failures() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().checksum_failures(); });
}

unsigned BoardSim::rate_code() const {
    return read_locked([](const Impl& impl) { return impl.machine.monitor().rate_code(); });
}

std::size_t BoardSim::rate_mismatches() const {
    return read_locked([](const Impl& impl) { return impl.machine.rate_mismatches(); });
}

unsigned BoardSim::rate_bps() const {
    return rate_from_code(rate_code());
}

unsigned rate_from_code(unsigned code) {
    if (code >= 1 && code <= 12)
        return (115200 + code / 2) / code;
    return code;
}

std::string make_hex_frame(std::uint8_t type, std::span<const std::uint8_t> data) {
    std::size_t n = std::min<std::size_t>(data.size(), 0xFFFF);
    unsigned sum = static_cast<unsigned>((n >> 8) + (n & 0xFF)) + type;
    std::string frame = "<";
    append_hex(frame, static_cast<unsigned>(n), 4);
    append_hex(frame, type, 2);
    for (std::size_t i = 0; i < n; ++i) {
        append_hex(frame, data[i], 2);
        sum += data[i];
    }
    append_hex(frame, (0x100 - sum % 0x100) % 0x100, 2);
    return frame + ">";
}

}  // namespace boardsim
