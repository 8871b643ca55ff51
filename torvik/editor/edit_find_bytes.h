// Finding a short byte string in a short text, forward and backward, as the
// search does for every line and the colouring for comment delimiters.
// glibc's memmem prepares a shift table on each call, which costs more than
// the search itself on lines of a few dozen bytes; looking for the first byte
// with memchr and comparing the rest is faster there. Long needles, where that
// could degrade, still go to memmem.
#pragma once

#include <cstddef>
#include <cstring>

// The first place of needle (needleLength bytes) in text[0, length), or null.
inline const char* SECEditFindBytes(const char* text, size_t length, const char* needle,
                                    size_t needleLength) {
    constexpr size_t kShortNeedle = 16;
    if (needleLength == 0)
        return text;
    if (needleLength > kShortNeedle)
        return static_cast<const char*>(memmem(text, length, needle, needleLength));
    const char* end = text + length;
    for (const char* at = text; static_cast<size_t>(end - at) >= needleLength; ++at) {
        at = static_cast<const char*>(std::memchr(at, needle[0], end - at - needleLength + 1));
        if (!at)
            return nullptr;
        if (std::memcmp(at + 1, needle + 1, needleLength - 1) == 0)
            return at;
    }
    return nullptr;
}

// The last place of needle in text[0, length), or null; null for an empty
// needle. memrchr finds the candidates from the end.
inline const char* SECEditFindLastBytes(const char* text, size_t length, const char* needle,
                                        size_t needleLength) {
    if (needleLength == 0 || needleLength > length)
        return nullptr;
    for (size_t limit = length - needleLength + 1; limit > 0;) {
        const char* at = static_cast<const char*>(memrchr(text, needle[0], limit));
        if (!at)
            return nullptr;
        if (std::memcmp(at + 1, needle + 1, needleLength - 1) == 0)
            return at;
        limit = static_cast<size_t>(at - text);
    }
    return nullptr;
}
