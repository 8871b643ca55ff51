// Editor core benchmarks: colouring one million lines, and SplitLine and
// InsertChar in the middle of a one-million-line buffer loaded from a file
// (the caller holds the line, as a view holds its caret line). Colouring
// counts expanding each line's tabs, as the painter does before classifying.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include <random>
#include <string>
#include <vector>

#include "basic_settings.h"
#include "edit_buffer.h"

namespace {

constexpr int kLines = 1000000;

// BASIC lines of the kind the generator writes, with a fixed seed.
std::string GeneratedText(int lines) {
    static const char* const kStatements[] = {
        "PRINT \"COUNT DONE\";X*2",
        "LET SUM = SUM + ABS(I)",
        "IF A AND B THEN 120",
        "FOR I = 1 TO 100 STEP 2",
        "NEXT I",
        "GOSUB 3000",
        "REM read the port again",
        "POKE 4096,PEEK(12) OR 1",
        "A$ = LEFT$(B$,3) ' first",
        "\tINPUT \"VALUE\";N$",
    };
    std::mt19937 rng(1);
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 32);
    for (int i = 1; i <= lines; ++i) {
        text += std::to_string(i * 10) + " " + kStatements[rng() % 10] + "\r\n";
    }
    return text;
}

// A buffer configured like the program's BASIC documents.
struct BasicBuffer {
    SECEditMemoryProfile profile;
    SECEditBuffer buffer{&profile};

    explicit BasicBuffer(int lines) {
        ConfigureBasicBuffer(profile, buffer, TORVIK_DATA_DIR "/bas.kwd");
        // Loaded from a file, as a document's text is.
        char path[] = "/tmp/editor-bench-XXXXXX";
        const int fd = mkstemp(path);
        const std::string text = GeneratedText(lines);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            buffer.LoadFile(path) != 0) {
            std::abort();
        }
        close(fd);
        unlink(path);
    }
};

void BM_ClassifyLines(benchmark::State& state) {
    BasicBuffer basic(kLines);
    SECEditBuffer& buffer = basic.buffer;
    std::vector<uint8_t> attrs;
    std::vector<SECEditKeywordRun> keywords;
    for (auto _ : state) {
        for (SECEditLine* line = buffer.head; line; line = line->next) {
            std::string expanded = SECEditBuffer::ExpandTabs(line->text, line->length,
                                                             buffer.tabSize, buffer.lineEndLength);
            buffer.ClassifyLine(line, expanded.c_str(), buffer.TextEnd(line), attrs, keywords);
            benchmark::DoNotOptimize(attrs.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ClassifyLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SplitLineAtLine500000(benchmark::State& state) {
    BasicBuffer basic(kLines);
    SECEditBuffer& buffer = basic.buffer;
    SECEditLine* line = buffer.GetLine(kLines / 2);
    for (auto _ : state) {
        buffer.SplitLine({line, 4}, 1);
        state.PauseTiming();
        buffer.JoinLines({line, 4}, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplitLineAtLine500000)->Unit(benchmark::kMicrosecond);

void BM_InsertCharAtLine500000(benchmark::State& state) {
    BasicBuffer basic(kLines);
    SECEditBuffer& buffer = basic.buffer;
    SECEditLine* line = buffer.GetLine(kLines / 2);
    int typed = 0;
    for (auto _ : state) {
        buffer.InsertChar({line, 3}, 'x', 1, 1);
        if (++typed == 1000) {  // keep the line short
            state.PauseTiming();
            buffer.DeleteChars({line, 3}, typed, 0);
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InsertCharAtLine500000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
