// Character classes and letter case of the single-byte text the editor
// holds (the Windows-1252 code page, of which ASCII is the lower half): the
// alphanumeric test and upper and lower case, by table.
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

}  // namespace ansi
