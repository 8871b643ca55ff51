// SECEditBuffer::FindText and RegexSearchLine: the search over a buffer's
// lines. Each line's searched bytes are copied (and lower-cased when case
// does not matter) and matched as a plain string or with the compiled
// expression; the first line with a match ends the search.
#include "edit_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "ansi_chars.h"
#include "edit_buffer.h"
#include "edit_find_bytes.h"

namespace {

void LowerCase(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        text[i] = ansi::ToLower(text[i]);
}

// First offset of pattern inside text[0, length), or -1.
int FindFirst(const char* text, int length, const std::string& pattern) {
    const char* hit = SECEditFindBytes(text, length, pattern.data(), pattern.size());
    return hit ? static_cast<int>(hit - text) : -1;
}

// Last offset of pattern inside text[0, length), or -1.
int FindLast(const char* text, int length, const std::string& pattern) {
    const char* hit = SECEditFindLastBytes(text, length, pattern.data(), pattern.size());
    return hit ? static_cast<int>(hit - text) : -1;
}

// The bytes that lower-case to one byte, for every byte.
struct FoldClass {
    char bytes[256];
    int count = 0;
};

const std::array<FoldClass, 256>& FoldClasses() {
    static const std::array<FoldClass, 256> classes = [] {
        std::array<FoldClass, 256> table{};
        for (int c = 0; c < 256; ++c) {
            FoldClass& forms = table[static_cast<uint8_t>(ansi::ToLower(static_cast<char>(c)))];
            forms.bytes[forms.count++] = static_cast<char>(c);
        }
        return table;
    }();
    return classes;
}

// The text every match holds, looked for in a line's own bytes before the
// line is copied: as it is, or with letters folded when case does not matter
// (the text is lower-case then).
class RequiredText {
  public:
    RequiredText(std::string_view text, bool atStart, bool folded)
        : text_(text), atStart_(atStart), folded_(folded) {
        if (!folded_ || text_.empty())
            return;
        const FoldClass& forms = FoldClasses()[static_cast<uint8_t>(text_[0])];
        if (forms.count > 2) {
            text_ = {};  // not worth it
            return;
        }
        firstCount_ = forms.count;
        std::copy(forms.bytes, forms.bytes + forms.count, first_);
    }

    // Whether length bytes of text can hold a match.
    bool MayHold(const char* text, int length) const {
        const size_t size = text_.size();
        if (size == 0)
            return true;
        if (static_cast<size_t>(length) < size)
            return false;
        if (atStart_)
            return EqualAt(text);
        if (!folded_)
            return SECEditFindBytes(text, length, text_.data(), size) != nullptr;
        return HoldsFolded(text, text + length - size);
    }

  private:
    bool EqualAt(const char* at) const {
        if (!folded_)
            return std::memcmp(at, text_.data(), text_.size()) == 0;
        for (size_t i = 0; i < text_.size(); ++i) {
            if (ansi::ToLower(at[i]) != text_[i])
                return false;
        }
        return true;
    }

    // Walks the places of either form of the first byte up to last, in order.
    bool HoldsFolded(const char* text, const char* last) const {
        const char* next[2] = {};
        for (int i = 0; i < firstCount_; ++i)
            next[i] = Next(text, last, first_[i]);
        for (;;) {
            int i = firstCount_ == 2 && next[1] && (!next[0] || next[1] < next[0]) ? 1 : 0;
            if (!next[i])
                return false;
            if (EqualAt(next[i]))
                return true;
            next[i] = Next(next[i] + 1, last, first_[i]);
        }
    }

    static const char* Next(const char* from, const char* last, char c) {
        if (from > last)
            return nullptr;
        return static_cast<const char*>(std::memchr(from, c, last - from + 1));
    }

