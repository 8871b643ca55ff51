// receive_bench.cpp - the serial library's receive path, measured through a
// pseudo-terminal and printed as figures beside their limits:
//
//  1. throughput: the board side writes a block as fast as the line takes
//     it; the client drains the ring on every notification. The limit is a
//     plain poll() + read(80) loop on the same pseudo-terminal (the library
//     reads 80-byte chunks, so that loop is what it can reach), with the
//     context switches per MB of both;
//  2. idle cost: CPU time and context switches of the process over a
//     connected, silent period (no polling loop means both stay near zero);
//  3. latency: from a byte written at the board side to the client's
//     notification handler, median and 99th percentile.
//
//   sarn_receive_bench [megabytes-per-round=16] [idle-seconds=10] [latency-samples=2000]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/winmsg.h"
#include "sarn.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPort = 2;
constexpr unsigned int kRawMsg = 0x501;
constexpr std::size_t kChunk = 80;
constexpr int kRounds = 5;

struct Pty {
    int master = -1;
    std::string slavePath;

    Pty() {
        int slave = -1;
        char name[128];
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        slavePath = name;
        ::close(slave);
    }
    ~Pty() { ::close(master); }
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double processCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Voluntary and involuntary context switches of every thread so far.
long processSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The board side: writes `total` bytes to the master as fast as it drains,
// and notes the CPU time it used, so the receiving side's share can be told.
class Writer {
  public:
    Writer(int master, std::size_t total)
        : thread_([this, master, total] {
              std::vector<char> block(64 * 1024, 'x');
              std::size_t left = total;
              while (left > 0) {
                  ssize_t n = ::write(master, block.data(), std::min(left, block.size()));
                  if (n > 0)
                      left -= static_cast<std::size_t>(n);
              }
              cpuMs_ = threadCpuMs();
          }) {}
    // Waits for the writer; returns the CPU time it used.
    double join() {
        thread_.join();
        return cpuMs_;
    }

