// Fuzz target of the file loader: the input's first byte picks a tiny block
// size, the rest is the file. LoadFile must never crash; a file it accepts,
// saved again (lines as held, so with the file's own line ends) and loaded
// once more, gives the same lines and the same line-end type, and a second
// save writes the same bytes as the first. A file whose bytes all reached
// the lines is saved byte for byte, but for a lone end-of-file mark (0x1A)
// at its end: only the one final mark is dropped, and the save writes a
// mark back behind text that ends in 0x1A. The same bytes read in tiny
// blocks must give those lines too whenever the first tiny block shows the
// same line-end type (a boundary is read across, never into a line).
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

// Whether the lines hold the file's bytes unchanged (no line end converted),
// its final end-of-file mark aside.
bool KeptEveryByte(const std::string& text, const std::string& file) {
    return text == file || text + kEndOfFileMark == file;
}

// The file as a save of its lines writes it: a final mark after text that
// ends in a mark is written back, a lone one is gone.
std::string WithoutLoneMark(std::string file) {
    const size_t n = file.size();
    if (n > 0 && file[n - 1] == kEndOfFileMark && (n < 2 || file[n - 2] != kEndOfFileMark))
        file.pop_back();
    return file;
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
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz_files::WriteFile(path, file);

    SECEditBuffer& buffer = Reused(0);
    if (buffer.LoadFile(path.c_str()) != 0)
        return 0;
    const std::vector<std::string> lines = Lines(buffer);
    Require(buffer.lineCount == static_cast<int>(lines.size()));

    Require(buffer.SaveFile(saved.c_str()) == 0);
    const std::string savedBytes = fuzz_files::ReadFile(saved);
    if (KeptEveryByte(Joined(lines), file))
        Require(savedBytes == WithoutLoneMark(file));

    SECEditBuffer& again = Reused(1);
    Require(again.LoadFile(saved.c_str()) == 0);
    Require(Lines(again) == lines);
    Require(again.lineEndType == buffer.lineEndType);
    Require(again.SaveFile(saved.c_str()) == 0);
    Require(fuzz_files::ReadFile(saved) == savedBytes);

    std::vector<std::string> tiny;
    int tinyType = 0;
    if (ReadInBlocks(path, tinyBlock, tiny, tinyType) && tinyType == buffer.lineEndType)
        Require(tiny == lines);
    return 0;
}
