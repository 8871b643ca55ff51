// Searching the text of an SECEditBuffer: the find request, the search over
// its lines (SECEditBuffer::FindText, plain or regular-expression, forward or
// backward, with or without matching case) and RegexSearchLine, which runs a
// compiled expression over one line copy and expands the replacement
// template for the match.
//
// Rules worth knowing when calling FindText:
// - The start line is searched from the start offset (forward) or before it
//   (backward), so "^" matches at the start offset. Forward, the end line is
//   searched up to the end offset; backward, the search runs to the first
//   line whatever the end.
// - Without matching case, pattern and text are lower-cased (Windows-1252
//   letters); an expansion still takes the matched text in its own case.
// - An expression never sees a line's end bytes: the subject stops at the
//   first CR or LF, so "$" works for files with any line-end convention.
// - Backward, an expression's match must end at least one byte before the
//   searched length (a plain match may end right at it), and the last such
//   match on the line is taken; its expansion is the one stored.
// - An empty plain search string finds nothing. An expression may match the
//   empty string (for example "^" or "x*"): a caller that goes on searching
//   after a match must move on by at least one byte when matchLength is 0.
// - The matcher's work is bounded for the whole search (see below); a search
//   that reaches the bound stops with outcome TooComplex.
#pragma once

#include <cstdint>

#include "edit_regex.h"

// Bits of SECEditSearch::searchFlags; other bits are carried along.
constexpr uint32_t SECEditSearchMatchCase = 0x04;
constexpr uint32_t SECEditSearchForward = 0x08;
constexpr uint32_t SECEditSearchRegex = 0x40;
// The search resumes after an earlier match (Mark All, Replace All, a
// rejected candidate): when the start offset lies inside its line, "^" does
// not match there, only at a line's real start.
constexpr uint32_t SECEditSearchResumed = 0x1000;

// Longest search string used (longer ones are cut), and the size of the
// replacement buffer a request points to.
constexpr int SECEditSearchMaxPattern = 16384;
constexpr int SECEditReplacementSize = 16385;

// Why the last search ended. A search that stopped as too complex (a
// pathological expression) or on an invalid pattern also returns 0, like
// "not found"; the view can tell the user which it was.
enum class SECEditSearchOutcome { NotFound, Found, InvalidPattern, TooComplex };

// A find request, built by each command.
struct SECEditSearch {
    uint32_t searchFlags = 0;
    int matchLength = 0;            // out: length of the text found
    const char* pattern = nullptr;  // NUL-terminated search string
    // The replacement template, in a writable buffer of SECEditReplacementSize
    // bytes, or null. A successful regular-expression search replaces it with
    // its expansion for the match (cut to the buffer).
    char* replacement = nullptr;
    SECEditSearchOutcome outcome = SECEditSearchOutcome::NotFound;  // out
};

// Work allowed to the regular-expression matcher in one FindText: a fixed
// allowance plus a share per byte searched, so ordinary patterns are never
// limited while a pathological one stops in well under a second.
constexpr int64_t SECEditSearchBaseWork = 4'000'000;
constexpr int64_t SECEditSearchWorkPerByte = 256;

// Runs regex over subject (a writable line copy, cut here at its first CR or
// LF): on a match sets request.matchLength, stores the expansion of the
// template in request.replacement, and returns the match inside subject;
// otherwise returns null. When the subject was lower-cased for the search,
// original holds the same bytes before folding, and the expansion takes the
// matched text from it, so replacing never changes the letter case of the
// text it puts back.
const char* RegexSearchLine(SECEditSearch& request, char* subject, SECEditRegex& regex,
                            const char* original = nullptr);