  private:
    double cpuMs_ = 0;
    std::thread thread_;
};

struct Throughput {
    double mbps;
    double receiveCpuUsPerKB;  // CPU of every thread but the writer, per KiB received
    std::size_t lost;
    double switchesPerMB;  // context switches of the whole process per MB received
};

Throughput figures(std::size_t received, std::size_t total, double elapsedSeconds,
                   double receiveCpuMs, long switches) {
    return {received / elapsedSeconds / 1e6, receiveCpuMs * 1e3 / (received / 1024.0),
            total - received, switches / (received / 1e6)};
}

// The limit: poll() and read(80) on the slave until every byte came.
Throughput plainLoop(std::size_t total) {
    Pty pty;
    int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    tvk::SerialPort configure;  // same raw line settings as the library
    configure.open(pty.slavePath);
    configure.configure(115200);
    configure.close();
    double cpuBefore = processCpuMs();
    long switchesBefore = processSwitches();
    Writer writer(pty.master, total);
    Clock::time_point start = Clock::now();
    std::size_t received = 0;
    char chunk[kChunk];
    pollfd p{fd, POLLIN, 0};
    while (received < total) {
        ::poll(&p, 1, -1);
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
            received += static_cast<std::size_t>(n);
    }
    double elapsed = seconds(Clock::now() - start);
    double writerCpu = writer.join();
    ::close(fd);
    return figures(received, total, elapsed, processCpuMs() - cpuBefore - writerCpu,
                   processSwitches() - switchesBefore);
}

struct Drain {
    std::size_t received = 0;
    Clock::time_point last;
};

std::intptr_t drainOnNotify(void* context, tvk::WindowHandle, unsigned int, std::uintptr_t,
                            std::intptr_t) {
    auto* drain = static_cast<Drain*>(context);
    unsigned char buffer[16384];
    while (int n = SarnGetRawCharBlock(buffer, sizeof buffer)) {
        drain->received += static_cast<std::size_t>(n);
        drain->last = Clock::now();
    }
    return 0;
}

bool connectTo(const Pty& pty, tvk::WindowHandle window) {
    tvk::setComPortDevice(kPort, pty.slavePath);
    SarnSetPort(kPort);
    SarnSetBaudRate(1);
    SarnSetRawCharNotifyMsg(kRawMsg);
    SarnRegisterRawCharNotifyWindow(window);
    return SarnConnect() == 1;
}

// The library: the client drains the ring on each notification. Bytes the
// ring had no room for are counted as lost; the run ends when every byte
// came or the line stayed quiet for a second after the writer finished.
Throughput library(std::size_t total) {
    Pty pty;
    Drain drain;
    tvk::WindowHandle window = tvk::registerWindow(drainOnNotify, &drain);
    if (!connectTo(pty, window)) {
        std::fprintf(stderr, "connect failed\n");
        std::exit(1);
    }
    double cpuBefore = processCpuMs();
    long switchesBefore = processSwitches();
    Writer writer(pty.master, total);
    Clock::time_point start = Clock::now();
    drain.last = start;
    while (drain.received < total) {
        if (tvk::waitMessage(1000))
            tvk::dispatchPending();
        else if (Clock::now() - drain.last > std::chrono::seconds(1))
            break;
    }
    double elapsed = seconds(drain.last - start);
    double writerCpu = writer.join();
    double receiveCpu = processCpuMs() - cpuBefore - writerCpu;
    long switches = processSwitches() - switchesBefore;
    SarnDisconnect();
    tvk::unregisterWindow(window);
    return figures(drain.received, total, elapsed, receiveCpu, switches);
}

struct IdleFigures {
    double cpuMs;
    long switches;
};

long contextSwitchesOfOtherThreads() {
    long total = 0;
    std::string self = std::to_string(::gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self)
            continue;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

IdleFigures idleCost(int idleSeconds) {
    Pty pty;
    Drain drain;
    tvk::WindowHandle window = tvk::registerWindow(drainOnNotify, &drain);
    connectTo(pty, window);
    tvk::sleepMs(100);  // let the receive thread settle into its wait
    double cpuBefore = processCpuMs();
    long switchesBefore = contextSwitchesOfOtherThreads();
    tvk::sleepMs(static_cast<unsigned int>(idleSeconds) * 1000);
    IdleFigures figures{processCpuMs() - cpuBefore,
                        contextSwitchesOfOtherThreads() - switchesBefore};
    SarnDisconnect();
    tvk::unregisterWindow(window);
    return figures;
}

struct Latency {
    Clock::time_point sent;
    std::vector<double> micros;
};

std::intptr_t timeNotify(void* context, tvk::WindowHandle, unsigned int, std::uintptr_t,
                         std::intptr_t) {
    auto* latency = static_cast<Latency*>(context);
    Clock::time_point now = Clock::now();
    unsigned char byte[64];
    if (SarnGetRawCharBlock(byte, sizeof byte) > 0)
        latency->micros.push_back(
            std::chrono::duration<double, std::micro>(now - latency->sent).count());
    return 0;
}

std::vector<double> notificationLatency(int samples) {
    Pty pty;
    Latency latency;
    tvk::WindowHandle window = tvk::registerWindow(timeNotify, &latency);
    connectTo(pty, window);
    for (int i = 0; i < samples; ++i) {
        std::size_t before = latency.micros.size();
        latency.sent = Clock::now();
        if (::write(pty.master, "x", 1) != 1)
            break;
        while (latency.micros.size() == before && tvk::waitMessage(1000))
            tvk::dispatchPending();
    }
    SarnDisconnect();
    tvk::unregisterWindow(window);
    std::sort(latency.micros.begin(), latency.micros.end());
    return latency.micros;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    std::size_t index = static_cast<std::size_t>(p * (sorted.size() - 1));
    return sorted[index];
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return percentile(values, 0.5);
}

int argument(int argc, char** argv, int index, int fallback) {
    return argc > index ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t total = static_cast<std::size_t>(argument(argc, argv, 1, 16)) << 20;
    int idleSeconds = argument(argc, argv, 2, 10);
    int samples = argument(argc, argv, 3, 2000);

    // The machine may be shared: alternate the two, report the medians.
    std::vector<double> plainMBps, libraryMBps, plainCpu, libraryCpu, plainSwitches,
        librarySwitches;
    std::size_t lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        Throughput p = plainLoop(total);
        Throughput l = library(total);
        plainMBps.push_back(p.mbps);
        plainCpu.push_back(p.receiveCpuUsPerKB);
        libraryMBps.push_back(l.mbps);
        libraryCpu.push_back(l.receiveCpuUsPerKB);
        plainSwitches.push_back(p.switchesPerMB);
        librarySwitches.push_back(l.switchesPerMB);
        lost += l.lost;
    }
    double plain = median(plainMBps), lib = median(libraryMBps);
    std::printf(
        "throughput (median of %d): library %.1f MB/s, plain poll+read(80) %.1f MB/s, "
        "ratio %.2f; bytes lost to a full ring %zu of %zu\n",
        kRounds, lib, plain, lib / plain, lost, total * kRounds);
    std::printf("receiving CPU per KiB: library %.2f us, plain loop %.2f us, ratio %.2f\n",
                median(libraryCpu), median(plainCpu), median(plainCpu) / median(libraryCpu));
    std::printf("context switches per MB (all threads): library %.0f, plain loop %.0f\n",
                median(librarySwitches), median(plainSwitches));

    IdleFigures idle = idleCost(idleSeconds);
    std::printf("idle %d s connected: %.1f ms CPU, %ld context switches of the library's thread\n",
                idleSeconds, idle.cpuMs, idle.switches);

    std::vector<double> latency = notificationLatency(samples);
    std::printf(
        "latency board write -> notification handler: median %.0f us, p99 %.0f us "
        "(%zu samples)\n",
        percentile(latency, 0.5), percentile(latency, 0.99), latency.size());
    return 0;
}
