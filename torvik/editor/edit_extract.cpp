// Taking text out of the buffer: a stream range, a column block, a line with
// its tabs expanded, and the order of two positions.
#include <algorithm>

#include "edit_buffer.h"

// Takes text out of the line chain between positions, each a line pointer and a byte offset.
// GetText joins a stream range, GetColumnText cuts a rectangle in tab-expanded columns using
// ExpandTabs, and IsBefore orders two positions by walking forward. Both extractors end by turning
// line ends into CR LF through ConvertLineEnds when the buffer uses another convention. A null
// line in either position gives empty text, lines without text are skipped, and offsets are
// clamped into each line's text.
std::string SECEditBuffer::GetText(SECEditPos start, SECEditPos end) {
    std::string text;
    if (!start.line || !end.line) {
        return text;
    }
    for (SECEditLine* line = start.line; line; line = line->next) {
        if (!line->text) {
            if (line == end.line) {
                break;
            }
            continue;
        }
        const int textEnd = TextEnd(line);
        const int from = line == start.line ? std::clamp(start.offset, 0, textEnd) : 0;
        const int to = line == end.line ? std::clamp(end.offset, from, textEnd) : line->length;
        text.append(line->text + from, to - from);
        if (line == end.line) {
            break;
        }
    }
    if (lineEndType != SECEditLineEndCrLf) {
        ConvertLineEnds(text, SECEditLineEndCrLf);
    }
    return text;
}

// Both column bounds come from corner1's line only, so the block is measured on its top line.
std::string SECEditBuffer::GetColumnText(SECEditPos corner1, SECEditPos corner2) {
    if (!corner1.line || !corner2.line) {
        return {};
    }
    if (!IsBefore(corner1, corner2)) {
        std::swap(corner1, corner2);
    }
    const int left = OffsetToColumn(corner1.line, std::min(corner1.offset, corner2.offset));
    const int right = OffsetToColumn(corner1.line, std::max(corner1.offset, corner2.offset));
    std::string block;
    for (SECEditLine* line = corner1.line; line; line = line->next) {
        std::string row;
        if (line->text) {
            row = ExpandTabs(line->text, TextEnd(line), tabSize, lineEndLength);
        }
        row = left < static_cast<int>(row.size()) ? row.substr(left, right - left) : "";
        // Every row is padded to the block width: with left 4 and right 8, an expanded row of 6
        // characters yields its columns 4 and 5 plus two spaces.
        row.resize(right - left, ' ');
        block += row;
        if (line == corner2.line) {
            break;
        }
        block.append(lineEnd, lineEndLength);
    }
    if (lineEndType != SECEditLineEndCrLf) {
        ConvertLineEnds(block, SECEditLineEndCrLf);
    }
    return block;
}

std::string SECEditBuffer::ExpandTabs(const char* text, int length, int tabSize,
                                      int lineEndLength) {
    std::string out;
    ExpandTabs(text, length, tabSize, lineEndLength, ' ', out);
    return out;
}

void SECEditBuffer::ExpandTabs(const char* text, int length, int tabSize, int lineEndLength,
                               char tabMark, std::string& out) {
    // The floor of 1 keeps the modulo below from dividing by zero.
    tabSize = std::max(tabSize, 1);
    out.clear();
    out.reserve(length + 16);
    int column = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\t') {
            // With tabSize 4 at column 1 the width is 3: the mark and two spaces.
            const int width = tabSize - column % tabSize;
            out += tabMark;
            out.append(width - 1, ' ');
            column += width;
        } else if (c == '\r' || c == '\n') {
            // A line end is copied whole, or only what remains at the end of the text, and the
            // column restarts at 0.
            const int count = std::min(lineEndLength, length - i);
            out.append(text + i, count);
            i += count - 1;
            column = 0;
        } else {
            out += c;
            ++column;
        }
    }
}

bool SECEditBuffer::IsBefore(SECEditPos a, SECEditPos b) {
    if (a.line == b.line) {
        // Equal positions count as in order.
        return b.offset >= a.offset;
    }
    // Only lines after a are searched, so b above a, or a null b, gives false.
    for (SECEditLine* line = a.line ? a.line->next : nullptr; line; line = line->next) {
        if (line == b.line) {
            return true;
        }
    }
    return false;
}