    std::string_view text_;
    bool atStart_;
    bool folded_;
    char first_[2] = {};
    int firstCount_ = 0;
};

// Replaces the request's template with its expansion for the last match,
// taking the matched text from matchText when given.
void StoreExpansion(SECEditSearch& request, const SECEditRegex& regex, const char* matchText) {
    if (!request.replacement)
        return;
    const auto expansion = regex.Expand(request.replacement, matchText);
    if (!expansion)
        return;
    const size_t length =
        std::min(std::strlen(expansion.get()), static_cast<size_t>(SECEditReplacementSize - 1));
    std::memcpy(request.replacement, expansion.get(), length);
    request.replacement[length] = '\0';
}

// Cuts a line copy of length bytes at its first CR or LF; returns the new length.
size_t CutAtLineEnd(char* text, size_t length) {
    length = strnlen(text, length);  // a stray NUL ends the subject too
    if (const void* cr = std::memchr(text, '\r', length))
        length = static_cast<const char*>(cr) - text;
    if (const void* lf = std::memchr(text, '\n', length))
        length = static_cast<const char*>(lf) - text;
    text[length] = '\0';
    return length;
}

// RegexSearchLine for a subject of known length.
const char* SearchLineCopy(SECEditSearch& request, char* subject, size_t length,
                           SECEditRegex& regex, const char* original) {
    length = CutAtLineEnd(subject, length);
    const int offset = regex.Execute(subject, length);
    if (offset < 0)
        return nullptr;
    request.matchLength = static_cast<int>(regex.groupEnd(0) - regex.groupStart(0));
    StoreExpansion(request, regex, original ? original + offset : nullptr);
    return subject + offset;
}

// Matches one line copy after another for one FindText, and keeps the
// matcher within the work allowed to the whole search.
class LineMatcher {
  public:
    LineMatcher(SECEditSearch& request, const std::string& pattern, SECEditRegex* regex)
        : request_(request),
          pattern_(pattern),
          regex_(regex),
          forward_((request.searchFlags & SECEditSearchForward) != 0) {}

    // Offset of the pattern in length bytes of text, or -1.
    int SearchPlain(const char* text, int length) {
        allowance_ += SECEditSearchWorkPerByte * length;
        const int found =
            forward_ ? FindFirst(text, length, pattern_) : FindLast(text, length, pattern_);
        if (found >= 0)
            request_.matchLength = static_cast<int>(pattern_.size());
        return found;
    }
    // Offset of the expression's match in a writable, NUL-terminated copy of
    // length bytes, or -1. original: the copy before case folding, or null.
    int SearchRegex(char* copy, const char* original, int length) {
        allowance_ += SECEditSearchWorkPerByte * length;
        return forward_ ? SearchRegexForward(copy, original, length)
                        : SearchRegexBackward(copy, original, length);
    }
    // Accounts for bytes passed over without a search.
    void Skip(int length) { allowance_ += SECEditSearchWorkPerByte * length; }
    bool TooComplex() const { return tooComplex_; }

  private:
    int SearchRegexForward(char* copy, const char* original, int length) {
        regex_->SetWorkLimit(allowance_ - used_);
        const char* match = SearchLineCopy(request_, copy, length, *regex_, original);
        return Account() && match ? static_cast<int>(match - copy) : -1;
    }

    // The last match that ends at least one byte before the searched length,
    // found by searching again from each match + 1. Only that match's
    // expansion is stored, made from the untouched template.
    int SearchRegexBackward(char* copy, const char* original, int length) {
        const int subjectLength = static_cast<int>(CutAtLineEnd(copy, length));
        int kept = -1;
        int keptFrom = 0;
        int64_t keptWork = 0;
        for (int from = 0; from <= subjectLength;) {
            regex_->SetWorkLimit(allowance_ - used_);
            const int found = regex_->Execute(copy + from, subjectLength - from);
            const int64_t work = regex_->WorkUsed();
            if (!Account() || found < 0)
                break;
            const int at = from + found;
            const int matchLength = static_cast<int>(regex_->groupEnd(0) - regex_->groupStart(0));
            if (at + matchLength <= length - 1) {
                kept = at;
                keptFrom = from;
                keptWork = work;
            }
            from = at + 1;
        }
        if (kept < 0 || tooComplex_)
            return -1;
        regex_->SetWorkLimit(keptWork);  // the same run again: the same work
        SearchLineCopy(request_, copy + keptFrom, subjectLength - keptFrom, *regex_,
                       original ? original + keptFrom : nullptr);
        return kept;
    }

    // Charges the last execution; false once the search ran out of work.
    bool Account() {
        used_ += regex_->WorkUsed();
        if (regex_->LastOutcome() == SECEditRegex::Outcome::TooComplex)
            tooComplex_ = true;
        return !tooComplex_;
    }

