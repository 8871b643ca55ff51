// editview_bench.cpp - the editor view at 120 x 50 cells over a generated
// BASIC file of 1,000,000 lines (bench/gen_basic.py, seed 1), colouring on
// with the shipped keyword file, painted on the offscreen platform:
//
// - FullRepaint: one repaint of the whole view (middle of the file);
// - TypeAtMiddle: a character inserted at line 500,000 and its row
//   repainted (median and p99 as counters; the character is removed again
//   outside the timing);
// - TypedKey, EnterKey: the view's own typing of a character and of Enter
//   at line 500,000 (undo, auto-indent, notification) and the repaint they
//   cause (median and p99 as counters; each undone outside the timing);
// - Paste10MB, UndoPaste10MB: a 10 MB multi-line text inserted at line
//   500,000 through the view, and its Undo, beside LoadFile10MB, the
//   engine's own load of the same bytes;
// - UndoRedoChar: Undo and then Redo of a one-character step;
// - CtrlEnd, PageDown, ScrollJump: the command (or a drag of the vertical
//   thumb to the middle) and the repaint it causes; the same ...AfterEdit
//   right after an Enter at line 500,000 (the line numbers after it have
//   just changed); and once, before them, the first Ctrl+End after loading.
//
// The file is generated once into /tmp/torvik-bench (33 MB, cut to its
// first 1,000,000 lines).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basic_settings.h"
#include "edit_commands.h"
#include "edit_view.h"

namespace {

constexpr int kLines = 1000000;

// The path of the generated file, made on first use.
std::string GeneratedFile() {
    const std::filesystem::path folder = "/tmp/torvik-bench";
    const std::filesystem::path path = folder / "basic_1000000_lines_seed1.bas";
    if (std::filesystem::exists(path))
        return path.string();
    std::filesystem::create_directories(folder);
    const std::filesystem::path whole = folder / "basic_33mb_seed1.bas";
    const std::string command = "python3 '" TORVIK_SOURCE_DIR "/bench/gen_basic.py' 33 1 > '" +
                                whole.string() + "'";
    if (std::system(command.c_str()) != 0)
        std::abort();
    std::ifstream in(whole, std::ios::binary);
    std::ofstream out(path.string() + ".tmp", std::ios::binary);
    std::string line;
    for (int i = 0; i < kLines && std::getline(in, line); ++i)
        out << line << '\n';  // getline keeps the CR of CR LF
    out.close();
    std::filesystem::rename(path.string() + ".tmp", path);
    std::filesystem::remove(whole);
    return path.string();
}

class BenchView : public SECEditView {
  public:
    explicit BenchView(SECEditBuffer* buffer) : buffer_(buffer) {}
    SECEditBuffer* GetEditBuffer() override { return buffer_; }
    void ShowMessage(int id) override { std::fprintf(stderr, "message %d\n", id); }

  private:
    SECEditBuffer* buffer_;
};

// One buffer and one view for all benchmarks.
struct Scene {
    SECEditMemoryProfile profile;
    SECEditBuffer buffer{&profile};
    BenchView view{&buffer};

    Scene() {
        ConfigureBasicBuffer(profile, buffer, TORVIK_SOURCE_DIR "/data/bas.kwd");
        if (buffer.LoadFile(GeneratedFile().c_str()) != 0 || buffer.lineCount != kLines)
            std::abort();
        view.OnInitialUpdate();
        view.show();
        const QSize chrome = view.size() - view.viewport()->size();
        view.resize(view.textLeft() + 120 * view.charWidth() + chrome.width(),
                    50 * view.lineHeight() + chrome.height());
        QApplication::processEvents();
    }

