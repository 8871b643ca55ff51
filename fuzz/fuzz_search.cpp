// Fuzz target of the search over a buffer: builds a document from the input,
// runs FindText with flags, start and end positions taken from the input,
// and checks that what it reports lies inside the document and on the
// searched side of the start. A forward search to the end of the document is
// also done the slow way (every line copied, folded and searched) and must
// give the same match, which checks the lines FindText passes over unread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ansi_chars.h"
#include "edit_buffer.h"
#include "edit_search.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Reads the input from the front: single bytes, then NUL-separated strings.
class InputReader {
  public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string String() {
        std::string text;
        while (at_ < size_ && data_[at_] != 0)
            text.push_back(static_cast<char>(data_[at_++]));
        ++at_;
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

SECEditLine* LineAt(SECEditBuffer& buffer, uint8_t index) {
    return buffer.GetLine(1 + index % (buffer.lineCount + 1));
}

struct Match {
    SECEditLine* line = nullptr;
    int offset = 0;
    int length = 0;
    bool known = true;  // false when the slow search gave up as too complex
};

std::string Folded(std::string text, bool matchCase) {
    if (!matchCase) {
        for (char& c : text)
            c = ansi::ToLower(c);
    }
    return text;
}

Match SlowForwardSearch(SECEditPos start, const std::string& pattern, bool matchCase,
                        bool useRegex) {
    const std::string folded = Folded(pattern, matchCase);
    SECEditRegex regex;
    if ((useRegex && !regex.Compile(folded.c_str())) || (!useRegex && folded.empty()))
        return {};
    for (SECEditLine* line = start.line; line; line = line->next) {
        const int from = line == start.line ? std::min(start.offset, line->length) : 0;
        std::string copy = Folded(std::string(line->text + from, line->length - from), matchCase);
        if (!useRegex) {
            const size_t at = copy.find(folded);
            if (at != std::string::npos)
                return {line, from + static_cast<int>(at), static_cast<int>(folded.size())};
            continue;
        }
        SECEditSearch request;
        if (const char* match = RegexSearchLine(request, copy.data(), regex))
            return {line, from + static_cast<int>(match - copy.data()), request.matchLength};
        if (regex.LastOutcome() == SECEditRegex::Outcome::TooComplex)
            return {.known = false};
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    const uint8_t flags = input.Byte();
    const uint8_t startLine = input.Byte();
    const uint8_t startOffset = input.Byte();
    const uint8_t endLine = input.Byte();
    const uint8_t endOffset = input.Byte();
    const std::string pattern = input.String();
    const std::string tmpl = input.String();
    const std::string text = input.String();

    SECEditMemoryProfile profile;
    SECEditBuffer buffer(&profile);
    const int type = SECEditBuffer::DetectLineEnd(text.data(), static_cast<int>(text.size()));
    buffer.SetLineEndType(type < 0 ? 0 : type);
    if (SECEditLine* lines = buffer.SplitIntoLines(text.c_str())) {
        buffer.FreeLines(buffer.head);
        buffer.head = lines;
    }
    buffer.lineCount = buffer.Renumber(buffer.head);

    char replacement[SECEditReplacementSize];
    std::strncpy(replacement, tmpl.c_str(), SECEditReplacementSize - 1);
    replacement[SECEditReplacementSize - 1] = '\0';
    SECEditSearch request;
    request.searchFlags =
        flags & (SECEditSearchMatchCase | SECEditSearchForward | SECEditSearchRegex);
    request.pattern = pattern.c_str();
    request.replacement = replacement;

    const SECEditPos from{LineAt(buffer, startLine), startOffset};
    SECEditPos start = from;
    SECEditPos end;
    if (flags & 1)
        end = SECEditPos{LineAt(buffer, endLine), endOffset};
    const bool found = buffer.FindText(start, end, request);
    const bool forward = (request.searchFlags & SECEditSearchForward) != 0;
    if (forward && !end.line && request.outcome != SECEditSearchOutcome::TooComplex) {
        const Match slow =
            SlowForwardSearch(from, pattern, (request.searchFlags & SECEditSearchMatchCase) != 0,
                              (request.searchFlags & SECEditSearchRegex) != 0);
        if (slow.known) {
            Require(found == (slow.line != nullptr));
            Require(!found || (start.line == slow.line && start.offset == slow.offset &&
                               request.matchLength == slow.length));
        }
    }
    if (!found) {
        Require(start.line == from.line && start.offset == from.offset);
        return 0;
    }
    Require(request.outcome == SECEditSearchOutcome::Found);
    Require(start.line && start.line->text);
    Require(start.offset >= 0 && request.matchLength >= 0);
    Require(start.offset + request.matchLength <= start.line->length);
    Require(std::strlen(replacement) < SECEditReplacementSize);
    if (start.line == from.line) {
        const int clamped = std::min<int>(from.offset, from.line->length);
        Require(forward ? start.offset >= clamped : start.offset <= clamped);
    }
    return 0;
}
