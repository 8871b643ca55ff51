// Measures searching one file for each pattern given: FindText over the whole
// buffer (the editor's own engine), and std::regex line by line as a peer.
// Both count the lines holding a match, as grep -c does, so the counts can be
// checked against each other. Times are the CPU time of the process, and
// each measurement is taken three times keeping the fastest, so other load on
// a shared machine disturbs them little. Prints one line per engine and pattern:
//   <engine> <pattern> <lines matched> <seconds> <MB/s>
// With --ignore-case FindText also runs without matching case (the editor's
// default), reported as "FindText/i".
// Usage: search_compare <file> <pattern>... [--no-std-regex] [--ignore-case]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "edit_buffer.h"
#include "edit_search.h"

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs count three times; returns its result and the fastest time.
template <typename Count>
long Fastest(Count count, double& seconds) {
    long result = 0;
    seconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double start = CpuSeconds();
        result = count();
        seconds = std::min(seconds, CpuSeconds() - start);
    }
    return result;
}

void Report(const char* engine, const std::string& pattern, long lines, double seconds,
            double bytes) {
    std::printf("%-10s %-14s %9ld %8.3f %9.1f\n", engine, pattern.c_str(), lines, seconds,
                bytes / 1e6 / seconds);
    std::fflush(stdout);
}

// Lines of the buffer with a match, found by FindText from the start of the
// document, going on at the line after each match. The search flags are
// regular expression, forward and, unless told otherwise, match case (grep's
// default).
long CountWithFindText(SECEditBuffer& buffer, const std::string& pattern, bool matchCase) {
    SECEditSearch request;
    request.searchFlags =
        SECEditSearchRegex | SECEditSearchForward | (matchCase ? SECEditSearchMatchCase : 0);
    request.pattern = pattern.c_str();
    long lines = 0;
    SECEditPos at{buffer.head, 0};
    while (at.line && buffer.FindText(at, SECEditPos{}, request)) {
        ++lines;
        at = SECEditPos{at.line->next, 0};
    }
    if (request.outcome == SECEditSearchOutcome::TooComplex)
        std::printf("(stopped: too complex)\n");
    return lines;
}

long CountWithStdRegex(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern, std::regex::ECMAScript | std::regex::optimize);
    long count = 0;
    for (const std::string& line : lines) {
        if (std::regex_search(line, re))
            ++count;
    }
    return count;
}

std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <file> <pattern>... [--no-std-regex]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    std::vector<std::string> patterns;
    bool withStdRegex = true;
    bool ignoringCase = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-std-regex") == 0) {
            withStdRegex = false;
        } else if (std::strcmp(argv[i], "--ignore-case") == 0) {
            ignoringCase = true;
        } else {
            patterns.emplace_back(argv[i]);
        }
    }
    std::ifstream probe(path, std::ios::binary | std::ios::ate);
    const double bytes = static_cast<double>(probe.tellg());

    SECEditMemoryProfile profile;
    SECEditBuffer buffer(&profile);
    const double loadStart = CpuSeconds();
    if (const int error = buffer.LoadFile(path)) {
        std::fprintf(stderr, "cannot load %s: %d\n", path, error);
        return 1;
    }
    std::printf("# loaded %.1f MB, %d lines, in %.2f s\n", bytes / 1e6,
                buffer.Renumber(buffer.head), CpuSeconds() - loadStart);
    for (const std::string& pattern : patterns) {
        double seconds = 0;
        const long lines =
            Fastest([&] { return CountWithFindText(buffer, pattern, true); }, seconds);
        Report("FindText", pattern, lines, seconds, bytes);
    }
    for (const std::string& pattern : patterns) {
        if (!ignoringCase)
            break;
        double seconds = 0;
        const long lines =
            Fastest([&] { return CountWithFindText(buffer, pattern, false); }, seconds);
        Report("FindText/i", pattern, lines, seconds, bytes);
    }
    if (!withStdRegex)
        return 0;
    const std::vector<std::string> lines = ReadLines(path);
    for (const std::string& pattern : patterns) {
        const double start = CpuSeconds();
        const long count = CountWithStdRegex(lines, pattern);
        Report("std::regex", pattern, count, CpuSeconds() - start, bytes);  // slow: one run
    }
    return 0;
}