    void Repaint() { view.viewport()->repaint(); }
};

// Never destroyed: its view must not outlive the application object, which
// main destroys before the statics.
Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_FullRepaint(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.view.GoTo(kLines / 2, 0);
    for (auto _ : state)
        scene.Repaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// Median and p99 of the samples, as counters.
void ReportSpread(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["p99_us"] = samples[samples.size() * 99 / 100] * 1e6;
}

void BM_TypeAtMiddle(benchmark::State& state) {
    Scene& scene = TheScene();
    SECEditBuffer& buffer = scene.buffer;
    scene.view.GoTo(kLines / 2, 3);
    scene.Repaint();
    const QRect row(0, (scene.view.caretNumber() - scene.view.topNumber()) *
                           scene.view.lineHeight(),
                    scene.view.viewport()->width(), scene.view.lineHeight());
    SECEditLine* line = buffer.GetLine(kLines / 2);  // the caret line, as the view holds it
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buffer.InsertChar({line, 3}, 'x', 1, 1);
        scene.view.viewport()->repaint(row);
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
        buffer.DeleteChar({line, 3}, 0);
    }
    ReportSpread(state, samples);
}
BENCHMARK(BM_TypeAtMiddle)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A key typed through the view at line 500,000, painted; undone untimed.
void TimeTyping(benchmark::State& state, unsigned char key) {
    Scene& scene = TheScene();
    std::vector<double> samples;
    for (auto _ : state) {
        scene.view.GoTo(kLines / 2, 3);
        scene.Repaint();
        const Clock::time_point start = Clock::now();
        scene.view.OnChar(key);
        QApplication::processEvents();  // the repaint of the rows it dirtied
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
        scene.view.executeCommand(edit_cmd::Undo);
    }
    ReportSpread(state, samples);
}

void BM_TypedKey(benchmark::State& state) {
    TimeTyping(state, 'x');
}
BENCHMARK(BM_TypedKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_EnterKey(benchmark::State& state) {
    TimeTyping(state, '\r');
}
BENCHMARK(BM_EnterKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The first 10 MB of whole lines of the generated file.
const std::string& TenMegabytes() {
    static const std::string text = [] {
        std::ifstream in(GeneratedFile(), std::ios::binary);
        std::string bytes(10 << 20, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(bytes.rfind('\n') + 1);
        return bytes;
    }();
    return text;
}

void BM_LoadFile10MB(benchmark::State& state) {
    const std::string path = "/tmp/torvik-bench/basic_10mb.bas";
    std::ofstream(path, std::ios::binary) << TenMegabytes();
    SECEditMemoryProfile profile;
    for (auto _ : state) {
        SECEditBuffer buffer(&profile);
        ConfigureBasicBuffer(profile, buffer, TORVIK_SOURCE_DIR "/data/bas.kwd");
        const Clock::time_point start = Clock::now();
        if (buffer.LoadFile(path.c_str()) != 0)
            state.SkipWithError("load failed");
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_LoadFile10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Paste and its Undo, each timed with its repaint; the other untimed.
void TimePaste(benchmark::State& state, bool timeUndo) {
    Scene& scene = TheScene();
    const std::string& text = TenMegabytes();
    for (auto _ : state) {
        scene.view.GoTo(kLines / 2, 3);
        scene.Repaint();
        Clock::time_point start = Clock::now();
        scene.view.InsertAtCaret(text);
        scene.Repaint();
        if (!timeUndo)
            state.SetIterationTime(Seconds(start));
        start = Clock::now();
        scene.view.executeCommand(edit_cmd::Undo);
        scene.Repaint();
        if (timeUndo)
            state.SetIterationTime(Seconds(start));
        if (scene.buffer.lineCount != kLines)
            state.SkipWithError("the undo did not restore the lines");
    }
}

void BM_Paste10MB(benchmark::State& state) {
    TimePaste(state, false);
}
BENCHMARK(BM_Paste10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoPaste10MB(benchmark::State& state) {
    TimePaste(state, true);
}
BENCHMARK(BM_UndoPaste10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoRedoChar(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.view.GoTo(kLines / 2, 3);
    scene.view.OnChar('x');
    for (auto _ : state) {
        scene.view.executeCommand(edit_cmd::Undo);
        scene.view.executeCommand(edit_cmd::Redo);
    }
    scene.view.executeCommand(edit_cmd::Undo);
}
BENCHMARK(BM_UndoRedoChar)->Unit(benchmark::kMicrosecond);

// For the ...AfterEdit figures: an Enter typed at line 500,000 before the
// timed move and undone after it, both untimed.
class EditInTheMiddle {
  public:
    EditInTheMiddle(Scene& scene, bool on) : scene_(scene), on_(on) {
        if (on_) {
            scene_.view.GoTo(kLines / 2, 3);
            scene_.view.OnChar('\r');
        }
    }
    ~EditInTheMiddle() {
        if (on_)
            scene_.view.executeCommand(edit_cmd::Undo);
    }

  private:
    Scene& scene_;
    bool on_;
};

// A command from a starting place set up outside the timing.
void TimeCommand(benchmark::State& state, int startLine, int command, bool afterEdit) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        EditInTheMiddle edit(scene, afterEdit);
        scene.view.GoTo(startLine, 0);
        scene.Repaint();
        const Clock::time_point start = Clock::now();
        scene.view.executeCommand(command);
        scene.Repaint();
        state.SetIterationTime(Seconds(start));
    }
}

void BM_CtrlEnd(benchmark::State& state) {
    TimeCommand(state, 1, edit_cmd::BottomOfFile, false);
}
BENCHMARK(BM_CtrlEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CtrlEndAfterEdit(benchmark::State& state) {
    TimeCommand(state, 1, edit_cmd::BottomOfFile, true);
}
BENCHMARK(BM_CtrlEndAfterEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageDown(benchmark::State& state) {
    TimeCommand(state, kLines / 2, edit_cmd::PageDown, false);
}
BENCHMARK(BM_PageDown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageDownAfterEdit(benchmark::State& state) {
    TimeCommand(state, kLines / 2, edit_cmd::PageDown, true);
}
BENCHMARK(BM_PageDownAfterEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

void TimeScrollJump(benchmark::State& state, bool afterEdit) {
    Scene& scene = TheScene();
    QScrollBar* bar = scene.view.verticalScrollBar();
    for (auto _ : state) {
        EditInTheMiddle edit(scene, afterEdit);
        scene.view.GoTo(1, 0);
        scene.Repaint();
        const Clock::time_point start = Clock::now();
        bar->setSliderPosition(bar->maximum() / 2);
        scene.Repaint();
        state.SetIterationTime(Seconds(start));
        if (std::abs(scene.view.topNumber() - kLines / 2) > 16)  // the bar counts in 16-line steps
            state.SkipWithError("the thumb did not reach the middle");
    }
}

void BM_ScrollJump(benchmark::State& state) {
    TimeScrollJump(state, false);
}
BENCHMARK(BM_ScrollJump)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScrollJumpAfterEdit(benchmark::State& state) {
    TimeScrollJump(state, true);
}
BENCHMARK(BM_ScrollJumpAfterEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Once: the first long move after loading (the line index was built
    // while the file was read).
    Scene& scene = TheScene();
    const Clock::time_point start = Clock::now();
    scene.view.executeCommand(edit_cmd::BottomOfFile);
    scene.Repaint();
    std::printf("First Ctrl+End after loading: %.1f ms\n", Seconds(start) * 1e3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
