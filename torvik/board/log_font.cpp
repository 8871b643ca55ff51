// log_font.cpp - the 60-byte logical-font record and its QFont conversions.
#include "log_font.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Offsets in the 60-byte record: eight flag bytes from 20 to 27, and the face name from 28 to 59.
constexpr int kOffsetFlags = 20;
constexpr int kOffsetFaceName = 28;
constexpr std::int32_t kWeightBold = 700;
constexpr std::int32_t kWeightNormal = 400;
constexpr std::uint8_t kFixedPitchModern = 0x31;  // fixed pitch, modern family

// Writes little-endian, lowest byte first: -13 (0xFFFFFFF3) becomes F3 FF FF FF.
void putInt32(QByteArray& bytes, int offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t getInt32(const QByteArray& bytes, int offset) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Maps the record's weight (100..900) onto Qt's weight scale (same numbers).
QFont::Weight qtWeight(std::int32_t weight) {
    // An unset weight (zero or negative) reads as normal; others are clamped, so 1000 becomes 900.
    if (weight <= 0)
        return QFont::Normal;
    return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

}  // namespace

QByteArray LogFont::toBytes() const {
    QByteArray bytes(kRecordSize, '\0');
    putInt32(bytes, 0, height);
    putInt32(bytes, 4, width);
    putInt32(bytes, 8, escapement);
    putInt32(bytes, 12, orientation);
    putInt32(bytes, 16, weight);
    // The flags are in the record's order at offsets 20 to 27.
    const std::uint8_t flags[8] = {italic,       underline,     strikeOut, charSet,
                                   outPrecision, clipPrecision, quality,   pitchAndFamily};
    for (int i = 0; i < 8; ++i)
        bytes[kOffsetFlags + i] = static_cast<char>(flags[i]);
    std::memcpy(bytes.data() + kOffsetFaceName, faceName, kFaceNameSize);
    // Forcing the last byte to zero keeps the face name terminated even when all 32 faceName bytes
    // are non-zero.
    bytes[kRecordSize - 1] = '\0';
    return bytes;
}

std::optional<LogFont> LogFont::fromBytes(const QByteArray& bytes) {
    // A longer value is accepted, and bytes past the 60th are ignored.
    if (bytes.size() < kRecordSize)
        return std::nullopt;
    LogFont font;
    font.height = getInt32(bytes, 0);
    font.width = getInt32(bytes, 4);
    font.escapement = getInt32(bytes, 8);
    font.orientation = getInt32(bytes, 12);
    font.weight = getInt32(bytes, 16);
    std::uint8_t* flags[8] = {&font.italic,  &font.underline,     &font.strikeOut,
                              &font.charSet, &font.outPrecision,  &font.clipPrecision,
                              &font.quality, &font.pitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *flags[i] = static_cast<std::uint8_t>(bytes[kOffsetFlags + i]);
    std::memcpy(font.faceName, bytes.constData() + kOffsetFaceName, kFaceNameSize);
    // Termination is forced here as well, since the stored bytes may lack it.
    font.faceName[kFaceNameSize - 1] = '\0';
    return font;
}

QFont LogFont::toFont() const {
    QString family = QString::fromLatin1(faceName);
    // A face the system lacks falls back to its fixed-pitch face.
    if (!QFontDatabase::hasFamily(family))
        family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A negative height is a pixel height at 96 dpi, turned into points: -13 gives 13 * 72 / 96 =
    // 9.75, rounded to 10 pt, never below 1. A positive height is a pixel size; zero keeps the
    // family's default size.
    if (height < 0)
        font.setPointSize(std::max(1, int(std::lround(-height * 72.0 / kScreenDpi))));
    else if (height > 0)
        font.setPixelSize(height);
    font.setWeight(qtWeight(weight));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    return font;
}

LogFont LogFont::fromFont(const QFont& font) {
    LogFont record;
    // A point-sized font is stored as negative pixels at 96 dpi: 10 pt gives 10 * 96 / 72 = 13.33,
    // rounded to 13, stored as -13.
    if (font.pixelSize() > 0)
        record.height = -font.pixelSize();
    else
        record.height =
            -static_cast<std::int32_t>(std::lround(font.pointSizeF() * kScreenDpi / 72.0));
    record.weight = font.weight() == QFont::Normal ? kWeightNormal : font.weight();
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
    // The record always claims fixed pitch, whatever the font.
    record.pitchAndFamily = kFixedPitchModern;
    // At most 31 bytes are copied; the rest of faceName stays zero from its initializer, so the
    // name stays terminated.
    const QByteArray face = font.family().toLatin1().left(kFaceNameSize - 1);
    std::memcpy(record.faceName, face.constData(), static_cast<std::size_t>(face.size()));
    return record;
}

LogFont LogFont::defaultTerminalFont() {
    LogFont record;
    // 10 pt at 96 dpi gives -13, which toFont() turns back into 10 pt.
    record.height = -static_cast<std::int32_t>(std::lround(10.0 * kScreenDpi / 72.0));
    record.weight = kWeightBold;
    record.pitchAndFamily = kFixedPitchModern;
    std::strcpy(record.faceName, "Courier");
    return record;
}
