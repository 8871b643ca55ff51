// Column arithmetic (display columns with tabs expanded), line-end
// conventions, and splitting a text into a chain of line records.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "edit_buffer.h"
#include "edit_line_block.h"
#include "line_batch.h"

namespace {

struct LineEndBytes {
    char bytes[3];
    int length;
};

constexpr LineEndBytes kLineEnds[] = {
    {"\r\n", 2},
    {"\n\r", 2},
    {"\n", 1},
    {"\r", 1},
};

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Finds the first CR or LF at or after a point of one text, moving forward.
// It keeps the next CR and the next LF found by memchr (fast on long runs)
// and searches again only for the one that has been passed, so each byte is
// looked at about once per kind.
class BreakFinder {
  public:
    BreakFinder(const char* begin, const char* end) : end_(end), nextCr_(begin), nextLf_(begin) {
        nextCr_ = Next('\r', begin);
        nextLf_ = Next('\n', begin);
    }

    const char* Find(const char* p) {
        if (nextCr_ < p) {
            nextCr_ = Next('\r', p);
        }
        if (nextLf_ < p) {
            nextLf_ = Next('\n', p);
        }
        return std::min(nextCr_, nextLf_);
    }

  private:
    const char* Next(char c, const char* p) const {
        const void* found = std::memchr(p, c, end_ - p);
        return found ? static_cast<const char*>(found) : end_;
    }

    const char* end_;
    const char* nextCr_;
    const char* nextLf_;
};

int NextColumn(int column, char c, int tabSize) {
    return c == '\t' ? column + tabSize - column % tabSize : column + 1;
}

}  // namespace

// --- Column arithmetic ---

int SECEditBuffer::StringWidth(const char* text, int count) const {
    int column = 0;
    for (int i = 0; i < count; ++i) {
        column = NextColumn(column, text[i], tabSize);
    }
    return column;
}

int SECEditBuffer::OffsetToColumn(const SECEditLine* line, int offset) const {
    if (!line->text) {
        return offset;
    }
    int inText = offset < line->length ? offset : line->length;
    int column = StringWidth(line->text, inText < 0 ? 0 : inText);
    return column + (offset > inText ? offset - inText : 0);
}

int SECEditBuffer::ColumnToOffset(const SECEditLine* line, int column) const {
    if (!line->text) {
        return column;
    }
    int start = 0;
    for (int i = 0; i < line->length; ++i) {
        int next = NextColumn(start, line->text[i], tabSize);
        if (column < next) {
            return i;
        }
        start = next;
    }
    // Beyond the text every column is one more (virtual) byte.
    return line->length + (column - start);
}

// Leading bytes of the first length bytes of text that fit within the
// widest line less its line end; at least one byte, so a caller that cuts
// text into pieces always advances.
static int FitBytes(const char* text, int length, int tabSize, int limit) {
    int column = 0;
    int i = 0;
    while (i < length) {
        int next = NextColumn(column, text[i], tabSize);
        if (next > limit) {
            break;
        }
        column = next;
        ++i;
    }
    return i ? i : (length ? 1 : 0);
}

int SECEditBuffer::FitWidth(const char* text) const {
    return FitBytes(text, static_cast<int>(std::strlen(text)), tabSize,
                    SECEditMaxLineLength - lineEndLength);
}

// --- Line ends ---

int SECEditBuffer::DetectLineEnd(const char* text, int n) {
    const char* found = BreakFinder(text, text + n).Find(text);
    if (found == text + n) {
        return -1;
    }
    bool pairFollows = found + 1 < text + n && IsBreak(found[1]) && found[1] != found[0];
    if (*found == '\r') {
        return pairFollows ? SECEditLineEndCrLf : SECEditLineEndCr;
    }
    return pairFollows ? SECEditLineEndLfCr : SECEditLineEndLf;
}

// A code outside the table (a damaged profile value) is taken as CR LF, the
// default, rather than indexing past the table.
void SECEditBuffer::SetLineEndType(int code) {
    if (code < SECEditLineEndCrLf || code > SECEditLineEndCr) {
        code = SECEditLineEndCrLf;
    }
    lineEndType = code;
    lineEndLength = kLineEnds[code].length;
    std::memset(lineEnd, 0, sizeof lineEnd);
    std::memcpy(lineEnd, kLineEnds[code].bytes, lineEndLength);
}

