// tty_board_bench.cpp - figures of the TTY window against the simulated
// board, all in one run on the offscreen platform:
//  (a) terminal display rate: a flood from the board, bytes per second
//      shown, and how long the GUI's event loop was held meanwhile
//      (median and worst lateness of a 2 ms timer);
//  (b) paced download: a 200-line program with char delay 1 and line delay
//      10 against the floor chars x 1 ms + lines x 10 ms, with the shortest
//      pause seen after a character and after a line;
//  (c) unpaced download (both delays 0): lines per second against a minimal
//      send-and-wait-for-echo loop on the same board, and false time-outs;
//  (d) the display rate with the session log off and on, alternating rounds
//      in one run, and the log's size against the bytes shown;
//  (e) RUN of a 10,000-iteration FOR loop printing each value on the board:
//      lines per second reaching the terminal.
//
// Arguments name the parts to run (display, paced, unpaced, log, run); none
// runs all.
//
// Send times are taken by interposing SarnSendChar: this program defines it,
// notes the time and forwards to the library's own (found with RTLD_NEXT).
#include "program_download.h"
#include "program_settings.h"
#include "qt_message_backend.h"
#include "terminal_log.h"
#include "tty_docking_bar.h"
#include "tty_edit.h"
#include "user_prompts.h"

#include <dlfcn.h>

#include <board_sim.h>
#include <sarn.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SentByte {
    Clock::time_point at;
    char value;
};

bool recordSends = false;
std::vector<SentByte> sends;

}  // namespace

extern "C" void SarnSendChar(char value) {
    using Send = void (*)(char);
    static const auto next = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "SarnSendChar"));
    if (recordSends)
        sends.push_back({Clock::now(), value});
    next(value);
}

namespace {

// Answers every question with No and counts them (false time-outs).
class CountingPrompts : public UserPrompts {
  public:
    int questions = 0;
    QMessageBox::StandardButton ask(QWidget*, const Message&) override {
        ++questions;
        return QMessageBox::No;
    }
    QString openFileName(QWidget*, const FileRequest&) override { return {}; }
    QString saveFileName(QWidget*, const FileRequest&) override { return {}; }
    void beep(Beep) override {}
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Lateness of a 2 ms timer while something runs in the event loop.
class LoopProbe {
  public:
    LoopProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        lateness_.clear();
        last_ = Clock::now();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double median() { return percentile(0.5); }
    double worst() { return percentile(1.0); }

