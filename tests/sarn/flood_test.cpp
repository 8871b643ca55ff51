// flood_test.cpp - a long flood through a pseudo-terminal into the serial
// library and the terminal's text decoder while a client drains both of the
// library's channels, as the terminal does: the process's resident memory
// after the flood must stay within a few MB of its level after the first
// 10 MB, so no queue, block or cache grows with the volume received.
//
// TORVIK_FLOOD_MB sets the volume (default 200 MB); the ThreadSanitizer pass
// runs a smaller one.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "link_fixture.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "pty.h"
#include "terminal_text.h"

// The sanitizers' allocators keep freed memory resident (AddressSanitizer
// holds up to 256 MB of freed blocks in its quarantine), which would count
// as growth here: they are told to keep none and to give freed pages back,
// so the resident set is what the program itself holds.
#define FLOOD_ALLOCATOR_OPTIONS "allocator_release_to_os_interval_ms=0"
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:" FLOOD_ALLOCATOR_OPTIONS;
}
#elif defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() {
    return FLOOD_ALLOCATOR_OPTIONS;
}
#endif

namespace sarntest {
namespace {

constexpr unsigned int kRawMsg = 0x501;
constexpr unsigned int kTextMsg = 0x502;
constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kBaselineBytes = 10 * kMiB;
constexpr long kAllowedGrowthKb = 4 * 1024;
constexpr qsizetype kScreenChars = 16384;  // the terminal trims its text near this size

std::size_t floodBytes() {
    const char* megabytes = std::getenv("TORVIK_FLOOD_MB");
    const int chosen = megabytes ? std::atoi(megabytes) : 0;
    return static_cast<std::size_t>(chosen > 0 ? chosen : 200) * kMiB;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The board's side: terminal text (lines ended by CR LF, a backspace and
// Windows-1252 letters here and there) written into the master as fast as
// the line takes it (the master does not block).
class Flood {
  public:
    Flood(int master, std::size_t total) : thread_([this, master, total] { run(master, total); }) {}
    ~Flood() { thread_.join(); }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    std::size_t written() const { return written_.load(); }
    bool done() const { return done_.load(); }

  private:
    void run(int master, std::size_t total) {
        std::string block;
        for (int line = 0; block.size() < 64 * 1024; ++line)
            block += "10 PRINT \"caf\xE9 " + std::to_string(line) + "\"\bX\r\n";
        while (written_ < total) {
            const ssize_t n = ::write(master, block.data(), std::min(total - written_, block.size()));
            if (n > 0) {
                written_ += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd line{master, POLLOUT, 0};
                ::poll(&line, 1, -1);
            } else if (n < 0 && errno != EINTR) {
                break;
            }
        }
        done_ = true;
    }

    std::atomic<std::size_t> written_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The terminal's side: each raw notification empties the ring into the
// decoder, whose text is kept as a screen trimmed to its last characters;
// each text notification empties the text block.
struct Client {
    static std::intptr_t handle(void* context, tvk::WindowHandle, unsigned int message,
                                std::uintptr_t, std::intptr_t) {
        auto* self = static_cast<Client*>(context);
        if (message == kRawMsg)
            self->takeRaw();
        else
            self->takeText();
        return 0;
    }
    void takeRaw() {
        unsigned char block[255];
        while (int n = SarnGetRawCharBlock(block, sizeof block)) {
            rawBytes += static_cast<std::size_t>(n);
            screen += decoder.decode(reinterpret_cast<const char*>(block), n);
            if (screen.size() > kScreenChars)
                screen.remove(0, screen.size() - kScreenChars);
        }
    }
    void takeText() {
        char block[512];
        while (int n = SarnGetCharBlock(block, sizeof block))
            textBytes += static_cast<std::size_t>(n);
    }
    std::size_t received() const { return rawBytes + textBytes; }

    TerminalText decoder;
    QString screen;
    std::size_t rawBytes = 0;
    std::size_t textBytes = 0;
};

class FloodTest : public ::testing::Test {
  protected:
    static constexpr int kPort = 2;

    void SetUp() override {
        resetLibrary();
        pty_ = boardsim::open_pty();
        tvk::setComPortDevice(kPort, pty_.path);
        SarnSetPort(kPort);
        window_ = tvk::registerWindow(&Client::handle, &client_);
        SarnSetRawCharNotifyMsg(kRawMsg);
        SarnRegisterRawCharNotifyWindow(window_);
        SarnSetCharNotifyMsg(kTextMsg);
        SarnRegisterCharNotifyWindow(window_);
    }
    void TearDown() override {
        resetLibrary();
        tvk::unregisterWindow(window_);
        tvk::setComPortDevice(kPort, "");
        boardsim::close_pty(pty_);
    }

    // Handles notifications until nothing more arrived for a while.
    void drainUntilQuiet() {
        std::size_t seen = client_.received();
        std::uint64_t quietSince = tvk::tickMs();
        while (tvk::tickMs() - quietSince < 300) {
            if (tvk::waitMessage(10))
                tvk::dispatchPending();
            if (client_.received() != seen) {
                seen = client_.received();
                quietSince = tvk::tickMs();
            }
        }
    }

    boardsim::Pty pty_;
    tvk::WindowHandle window_ = 0;
    Client client_;
};

TEST_F(FloodTest, ResidentMemoryStaysFlatWhileAClientDrainsTheLine) {
    ASSERT_EQ(SarnConnect(), 1);
    const std::size_t total = floodBytes();
    long baselineKb = -1;
    {
        Flood flood(pty_.master, total);
        while (!flood.done()) {
            if (tvk::waitMessage(10))
                tvk::dispatchOne();
            if (baselineKb < 0 && flood.written() >= kBaselineBytes)
                baselineKb = residentKb();
        }
        ASSERT_EQ(flood.written(), total);
    }
    drainUntilQuiet();
    const long afterKb = residentKb();
    std::cout << total / kMiB << " MB flood: resident " << baselineKb << " kB after 10 MB, "
              << afterKb << " kB after the flood; client took " << client_.rawBytes / kMiB
              << " MB raw, " << client_.textBytes / kMiB << " MB text\n";
    ASSERT_GT(baselineKb, 0);
    EXPECT_LE(afterKb - baselineKb, kAllowedGrowthKb);
    // Both channels carried the flood to the client (the ring drops what a
    // slow client leaves, by design, so not every byte).
    EXPECT_GT(client_.rawBytes, 0u);
    EXPECT_GT(client_.textBytes, 0u);
    EXPECT_FALSE(client_.screen.isEmpty());
}

}  // namespace
}  // namespace sarntest
