// log_font.h - the terminal font as a 60-byte logical-font record.
//
// The font of the TTY window is kept in the settings store as the raw bytes
// of a logical-font record (the layout Windows programs use, little-endian):
//
//   offset  size  field
//        0     4  height (negative: character height in pixels at 96 dpi)
//        4     4  width
//        8     4  escapement
//       12     4  orientation
//       16     4  weight (400 normal, 700 bold)
//       20     1  italic, underline, strike-out, char set, out precision,
//                 clip precision, quality, pitch and family (one byte each)
//       28    32  face name, zero-terminated
//
// LogFont holds those fields and converts to and from a QFont.
#pragma once

#include <QByteArray>
#include <QFont>

#include <cstdint>
#include <optional>

struct LogFont {
    static constexpr int kRecordSize = 60;
    static constexpr int kFaceNameSize = 32;
    static constexpr int kScreenDpi = 96;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[kFaceNameSize] = {};

    // The record's 60 bytes.
    QByteArray toBytes() const;
    // The first 60 bytes of a stored value; nothing when it is shorter.
    static std::optional<LogFont> fromBytes(const QByteArray& bytes);

    // The font this record describes; a face the system lacks falls back to
    // its fixed-pitch face.
    QFont toFont() const;
    static LogFont fromFont(const QFont& font);

    // Bold 10-point "Courier": the terminal font before the user picks one.
    static LogFont defaultTerminalFont();

    bool operator==(const LogFont& other) const { return toBytes() == other.toBytes(); }
};
