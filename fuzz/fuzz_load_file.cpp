// Fuzz target of the file loader: the input's first byte picks a tiny block
// size, the rest is the file. LoadFile must never crash; a file it accepts,
// saved again (lines as held, so with the file's own line ends) and loaded
// once more, gives the same lines and the same line-end type. The same bytes
// read in tiny blocks must give those lines too whenever the first tiny
// block shows the same line-end type (a boundary is read across, never
// into a line).
//
// The one change a save and load makes: an end-of-file mark (0x1A) is
// dropped at the end of a file on every load, so a file that ended in two
// marks keeps one after the first load and loses it on the next.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit_buffer.h"
#include "fuzz_files.h"

namespace {

constexpr char kEndOfFileMark = 0x1A;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::vector<std::string> Lines(const SECEditBuffer& buffer) {
    std::vector<std::string> lines;
    for (const SECEditLine* line = buffer.head; line; line = line->next)
        lines.emplace_back(line->text, line->length);
    return lines;
}

// A buffer kept from input to input (making one costs more than a run),
// set back to the line-end type of a new buffer: a load of an empty file
// keeps the type it finds.
SECEditBuffer& Reused(int which) {
    static SECEditMemoryProfile profile;
    static SECEditBuffer* buffers[] = {new SECEditBuffer(&profile), new SECEditBuffer(&profile),
                                       new SECEditBuffer(&profile)};
    buffers[which]->SetLineEndType(SECEditLineEndCrLf);
    return *buffers[which];
}

// The lines of the file read in blocks of blockSize, or nothing when the
// read refused the file.
bool ReadInBlocks(const std::string& path, int blockSize, std::vector<std::string>& lines,
                  int& lineEndType) {
    SECEditBuffer& buffer = Reused(2);
    buffer.FreeLines(buffer.head);
    buffer.head = nullptr;
    std::vector<char> block(blockSize + 1);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0);
    const int result = buffer.ReadLines(fd, block.data(), blockSize);
    close(fd);
    if (!buffer.head)
        buffer.head = buffer.NewLine(32);
    lines = Lines(buffer);
    lineEndType = buffer.lineEndType;
    return result == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int tinyBlock = 1 + data[0] % 32;
    const std::string& folder = fuzz_files::Folder("fuzz_load_file");
    const std::string path = folder + "/file";
    const std::string saved = folder + "/saved";
    fuzz_files::WriteFile(path, {reinterpret_cast<const char*>(data) + 1, size - 1});

    SECEditBuffer& buffer = Reused(0);
    if (buffer.LoadFile(path.c_str()) != 0)
        return 0;
    const std::vector<std::string> lines = Lines(buffer);
    Require(buffer.lineCount == static_cast<int>(lines.size()));

    Require(buffer.SaveFile(saved.c_str()) == 0);
    SECEditBuffer& again = Reused(1);
    Require(again.LoadFile(saved.c_str()) == 0);
    std::string text = Joined(lines);
    if (!text.empty() && text.back() == kEndOfFileMark) {
        text.pop_back();
        Require(Joined(Lines(again)) == text);
    } else {
        Require(Lines(again) == lines);
    }
    Require(again.lineEndType == buffer.lineEndType);

    std::vector<std::string> tiny;
    int tinyType = 0;
    if (ReadInBlocks(path, tinyBlock, tiny, tinyType) && tinyType == buffer.lineEndType)
        Require(tiny == lines);
    return 0;
}
