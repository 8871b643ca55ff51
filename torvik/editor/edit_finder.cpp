// SECEditFinder: the searches of the find commands over a buffer, and the
// Mark All and Replace All loops built on them.
#include "edit_finder.h"

#include <cstring>
#include <utility>

#include "edit_undo_group.h"

namespace {

// End of a line's text: before its first line-end byte. A search never
// resumes beyond it, so nothing is ever put between a line's end bytes.
int LineTextEnd(const SECEditBuffer& buffer, const SECEditLine* line) {
    if (!line->text)
        return 0;
    int end = buffer.TextEnd(line);
    for (int i = 0; i < end; ++i) {
        if (line->text[i] == '\r' || line->text[i] == '\n')
            return i;
    }
    return end;
}

bool SamePlace(SECEditPos a, SECEditPos b) {
    return a.line == b.line && a.offset == b.offset;
}

}  // namespace

SECEditFinder::SECEditFinder(SECEditBuffer& buffer, std::string pattern,
                             std::string replaceTemplate, uint32_t flags, bool wholeWord)
    : buffer_(buffer),
      pattern_(std::move(pattern)),
      template_(std::move(replaceTemplate)),
      flags_(flags),
      wholeWord_(wholeWord),
      replacement_(SECEditReplacementSize, '\0') {
    if (template_.size() >= SECEditReplacementSize)
        template_.resize(SECEditReplacementSize - 1);
}

bool SECEditFinder::Find(SECEditPos& pos, SECEditPos end) {
    return FindFrom(pos, end, false);
}

// A search from pos. A candidate that is not a whole word is passed over:
// forward the search resumes one byte after its start; backward it runs
// again with the bound moved before the candidate's end, so every round
// narrows the text searched.
bool SECEditFinder::FindFrom(SECEditPos& pos, SECEditPos end, bool resumed) {
    SECEditPos at = pos;
    for (;;) {
        if (!FindOnce(at, end, resumed))
            return false;
        if (!wholeWord_ || IsWholeWord(at, MatchLength())) {
            pos = at;
            return true;
        }
        if (Forward()) {
            if (!Advance(at))
                return false;
            resumed = true;
        } else {
            const bool regex = (flags_ & SECEditSearchRegex) != 0;
            at.offset += MatchLength() - (regex ? 0 : 1);
        }
    }
}

bool SECEditFinder::FindOnce(SECEditPos& pos, SECEditPos end, bool resumed) {
    std::memcpy(replacement_.data(), template_.c_str(), template_.size() + 1);
    request_ = SECEditSearch{};
    request_.searchFlags = flags_ | (resumed ? SECEditSearchResumed : 0);
    request_.pattern = pattern_.c_str();
    request_.replacement = replacement_.data();
    return buffer_.FindText(pos, end, request_) != 0;
}

bool SECEditFinder::FindWrapping(SECEditPos& pos, bool wrap, bool* wrapped) {
    if (wrapped)
        *wrapped = false;
    SECEditPos from = pos;
    if (Find(from)) {
        pos = from;
        return true;
    }
    if (!wrap || Outcome() == SECEditSearchOutcome::TooComplex)
        return false;
    SECEditPos end = pos;
    from = {buffer_.head, 0};
    if (!Forward()) {
        from.line = SECEditBuffer::LastLine(buffer_.head);
        from.offset = from.line->length;
        end.offset += static_cast<int>(pattern_.size());
    }
    if (!Find(from, end))
        return false;
    pos = from;
    if (wrapped)
        *wrapped = true;
    return true;
}

bool SECEditFinder::IsWordByte(const SECEditLine* line, int offset) const {
    const unsigned char c = static_cast<unsigned char>(line->text[offset]);
    return buffer_.IsWordChar(c) || c == '_';
}

bool SECEditFinder::IsWholeWord(SECEditPos pos, int length) const {
    const int end = pos.offset + length;
    const bool wordBefore = pos.offset > 0 && IsWordByte(pos.line, pos.offset - 1);
    const bool wordAfter = end < LineTextEnd(buffer_, pos.line) && IsWordByte(pos.line, end);
    return !wordBefore && !wordAfter;
}

bool SECEditFinder::Advance(SECEditPos& pos) const {
    if (pos.offset < LineTextEnd(buffer_, pos.line)) {
        ++pos.offset;
        return true;
    }
    if (!pos.line->next)
        return false;
    pos = {pos.line->next, 0};
    return true;
}

// Once a line holds a match it is marked; the search goes on at the next
// line, since more matches on the same line would mark nothing new.
int SECEditFinder::MarkAll() {
    flags_ |= SECEditSearchForward;
    int marked = 0;
    for (SECEditPos pos{buffer_.head, 0}; pos.line && Find(pos);) {
        SECEditLine* line = pos.line;
        if (!(line->flags & SECEditLineBookmark)) {
            line->flags |= SECEditLineBookmark;
            ++buffer_.bookmarkCount;
        }
        ++marked;
        pos = {line->next, 0};
    }
    return marked;
}

SECEditFinder::ReplaceResult SECEditFinder::ReplaceAll() {
    flags_ |= SECEditSearchForward;
    ReplaceResult result;
    SECEditPos pos{buffer_.head, 0};
    SECEditPos lastEnd;  // where the previous match ended, after its replacement
    bool resumed = false;
    while (pos.line && FindFrom(pos, {}, resumed)) {
        resumed = true;
        if (MatchLength() == 0 && SamePlace(pos, lastEnd)) {
            // An empty match right after the previous one: pass one byte.
            lastEnd = {};
            if (!Advance(pos))
                break;
            continue;
        }
        const int insertLength = static_cast<int>(std::strlen(Replacement()));
        const int width = buffer_.OffsetToColumn(pos.line, buffer_.TextEnd(pos.line));
        if (width + insertLength < SECEditMaxLineLength) {
            SECEditUndoGroup group(buffer_);
            int error = MatchLength() > 0 ? buffer_.DeleteChars(pos, MatchLength(), 1) : 0;
            if (!error && insertLength > 0)
                error = buffer_.InsertString(pos, Replacement(), 1, 1);
            if (error) {
                result.error = error;
                break;
            }
            ++result.count;
            pos.offset += insertLength;
            result.end = pos;
        } else {
            pos.offset += MatchLength();  // the line stays as it is
        }
        lastEnd = pos;
    }
    return result;
}
