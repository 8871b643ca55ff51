// Searching the text of an SECEditBuffer: the find request, the search over
// its lines (SECEditBuffer::FindText, plain or regular-expression, forward or
// backward, with or without matching case) and RegexSearchLine, which runs a
// compiled expression over one line copy and expands the replacement
// template for the match.
#pragma once

#include <cstdint>

#include "edit_regex.h"

// Bits of SECEditSearch::searchFlags; other bits are carried along.
constexpr uint32_t SECEditSearchMatchCase = 0x04;
constexpr uint32_t SECEditSearchForward = 0x08;
constexpr uint32_t SECEditSearchRegex = 0x40;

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