int SECEditBuffer::ConvertLineEnds(std::string& text, int code) {
    int found = DetectLineEnd(text.data(), static_cast<int>(text.size()));
    if (found < 0 || code < SECEditLineEndCrLf || code > SECEditLineEndCr) {
        return static_cast<int>(text.size());
    }
    const LineEndBytes& from = kLineEnds[found];
    const LineEndBytes& to = kLineEnds[code];
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, from.length, from.bytes, from.length) == 0) {
            out.append(to.bytes, to.length);
            i += from.length;
        } else {
            out += text[i++];
        }
    }
    text.swap(out);
    return static_cast<int>(text.size());
}

// --- Splitting text into lines ---

SECEditLine* SECEditBuffer::SplitIntoLines(const char* text) {
    return text ? SplitIntoLines(text, static_cast<int>(std::strlen(text))) : nullptr;
}

SECEditLine* SECEditBuffer::SplitIntoLines(const char* text, int length) {
    return SplitIntoChain(text, length).first;
}

// The chain with its last line, its length and its lines that can serve as
// landmarks, which the caller would otherwise walk the whole chain again for.
SECEditBuffer::Chain SECEditBuffer::SplitIntoChain(const char* text, int length) {
    Chain chain;
    if (!text || length <= 0) {
        return chain;
    }
    const char* p = text;
    const char* end = text + length;
    bool reported = false;
    BreakFinder breaks(text, end);
    SECEditLineBatch batch;  // the lines' storage (unused while a file is read)
    while (p < end) {
        SECEditLine* line = SplitPiece(p, end, breaks.Find(p), reported, batch);
        if (!line) {
            FreeLines(chain.first);
            return Chain{};
        }
        if (chain.last) {
            // Plain linking: a fresh chain carries no bookmarks to move.
            chain.last->next = line;
            line->prev = chain.last;
        } else {
            chain.first = line;
        }
        chain.last = line;
        if (++chain.count % SECEditLandmarkSpacing == 0) {
            chain.marks.push_back(line);
        }
    }
    return chain;
}

// Makes a line of the piece of text at p (advancing p past it and its line
// end): the bytes up to the next CR or LF (found), cut at the widest line; a
// piece that was found to end in a line end gets the buffer's line-end bytes.
SECEditLine* SECEditBuffer::SplitPiece(const char*& p, const char* end, const char* found,
                                       bool& reported, SECEditLineBatch& batch) {
    bool hasLineEnd = found != end;
    int64_t pieceLength = found - p;
    if (hasLineEnd && lineEndLength == 2 && found == end - 1) {
        // A lone first half of a two-byte line end at the very end: the
        // caller may join the second half that follows in the next block.
        hasLineEnd = false;
        pieceLength = end - p;
    }
    const int widthLimit = SECEditMaxLineLength - lineEndLength;
    if (pieceLength * tabSize > SECEditMaxLineLength &&
        StringWidth(p, static_cast<int>(pieceLength)) > widthLimit) {
        pieceLength = FitBytes(p, static_cast<int>(pieceLength), tabSize, widthLimit);
        hasLineEnd = false;
        if (!reported) {
            reported = true;
            Notify(SECEditMsgLinesWrapped,
                   SECEditFormatMessage(SECEditMsgLinesWrapped, SECEditMaxLineLength));
        }
    }
    const int length = static_cast<int>(pieceLength);
    SECEditLine* line = NewFilledLine(p, length, length + lineEndLength, batch,
                                      static_cast<size_t>(end - p - length));
    if (!line) {
        return nullptr;
    }
    p += pieceLength;
    if (hasLineEnd) {
        std::memcpy(line->text + line->length, lineEnd, lineEndLength + 1);  // with the NUL
        line->length += lineEndLength;
        char first = *p++;
        // "\r\n" and "\n\r" are one line end each; two equal bytes in a row
        // ("\n\n") are two, so no empty line is lost in mixed text.
        if (lineEndLength == 2 && p < end && IsBreak(*p) && *p != first) {
            ++p;
        }
    }
    return line;
}
