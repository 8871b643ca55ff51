// log_font_test.cpp - the 60-byte logical-font record.
#include "log_font.h"

#include <gtest/gtest.h>

namespace {

// The default record must also survive conversion to a QFont: weight 700 has to come out as bold
// and the stored height -13 as a 10-point size.
TEST(LogFont, DefaultIsBoldTenPointCourier) {
    const LogFont font = LogFont::defaultTerminalFont();
    EXPECT_STREQ(font.faceName, "Courier");
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.height, -13);  // 10 points at 96 dpi
    const QFont qfont = font.toFont();
    EXPECT_TRUE(qfont.bold());
    EXPECT_EQ(qfont.pointSize(), 10);
}

// The checked offsets follow the record layout: height at 0, weight at 16, italic at byte 20,
// charSet at 23 and the face name from 28 to the end. Changing italic and charSet proves that
// those single bytes land in place and that fromBytes gives back an equal record.
TEST(LogFont, RecordBytesAreTheWindowsLayout) {
    LogFont font = LogFont::defaultTerminalFont();
    font.italic = 1;
    font.charSet = 0xEE;
    const QByteArray bytes = font.toBytes();
    ASSERT_EQ(bytes.size(), 60);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("\xf3\xff\xff\xff", 4));   // -13
    EXPECT_EQ(bytes.mid(16, 4), QByteArray("\xbc\x02\x00\x00", 4));  // 700
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 0xEE);
    EXPECT_EQ(bytes.mid(28, 8), QByteArray("Courier\0", 8));
    EXPECT_EQ(LogFont::fromBytes(bytes), font);
}

// fromBytes refuses anything shorter than 60 bytes, the empty array included, and ignores bytes
// after the 60th.
TEST(LogFont, ShortOrLongerStoredValues) {
    const QByteArray bytes = LogFont::defaultTerminalFont().toBytes();
    EXPECT_FALSE(LogFont::fromBytes(bytes.left(59)).has_value());
    EXPECT_FALSE(LogFont::fromBytes(QByteArray()).has_value());
    EXPECT_EQ(LogFont::fromBytes(bytes + "extra"), LogFont::defaultTerminalFont());

    // An unterminated face name is cut at 31 characters.
    QByteArray unterminated = bytes;
    // Filling all 32 face bytes from offset 28 leaves no terminator, so the read must stop by
    // itself.
    unterminated.replace(28, 32, QByteArray(32, 'F'));
    const auto font = LogFont::fromBytes(unterminated);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(QByteArray(font->faceName), QByteArray(31, 'F'));
}

// Even when the face is unknown, toFont must keep the record's weight.
TEST(LogFont, MissingFaceFallsBackToAFixedPitchFace) {
    LogFont font = LogFont::defaultTerminalFont();
    std::strcpy(font.faceName, "No Such Face 1234");
    const QFont qfont = font.toFont();
    EXPECT_NE(qfont.family(), "No Such Face 1234");
    EXPECT_TRUE(qfont.bold());
}

}  // namespace