  private:
    static constexpr int kIntervalMs = 2;
    void tick() {
        const auto now = Clock::now();
        lateness_.push_back(std::max(0.0, millisecondsBetween(last_, now) - kIntervalMs));
        last_ = now;
    }
    double percentile(double p) {
        if (lateness_.empty())
            return 0;
        std::sort(lateness_.begin(), lateness_.end());
        return lateness_[std::size_t(p * double(lateness_.size() - 1))];
    }
    QTimer timer_;
    Clock::time_point last_;
    std::vector<double> lateness_;
};

// Runs the event loop until done() holds or nothing changed for quietMs;
// returns when progress() last changed.
template <typename Done, typename Progress>
Clock::time_point runUntil(Done done, Progress progress, int quietMs) {
    auto lastValue = progress();
    auto lastChange = Clock::now();
    QElapsedTimer quiet;
    quiet.start();
    while (!done() && quiet.elapsed() < quietMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        const auto value = progress();
        if (value != lastValue) {
            lastValue = value;
            lastChange = Clock::now();
            quiet.restart();
        }
    }
    return done() ? Clock::now() : lastChange;
}

struct FloodResult {
    quint64 shown = 0;
    double seconds = 0;
    double rate() const { return double(shown) / 1e6 / seconds; }
};

FloodResult floodTerminal(boardsim::BoardSim& board, TtyDockingBar& tty, std::size_t bytes,
                          LoopProbe* probe = nullptr) {
    CTtyEdit& terminal = *tty.terminal();
    const quint64 before = terminal.receivedByteCount();
    const auto start = Clock::now();
    board.send_flood(bytes);  // builds the flood here, on this thread
    if (probe)
        probe->start();
    // Bytes beyond a full receive ring are dropped: the flood then ends
    // short, when the count last grew.
    const auto end = runUntil([&] { return terminal.receivedByteCount() - before >= bytes; },
                              [&] { return terminal.receivedByteCount(); }, 1000);
    return {terminal.receivedByteCount() - before, millisecondsBetween(start, end) / 1000.0};
}

void measureDisplayRate(boardsim::BoardSim& board, TtyDockingBar& tty) {
    constexpr std::size_t kFloodBytes = 32u << 20;
    LoopProbe probe;
    const FloodResult flood = floodTerminal(board, tty, kFloodBytes, &probe);
    const quint64 shown = flood.shown;
    const double seconds = flood.seconds;
    probe.stop();
    std::printf(
        "(a) terminal display: %.1f MB in %.2f s = %.2f MB/s shown, %llu bytes lost; "
        "event loop held median %.2f ms, worst %.2f ms\n",
        double(shown) / 1e6, seconds, double(shown) / 1e6 / seconds,
        static_cast<unsigned long long>(kFloodBytes - shown), probe.median(), probe.worst());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A flood the terminal takes whole: bursts of half a receive ring, each sent
// once the one before has reached the terminal, so nothing is dropped and
// the time is the terminal's own (with the line's), not that of the losses.
// The wait serves events as they come, with no polling step of its own.
FloodResult floodInBursts(boardsim::BoardSim& board, TtyDockingBar& tty, std::size_t bytes) {
    constexpr std::size_t kBurst = 8 * 1024;
    CTtyEdit& terminal = *tty.terminal();
    const quint64 before = terminal.receivedByteCount();
    QTimer keepAwake;  // ends a wait even when a burst went missing
    keepAwake.start(100);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(120);
    for (std::size_t sent = 0; sent < bytes && Clock::now() < deadline;) {
        board.send_flood(kBurst);
        sent += kBurst;
        while (terminal.receivedByteCount() - before < sent && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return {terminal.receivedByteCount() - before,
            millisecondsBetween(start, Clock::now()) / 1000.0};
}

// Alternating rounds, so that a change in the machine's load meets both.
void measureLoggingCost(boardsim::BoardSim& board, TtyDockingBar& tty, const QTemporaryDir& files) {
    constexpr std::size_t kFloodBytes = 8u << 20;
    constexpr int kRounds = 7;
    const QString path = files.filePath(QStringLiteral("bench.log"));
    std::vector<double> off, on, ratios;
    bool sizesMatch = true;
    for (int round = 0; round < kRounds; ++round) {
        off.push_back(floodInBursts(board, tty, kFloodBytes).rate());
        QFile::remove(path);
        tty.startLog(path);
        const FloodResult logged = floodInBursts(board, tty, kFloodBytes);
        tty.stopLog();
        on.push_back(logged.rate());
        ratios.push_back(on.back() / off.back());
        sizesMatch = sizesMatch && QFileInfo(path).size() == qint64(logged.shown);
    }
    std::printf(
        "(d) display of an %zu MB flood in bursts, log off / on, %d rounds: median %.2f / %.2f "
        "MB/s, median ratio %.1f %% (rounds %.1f %% to %.1f %%); log size = bytes shown: %s\n",
        kFloodBytes >> 20, kRounds, median(off), median(on), 100 * median(ratios),
        100 * *std::min_element(ratios.begin(), ratios.end()),
        100 * *std::max_element(ratios.begin(), ratios.end()), sizesMatch ? "yes" : "NO");
}

struct RunResult {
    double seconds = 0;
    int lines = 0;
    bool prompt = false;
};

// One RUN, logged: the session log counts the lines that reached the
// terminal (the board prints faster than a terminal takes text, and lines
// are lost where the receive ring overflows); the time runs from RUN to the
// last byte.
RunResult runLogged(TtyDockingBar& tty, const QString& path) {
    QFile::remove(path);
    tty.startLog(path);
    char run[] = "RUN\r";
    const auto start = Clock::now();
    SarnSendStr(run);
    const auto end =
        runUntil([] { return false; }, [&] { return tty.terminal()->receivedByteCount(); }, 1000);
    tty.stopLog();
    QFile log(path);
    log.open(QIODevice::ReadOnly);
    const QByteArray text = log.readAll();
    return {millisecondsBetween(start, end) / 1000.0,
            int(text.count("\r\n")) - 1,  // less RUN's echo
            text.endsWith(">")};
}

void measureRunLoop(boardsim::BoardSim& board, TtyDockingBar& tty, const QTemporaryDir& files) {
    constexpr int kIterations = 10000;
    constexpr int kRounds = 7;
    char program[] = "NEW\r10 FOR I = 1 TO 10000\r20 PRINT I\r30 NEXT I\r";
    SarnSendStr(program);
    runUntil([&] { return board.program().size() == 3; }, [&] { return board.program().size(); },
             5000);
    runUntil([] { return false; }, [&] { return tty.terminal()->receivedByteCount(); }, 200);
    std::vector<double> rates;
    int fewestLines = kIterations;
    bool prompts = true;
    for (int round = 0; round < kRounds; ++round) {
        const RunResult result = runLogged(tty, files.filePath(QStringLiteral("run.log")));
        rates.push_back(result.lines / result.seconds);
        fewestLines = std::min(fewestLines, result.lines);
        prompts = prompts && result.prompt;
    }
    std::printf(
        "(e) RUN of a %d-iteration FOR loop printing each value, %d rounds: median "
        "%.0f lines per second reach the terminal (rounds %.0f to %.0f); fewest lines "
        "that arrived %d; every round ends with the prompt: %s\n",
        kIterations, kRounds, median(rates), *std::min_element(rates.begin(), rates.end()),
        *std::max_element(rates.begin(), rates.end()), fewestLines, prompts ? "yes" : "no");
}

QByteArray programOf(int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text +=
            QByteArray::number(i * 10) + " PRINT \"LINE " + QByteArray::number(i) + "\"; X * 2\n";
    return text;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("bench.bas"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void storePacing(int charDelay, int lineDelay) {
    settings::kCharDelay.write(charDelay);
    settings::kLineDelay.write(lineDelay);
    settings::kWaitForPrompt.write(1);
}

void measurePacedDownload(TtyDockingBar& tty, const QTemporaryDir& files,
                          CountingPrompts& prompts) {
    constexpr int lines = 200;
    const QString path = writeFile(files, programOf(lines));
    storePacing(1, 10);
    sends.clear();
    recordSends = true;
    const auto start = Clock::now();
    const int result = tty.download(path);
    const double elapsed = millisecondsBetween(start, Clock::now());
    recordSends = false;

    std::vector<double> charGaps;
    std::vector<double> lineGaps;
    for (std::size_t i = 0; i + 1 < sends.size(); ++i) {
        const double gap = millisecondsBetween(sends[i].at, sends[i + 1].at);
        (sends[i].value == '\r' ? lineGaps : charGaps).push_back(gap);
    }
    std::sort(charGaps.begin(), charGaps.end());
    std::sort(lineGaps.begin(), lineGaps.end());
    const int characters =
        int(charGaps.size()) + (sends.empty() || sends.back().value == '\r' ? 0 : 1);
    const double floor = characters * 1.0 + lines * 10.0;
    const double charPauses = std::accumulate(charGaps.begin(), charGaps.end(), 0.0);
    const double linePauses = std::accumulate(lineGaps.begin(), lineGaps.end(), 0.0);
    std::printf(
        "(b) paced download (char 1 ms, line 10 ms): result %d, %d lines, %d chars, %.0f ms "
        "against a floor of %.0f ms = %+.1f%%\n"
        "    pauses after a char: %.0f ms in all (floor %d), shortest %.3f, median %.3f, "
        "99th percentile %.3f ms\n"
        "    pauses after a line: %.0f ms in all (floor %d), shortest %.3f, median %.3f, "
        "99th percentile %.3f ms; %d questions\n",
        result, lines, characters, elapsed, floor, (elapsed / floor - 1) * 100, charPauses,
        int(charGaps.size()), charGaps.front(), charGaps[charGaps.size() / 2],
        charGaps[charGaps.size() * 99 / 100], linePauses, int(lineGaps.size()) * 10,
        lineGaps.front(), lineGaps[lineGaps.size() / 2], lineGaps[lineGaps.size() * 99 / 100],
        prompts.questions);
}

// The least a host can do per line: send it, wait for the echoed LF and the
// prompt.
double minimalLoopLinesPerSecond(const QByteArray& program, int lines, int* timeouts) {
    const auto start = Clock::now();
    // The terminal must not read the line meanwhile, or it takes echoes
    // the waits are looking for.
    for (const QByteArray& line : program.split('\n')) {
        if (line.isEmpty())
            continue;
        for (char c : line)
            SarnSendChar(c);
        SarnSendChar('\r');
        *timeouts += SarnWaitFor('\n', 0, 1000);
        *timeouts += SarnWaitFor('>', 0, 1000);
    }
    return lines / (millisecondsBetween(start, Clock::now()) / 1000.0);
}

// Rounds alternate the two loops; each round's ratio compares runs a moment
// apart, and the median ratio shrugs off rounds that other processes slowed.
void measureUnpacedDownload(TtyDockingBar& tty, const QTemporaryDir& files,
                            CountingPrompts& prompts) {
    constexpr int kLines = 2000;
    constexpr int kRounds = 7;
    const QByteArray program = programOf(kLines);
    const QString path = writeFile(files, program);
    storePacing(0, 0);
    prompts.questions = 0;
    std::vector<double> download;
    std::vector<double> minimal;
    std::vector<double> ratios;
    int minimalTimeouts = 0;
    int result = 1;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        result &= tty.download(path);
        download.push_back(kLines / (millisecondsBetween(start, Clock::now()) / 1000.0));
        QCoreApplication::processEvents();
        tty.terminal()->setReaderPaused(true);
        minimal.push_back(minimalLoopLinesPerSecond(program, kLines, &minimalTimeouts));
        tty.terminal()->setReaderPaused(false);
        QCoreApplication::processEvents();
        ratios.push_back(download.back() / minimal.back());
    }
    std::printf(
        "(c) unpaced download (delays 0, prompt wait on, %d lines, %d rounds): result %d, "
        "median %.0f lines/s against a minimal loop's %.0f lines/s; median ratio %.1f%% "
        "(rounds %.0f%% to %.0f%%); false time-outs: download %d, minimal loop %d\n",
        kLines, kRounds, result, median(download), median(minimal), median(ratios) * 100,
        *std::min_element(ratios.begin(), ratios.end()) * 100,
        *std::max_element(ratios.begin(), ratios.end()) * 100, prompts.questions, minimalTimeouts);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList parts = app.arguments().mid(1);
    auto wanted = [&](const char* part) {
        return parts.isEmpty() || parts.contains(QString::fromLatin1(part));
    };
    QtMessageBackend backend;
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readLine().constData());
    CountingPrompts prompts;
    UserPrompts::install(&prompts);

    boardsim::BoardSim board({.keep_log = false});
    board.start();
    settings::setPortDevice(1, QString::fromStdString(board.device_path()));
    {
        QMainWindow frame;
        auto* tty = new TtyDockingBar(&frame);
        frame.addDockWidget(Qt::BottomDockWidgetArea, tty);
        frame.resize(800, 600);
        frame.show();
        if (!tty->connected()) {
            std::fprintf(stderr, "cannot connect to the simulated board\n");
            return 1;
        }
        if (wanted("display"))
            measureDisplayRate(board, *tty);

        QTemporaryDir files;
        if (wanted("log"))
            measureLoggingCost(board, *tty, files);
        if (wanted("run"))
            measureRunLoop(board, *tty, files);
        if (wanted("paced"))
            measurePacedDownload(*tty, files, prompts);
        if (wanted("unpaced"))
            measureUnpacedDownload(*tty, files, prompts);
    }
    UserPrompts::install(nullptr);
    board.stop();
    return 0;
}
