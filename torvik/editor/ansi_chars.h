// Character classes and letter case of the single-byte text the editor
// holds (the Windows-1252 code page, of which ASCII is the lower half): the
// alphanumeric test and upper and lower case, by table; and the Unicode
// character of each byte, for the views and the terminal that show it.
#pragma once

#include <array>
#include <cstdint>

namespace ansi {

namespace detail {

constexpr bool IsUpperLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}

constexpr bool IsLowerLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0x83 || c == 0xAA || c == 0xB5 || c == 0xBA;
}

constexpr int ToUpper(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    if (c == 0x9A || c == 0x9C || c == 0x9E) {
        return c - 0x10;
    }
    return c == 0xFF ? 0x9F : c;
}

constexpr int ToLower(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    if (c == 0x8A || c == 0x8C || c == 0x8E) {
        return c + 0x10;
    }
    return c == 0x9F ? 0xFF : c;
}

template <typename F>
constexpr std::array<uint8_t, 256> MakeTable(F f) {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<uint8_t>(f(c));
    }
    return table;
}

inline constexpr auto kAlnum =
    MakeTable([](int c) { return (c >= '0' && c <= '9') || IsUpperLetter(c) || IsLowerLetter(c); });
inline constexpr auto kUpper = MakeTable(ToUpper);
inline constexpr auto kLower = MakeTable(ToLower);

// Unicode characters of the bytes 0x80..0x9F, where Windows-1252 differs
// from Latin-1. The five bytes it leaves undefined keep their C1 code
// points, as Windows maps them.
inline constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace detail

inline bool IsAlnum(char c) {
    return detail::kAlnum[static_cast<uint8_t>(c)] != 0;
}
inline char ToUpper(char c) {
    return static_cast<char>(detail::kUpper[static_cast<uint8_t>(c)]);
}
inline char ToLower(char c) {
    return static_cast<char>(detail::kLower[static_cast<uint8_t>(c)]);
}

// The Unicode character of a byte.
inline char16_t ToUnicode(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte >= 0x80 && byte < 0xA0 ? detail::kHighControls[byte - 0x80] : char16_t{byte};
}

// The byte of a Unicode character; false when Windows-1252 has none.
inline bool FromUnicode(char16_t code, char* byte) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (detail::kHighControls[i] == code) {
            *byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace ansi