    SECEditSearch& request_;
    const std::string& pattern_;
    SECEditRegex* regex_;  // null for a plain search
    bool forward_;
    int64_t allowance_ = SECEditSearchBaseWork;
    int64_t used_ = 0;
    bool tooComplex_ = false;
};

// The expression for pattern, or null when it does not compile. The last one
// is kept: Find Next, Mark All and Replace All search again and again for
// the same pattern, and compiling can cost more than searching a line.
SECEditRegex* CompiledPattern(const std::string& pattern) {
    struct Compiled {
        std::string pattern;
        SECEditRegex regex;
        bool valid = false;
    };
    static thread_local Compiled last;
    if (!last.valid || last.pattern != pattern) {
        last.pattern = pattern;
        last.valid = last.regex.Compile(pattern.c_str());
        if (!last.valid)
            last.pattern.clear();
    }
    return last.valid ? &last.regex : nullptr;
}

}  // namespace

const char* RegexSearchLine(SECEditSearch& request, char* subject, SECEditRegex& regex,
                            const char* original) {
    return SearchLineCopy(request, subject, std::strlen(subject), regex, original);
}

int SECEditBuffer::FindText(SECEditPos& start, SECEditPos end, SECEditSearch& request) {
    request.outcome = SECEditSearchOutcome::NotFound;
    if (!start.line || !request.pattern)
        return 0;
    const bool forward = (request.searchFlags & SECEditSearchForward) != 0;
    const bool matchCase = (request.searchFlags & SECEditSearchMatchCase) != 0;
    const bool useRegex = (request.searchFlags & SECEditSearchRegex) != 0;
    const bool resumed = (request.searchFlags & SECEditSearchResumed) != 0;

    std::string pattern(request.pattern, strnlen(request.pattern, SECEditSearchMaxPattern));
    if (!matchCase)
        LowerCase(pattern.data(), pattern.size());
    SECEditRegex* regex = useRegex ? CompiledPattern(pattern) : nullptr;
    if (useRegex && !regex) {
        request.outcome = SECEditSearchOutcome::InvalidPattern;
        return 0;
    }
    if (!useRegex && pattern.empty())
        return 0;  // nothing to look for

    LineMatcher matcher(request, pattern, regex);
    const int startOffset = std::clamp(start.offset, 0, start.line->length);
    // Without case folding a plain search needs no copy of the lines; else
    // the text every match holds is looked for in their own bytes before
    // anything is copied.
    const RequiredText required(regex ? regex->RequiredText() : std::string_view(pattern),
                                regex && regex->RequiredAtStart(), !matchCase);
    // Kept between searches: Find Next and Replace All call again and again.
    static thread_local std::string copy;
    static thread_local std::string original;  // before folding, for replacements
    const bool keepOriginal = regex && !matchCase;
    for (SECEditLine* line = start.line; line; line = forward ? line->next : line->prev) {
        // The searched bytes: after the start offset (forward) or before it
        // (backward) on the start line, up to the end offset on the end line.
        const int length = line->text ? line->length : 0;
        int from = 0;
        int to = length;
        if (line == start.line)
            (forward ? from : to) = std::min(startOffset, length);
        if (forward && line == end.line)
            to = std::clamp(end.offset, from, to);
        const char* bytes = line->text ? line->text + from : "";
        if (regex)
            regex->SetNotAtLineStart(resumed && from > 0);
        int found = -1;
        if (matchCase && !regex) {
            found = matcher.SearchPlain(bytes, to - from);
        } else if (!required.MayHold(bytes, to - from)) {
            matcher.Skip(to - from);
        } else {
            copy.assign(bytes, to - from);
            if (keepOriginal)
                original = copy;
            if (!matchCase)
                LowerCase(copy.data(), copy.size());
            const int copied = static_cast<int>(copy.size());
            found = regex ? matcher.SearchRegex(copy.data(),
                                                keepOriginal ? original.c_str() : nullptr, copied)
                          : matcher.SearchPlain(copy.data(), copied);
        }
        if (found >= 0) {
            start = SECEditPos{line, from + found};
            request.outcome = SECEditSearchOutcome::Found;
            return 1;
        }
        if (matcher.TooComplex()) {
            request.outcome = SECEditSearchOutcome::TooComplex;
            return 0;
        }
        if (forward && line == end.line)
            break;
    }
    return 0;
}
