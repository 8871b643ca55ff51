// download_bench.cpp - the two hex downloads of libsarn against the
// simulated board, beside the protocol's floor measured in the same run.
//
// The image is 64 KiB of data as Intel HEX, 16 bytes a record (4096 data
// records and the end record, about 180 KB of text). The board acknowledges
// every record at once. The floor is a minimal loop on the same
// pseudo-terminal with no library in between: the same binary records
// written, the same '.' read back with poll() and read(), and the same
// fixed 50 ms pauses the protocol asks for. Each figure is the best of the
// rounds; library and floor alternate within every round.
//
//   sarn_download_bench [rounds=3]
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "board_sim.h"
#include "hex_files.h"
#include "platform/serial.h"
#include "platform/winmsg.h"
#include "sarn.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPort = 2;
constexpr std::size_t kImageBytes = 64 * 1024;
constexpr std::size_t kBytesPerRecord = 16;
constexpr std::size_t kBlockMinChars = 512;
constexpr auto kSettle = 50ms;

struct WireRecord {
    std::vector<unsigned char> bytes;  // marker and binary record
    std::size_t textChars;             // characters of the file it stands for
};

// The records of the file as the board gets them.
std::vector<WireRecord> wireRecords(const std::string& text, unsigned char marker) {
    std::vector<WireRecord> records;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find(':', pos + 1);
        if (next == std::string::npos)
            next = text.size();
        WireRecord record{{marker}, next - pos};
        std::string digits;
        for (std::size_t i = pos + 1; i < next; ++i) {
            if (text[i] != '\r' && text[i] != '\n')
                digits += text[i];
        }
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            record.bytes.push_back(
                static_cast<unsigned char>(std::stoul(digits.substr(i, 2), nullptr, 16)));
        records.push_back(std::move(record));
        pos = next;
    }
    return records;
}

// The board's side of the line, opened the way a minimal host would.
class RawLine {
  public:
    explicit RawLine(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        if (fd_ < 0) {
            std::perror("open");
            std::exit(1);
        }
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~RawLine() { ::close(fd_); }

    void write(const unsigned char* bytes, std::size_t count) {
        while (count > 0) {
            ssize_t n = ::write(fd_, bytes, count);
            if (n <= 0)
                std::exit(1);
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }
    void write(unsigned char byte) { write(&byte, 1); }
    // Reads until `count` acknowledgements came.
    void awaitDots(std::size_t count) {
        char buffer[256];
        while (count > 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                std::exit(1);
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                count -= buffer[i] == '.';
        }
    }

  private:
    int fd_;
};

double floorRecordWise(const std::string& path, const std::vector<WireRecord>& records) {
    RawLine line(path);
    auto start = Clock::now();
    std::this_thread::sleep_for(kSettle);
    for (const WireRecord& r : records) {
        line.write(r.bytes.data(), r.bytes.size());
        line.awaitDots(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double floorBlockWise(const std::string& path, const std::vector<WireRecord>& records) {
    RawLine line(path);
    auto start = Clock::now();
    std::this_thread::sleep_for(kSettle);
    line.write('D');
    line.write('\r');
    std::this_thread::sleep_for(kSettle);
    for (std::size_t i = 0; i < records.size();) {
        std::size_t chars = 0, sent = 0;
        for (; i < records.size() && chars < kBlockMinChars; ++i, ++sent) {
            line.write(records[i].bytes.data(), records[i].bytes.size());
            chars += records[i].textChars;
        }
        line.awaitDots(sent);
    }
    line.write('\r');
    std::this_thread::sleep_for(kSettle);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Download>
double timeLibrary(Download download, const std::string& path) {
    auto start = Clock::now();
    if (download(const_cast<char*>(path.c_str())) != 1) {
        std::fprintf(stderr, "download failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::intptr_t ignoreMessage(void*, tvk::WindowHandle, unsigned int, std::uintptr_t,
                            std::intptr_t) {
    return 0;
}

// A raw-character window keeps received bytes in the ring until a wait
// takes them; without one the library drops them, and an answer that came
// before its wait began (a busy machine can delay the caller that long)
// would be lost.
void enterMonitor() {
    static const tvk::WindowHandle keeper = tvk::registerWindow(ignoreMessage, nullptr);
    SarnRegisterRawCharNotifyWindow(keeper);
    if (SarnConnect() != 1)
        std::exit(1);
    SarnSendChar(0);
    bool up = SarnWaitFor(static_cast<char>(0xC5), 0, 2000) == 0;
    SarnSendChar('s');
    up = up && SarnWaitFor('#', 0, 2000) == 0;
    SarnSendChar('m');
    up = up && SarnWaitFor('>', 0, 2000) == 0;
    SarnRegisterRawCharNotifyWindow(0);
    if (!up) {
        std::fprintf(stderr, "the board did not reach its monitor\n");
        std::exit(1);
    }
}

void print(const char* name, std::size_t records, double library, double floor) {
    std::printf(
        "%-22s %8.0f records/s  %7.3f s   floor %8.0f records/s  %7.3f s   "
        "library/floor time %.2f\n",
        name, records / library, library, records / floor, floor, library / floor);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    boardsim::Options options;
    options.keep_log = false;
    options.script_size = 1;
    options.monitor_size = 1;
    boardsim::BoardSim board(options);
    board.start();
    tvk::setComPortDevice(kPort, board.device_path());
    SarnSetPort(kPort);

    sarntest::ScratchDir scratch;
    std::string text = sarntest::hexFile(sarntest::patternBytes(kImageBytes), kBytesPerRecord);
    std::string path = scratch.write("image.hex", text);
    std::vector<WireRecord> colon = wireRecords(text, ':');
    std::vector<WireRecord> equals = wireRecords(text, '=');

    double best[4] = {1e9, 1e9, 1e9, 1e9};
    for (int round = 0; round < rounds; ++round) {
        enterMonitor();
        best[0] = std::min(best[0], timeLibrary(DownloadHexRecords, path));
        best[1] = std::min(best[1], timeLibrary(SarnDownload, path));
        SarnDisconnect();
        best[2] = std::min(best[2], floorRecordWise(board.device_path(), colon));
        best[3] = std::min(best[3], floorBlockWise(board.device_path(), equals));
    }
    if (board.memory().size() != kImageBytes || board.checksum_failures() != 0) {
        std::fprintf(stderr, "the board's image is wrong\n");
        return 1;
    }
    std::printf("64 KiB image: %zu records, %zu characters of Intel HEX, best of %d rounds\n",
                colon.size(), text.size(), rounds);
    print("DownloadHexRecords", colon.size(), best[0], best[2]);
    print("SarnDownload", equals.size(), best[1], best[3]);
    board.stop();
    return 0;
}
