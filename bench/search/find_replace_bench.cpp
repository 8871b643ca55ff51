// Measures Replace All and Mark All of the editor's find commands on one
// file, the way the dialogs run them (SECEditFinder over a loaded buffer,
// one undo group per replacement):
//   replace <pattern> <replacement> <match case 0/1>: the file is loaded,
//     every match replaced and the buffer saved to <file>.out; prints the
//     replacements and the seconds of the Replace All alone and of the
//     whole load-replace-save;
//   mark <pattern>: regular-expression Mark All; prints the lines marked,
//     the seconds and the MB/s.
// Times are wall-clock seconds (the peers it is compared with are timed the
// same way by run_find_replace_bench.py).
// Usage: find_replace_bench <file> replace <pattern> <replacement> <case>
//        find_replace_bench <file> mark <pattern>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_buffer.h"
#include "edit_finder.h"

namespace {

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: find_replace_bench <file> replace <pattern> <replacement> <case>\n"
                 "       find_replace_bench <file> mark <pattern>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    const std::string path = argv[1];
    const std::string mode = argv[2];
    SECEditMemoryProfile profile;
    SECEditBuffer buffer(&profile);
    const double start = Now();
    if (const int error = buffer.LoadFile(path.c_str())) {
        std::fprintf(stderr, "cannot load %s: %d\n", path.c_str(), error);
        return 1;
    }
    const double loaded = Now();
    if (mode == "replace" && argc == 6) {
        const uint32_t flags = SECEditSearchForward | (std::atoi(argv[5]) ? SECEditSearchMatchCase : 0);
        SECEditFinder finder(buffer, argv[3], argv[4], flags, false);
        const SECEditFinder::ReplaceResult result = finder.ReplaceAll();
        const double replaced = Now();
        const std::string out = path + ".out";
        if (const int error = buffer.SaveFile(out.c_str())) {
            std::fprintf(stderr, "cannot save %s: %d\n", out.c_str(), error);
            return 1;
        }
        std::printf("replaced %d in %.3f s; load, replace and save %.3f s\n", result.count,
                    replaced - loaded, Now() - start);
        return result.error ? 1 : 0;
    }
    if (mode == "mark" && argc == 4) {
        struct stat status {};
        stat(path.c_str(), &status);
        SECEditFinder finder(buffer, argv[3], "", SECEditSearchRegex | SECEditSearchMatchCase,
                             false);
        const int lines = finder.MarkAll();
        const double seconds = Now() - loaded;
        std::printf("marked %d lines in %.3f s: %.1f MB/s\n", lines, seconds,
                    static_cast<double>(status.st_size) / 1e6 / seconds);
        return 0;
    }
    return Usage();
}
